// Our programs on the session bus: seen while they run, gone after kill -9,
// not faked by another program holding the name, one instance only, and
// started with the session's environment.
#include <signal.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QProcess>
#include <gtest/gtest.h>

#include "desktop/core/bundles.h"
#include "desktop/core/bus_names.h"
#include "desktop_session.h"

namespace desktop_test {
namespace {

const char* const kStandInId = "com.quorvel.test.StandIn";

class RunningPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    id_ = std::string(kStandInId) + std::to_string(getpid()) + "." +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    self_ = makeBundle(scratch_.path(), "Observer", "com.quorvel.test.Observer" + std::to_string(getpid()), "observer", "");
    standIn_ = makeBundle(scratch_.path(), "StandIn", id_, "stand-in", standInExecutable());
    out_ = scratch_.path() / "stand-in.out";
    setenv("CALMORA_STAND_IN_OUT", out_.c_str(), 1);
    app_ = makeApplication(self_);
  }
  void TearDown() override {
    unsetenv("CALMORA_STAND_IN_OUT");
    for (pid_t pid : started_) kill(pid, SIGKILL);
  }

  bool running() { return platform::isApplicationRunning(app_->sharedWorkspace(), id_); }

  // Opens the stand-in through the workspace; its process ID once it runs.
  std::optional<pid_t> open(const platform::OpenConfiguration& configuration = {}) {
    bool called = false;
    std::optional<pid_t> pid;
    app_->sharedWorkspace().openApplicationAtURL(
        standIn_.string(), configuration,
        [&](const std::optional<platform::RunningApplication>& launched, const std::optional<platform::Error>& error) {
          called = true;
          EXPECT_FALSE(error.has_value()) << error->localizedDescription;
          if (launched) pid = static_cast<pid_t>(launched->processIdentifier);
        });
    EXPECT_TRUE(waitUntil([&] { return called; }, 12.0)) << "no completion";
    if (pid) started_.push_back(*pid);
    return pid;
  }

  Scratch scratch_;
  std::string id_;
  fs::path self_;
  fs::path standIn_;
  fs::path out_;
  std::unique_ptr<desktop::DesktopApplication> app_;
  std::vector<pid_t> started_;
};

TEST_F(RunningPrograms, SeenWhileItRunsAndGoneAfterKill9) {
  EXPECT_FALSE(running());
  const auto pid = open();
  ASSERT_TRUE(pid.has_value());
  EXPECT_TRUE(processAlive(*pid));
  EXPECT_TRUE(running());
  const auto list = app_->sharedWorkspace().runningApplications();
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const platform::RunningApplication& a) {
    return a.bundleIdentifier == id_ && a.processIdentifier == *pid;
  }));
  // Detached: in a session of its own, not our child.
  EXPECT_NE(getsid(*pid), getsid(0));
  EXPECT_NE(getppid(), *pid);
  ASSERT_EQ(kill(*pid, SIGKILL), 0);
  EXPECT_TRUE(waitUntil([&] { return !running(); }, 5.0));
}

TEST_F(RunningPrograms, AnotherProgramHoldingTheNameNeitherCountsNorKeepsOursFromRunning) {
  QProcess squatter;
  squatter.start(QString::fromStdString(standInExecutable().string()), {"--squat", QString::fromStdString(id_)});
  ASSERT_TRUE(squatter.waitForStarted(5000));
  started_.push_back(static_cast<pid_t>(squatter.processId()));
  // Wait for the squatter's name to appear on the bus.
  desktop::BusNames names(QDBusConnection::sessionBus());
  ASSERT_TRUE(waitUntil([&] { return names.runningPid(id_, standInExecutable().string()).has_value(); }, 5.0));
  EXPECT_FALSE(running()) << "a name held by another executable counted as ours";
  const auto pid = open();  // queues behind the squatter, and counts
  ASSERT_TRUE(pid.has_value());
  EXPECT_TRUE(running());
  squatter.kill();
  squatter.waitForFinished(5000);
}

