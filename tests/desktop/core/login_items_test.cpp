// Login items as XDG autostart entries.
#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <gtest/gtest.h>

#include "desktop/core/bus_names.h"
#include "desktop/core/xdg_login_items.h"
#include "desktop_session.h"

namespace desktop_test {
namespace {

class LoginItems : public ::testing::Test {
 protected:
  void SetUp() override {
    helperId_ = "com.quorvel.test.Helper" + std::to_string(getpid()) + "." +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A main bundle whose path has spaces and shell characters, with its helper inside.
    main_ = makeBundle(scratch_.path() / "dir with 'quotes' & $signs", "Main Program",
                       "com.quorvel.test.Main" + std::to_string(getpid()), "main", "");
    helper_ = makeBundle(main_ / "Contents/Library/LoginItems", "Helper", helperId_, "helper", standInExecutable());
    app_ = makeApplication(main_);
    entry_ = desktop::autostartFilePath(helperId_);
  }
  void TearDown() override {
    desktop::BusNames names(QDBusConnection::sessionBus());
    if (auto pid = names.runningPid(helperId_, (helper_ / "Contents/MacOS/helper").string())) kill(static_cast<pid_t>(*pid), SIGKILL);
    std::error_code ignored;
    fs::remove(entry_, ignored);
    fs::remove(systemEntry(), ignored);
  }
  fs::path systemEntry() const {
    return fs::path(std::getenv("XDG_CONFIG_DIRS")) / "autostart" / (helperId_ + ".desktop");
  }
  bool helperRunning() { return platform::isApplicationRunning(app_->sharedWorkspace(), helperId_); }

  Scratch scratch_;
  std::string helperId_;
  fs::path main_;
  fs::path helper_;
  fs::path entry_;
  std::unique_ptr<desktop::DesktopApplication> app_;
};

TEST_F(LoginItems, EnablingWritesAValidEntryAndStartsTheHelper) {
  ASSERT_TRUE(app_->loginItems().setEnabled(helperId_, true));
  const std::string text = readText(entry_);
  EXPECT_NE(text.find("Type=Application\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Hidden=true"), std::string::npos);
  QProcess validate;
  validate.start("desktop-file-validate", {QString::fromStdString(entry_.string())});
  ASSERT_TRUE(validate.waitForFinished(10000));
  EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString() << text;
  // The Exec line names the helper's executable as one argument, whatever its path holds.
  const std::string expected = desktop::quotedExecArgument((helper_ / "Contents/MacOS/helper").string());
  std::string escaped;
  for (char c : expected) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_NE(text.find("Exec=" + escaped + "\n"), std::string::npos) << text;
  EXPECT_TRUE(waitUntil([&] { return helperRunning(); }, 10.0)) << "enabling did not start the helper";
}

TEST_F(LoginItems, DisablingRemovesTheEntryAndLeavesARunningHelperAlone) {
  ASSERT_TRUE(app_->loginItems().setEnabled(helperId_, true));
  ASSERT_TRUE(waitUntil([&] { return helperRunning(); }, 10.0));
  ASSERT_TRUE(app_->loginItems().setEnabled(helperId_, false));
  EXPECT_FALSE(fs::exists(entry_));
  EXPECT_TRUE(helperRunning());
  // Disabling what is not enabled is no failure.
  EXPECT_TRUE(app_->loginItems().setEnabled(helperId_, false));
}

TEST_F(LoginItems, DisablingOverASystemEntryHidesIt) {
  fs::create_directories(systemEntry().parent_path());
  std::ofstream(systemEntry()) << "[Desktop Entry]\nType=Application\nName=Helper\nExec=/bin/true\n";
  ASSERT_TRUE(app_->loginItems().setEnabled(helperId_, false));
  const std::string text = readText(entry_);
  EXPECT_NE(text.find("Hidden=true\n"), std::string::npos) << text;
}

TEST_F(LoginItems, AnUnknownHelperOrAnUnwritableFolderFails) {
  EXPECT_FALSE(app_->loginItems().setEnabled("com.quorvel.test.NoSuchHelper", true));
  EXPECT_FALSE(fs::exists(desktop::autostartFilePath("com.quorvel.test.NoSuchHelper")));
  // The autostart folder is a file: the entry cannot be written.
  const fs::path autostart = fs::path(std::getenv("XDG_CONFIG_HOME")) / "autostart";
  const bool existed = fs::exists(autostart);
  if (!existed) {
    std::ofstream(autostart) << "not a folder";
    EXPECT_FALSE(app_->loginItems().setEnabled(helperId_, true));
    fs::remove(autostart);
  }
}

TEST(ExecQuoting, EscapesWhatDesktopEntriesReserve) {
  struct Case {
    const char* path;
    const char* quoted;
  };
  const Case cases[] = {
      {"/usr/lib/calmora-pro/Calmora pro.app/x", R"("/usr/lib/calmora-pro/Calmora pro.app/x")"},
      {R"(/a"b)", R"("/a\"b")"},
      {"/a$b`c", R"("/a\$b\`c")"},
      {R"(/a\b)", R"("/a\\b")"},
      {"/100%", R"("/100%%")"},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop::quotedExecArgument(c.path), c.quoted) << c.path;
}

}  // namespace
}  // namespace desktop_test