TEST_F(RunningPrograms, ASecondInstanceSaysSoAndExitsWithStatusZero) {
  const auto first = open();
  ASSERT_TRUE(first.has_value());
  QProcess second;
  second.setProcessChannelMode(QProcess::SeparateChannels);
  second.start(QString::fromStdString((standIn_ / "Contents/MacOS/stand-in").string()), {});
  ASSERT_TRUE(second.waitForFinished(10000)) << "the second instance kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  const std::string said = second.readAllStandardError().toStdString();
  EXPECT_NE(said.find("another instance runs already (process " + std::to_string(*first) + ")"), std::string::npos)
      << said;
  EXPECT_TRUE(processAlive(*first));
  EXPECT_TRUE(running());
}

TEST_F(RunningPrograms, AnOpenedProgramGetsTheSessionsEnvironmentPlusTheAdditions) {
  platform::OpenConfiguration empty;
  empty.environment = std::map<std::string, std::string>{};  // as Lumbrest opens the main program
  const auto pid = open(empty);
  ASSERT_TRUE(pid.has_value());
  ASSERT_TRUE(waitUntil([&] { return readText(out_).find("started") != std::string::npos; }, 5.0));
  std::string said = readText(out_);
  const std::string bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_NE(said.find("env DBUS_SESSION_BUS_ADDRESS=" + bus + "\n"), std::string::npos) << said;
  EXPECT_NE(said.find("env XDG_CONFIG_HOME=" + std::string(std::getenv("XDG_CONFIG_HOME")) + "\n"), std::string::npos);
  kill(*pid, SIGKILL);
  ASSERT_TRUE(waitUntil([&] { return !running(); }, 5.0));

  fs::remove(out_);
  platform::OpenConfiguration added;
  added.environment = std::map<std::string, std::string>{{"CALMORA_TEST_ADDED", "yes it is"}};
  ASSERT_TRUE(open(added).has_value());
  ASSERT_TRUE(waitUntil([&] { return readText(out_).find("started") != std::string::npos; }, 5.0));
  said = readText(out_);
  EXPECT_NE(said.find("env CALMORA_TEST_ADDED=yes it is\n"), std::string::npos) << said;
  EXPECT_NE(said.find("env DBUS_SESSION_BUS_ADDRESS=" + bus + "\n"), std::string::npos);
}

TEST_F(RunningPrograms, OpeningARunningProgramAnswersWithItAndStartsNoOther) {
  const auto first = open();
  ASSERT_TRUE(first.has_value());
  const auto again = open();
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *first);
}

TEST_F(RunningPrograms, AProgramThatCannotStartReportsAnError) {
  fs::permissions(standIn_ / "Contents/MacOS/stand-in", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::remove);
  bool called = false;
  std::optional<platform::Error> error;
  app_->sharedWorkspace().openApplicationAtURL(
      standIn_.string(), {}, [&](const std::optional<platform::RunningApplication>&, const std::optional<platform::Error>& e) {
        called = true;
        error = e;
      });
  ASSERT_TRUE(waitUntil([&] { return called; }, 2.0));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->localizedDescription.find("could not be launched"), std::string::npos) << error->localizedDescription;
}

TEST_F(RunningPrograms, AProgramThatNeverClaimsItsNameIsReportedAfterTenSeconds) {
  const fs::path executable = standIn_ / "Contents/MacOS/stand-in";
  fs::remove(executable);
  const fs::path pidFile = scratch_.path() / "sleeper.pid";
  std::ofstream(executable) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 30\n";
  fs::permissions(executable, fs::perms::owner_all);
  bool called = false;
  std::optional<platform::Error> error;
  const auto before = std::chrono::steady_clock::now();
  app_->sharedWorkspace().openApplicationAtURL(
      standIn_.string(), {}, [&](const std::optional<platform::RunningApplication>&, const std::optional<platform::Error>& e) {
        called = true;
        error = e;
      });
  ASSERT_TRUE(waitUntil([&] { return called; }, 15.0));
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_GE(waited, 9.9);
  EXPECT_LE(waited, 12.0);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->localizedDescription.find("did not start within 10 seconds"), std::string::npos);
  // The sleeper is no program of ours; end it.
  const pid_t sleeper = static_cast<pid_t>(std::atoi(readText(pidFile).c_str()));
  ASSERT_GT(sleeper, 1);
  kill(sleeper, SIGKILL);
}

}  // namespace
}  // namespace desktop_test
