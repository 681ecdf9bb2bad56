// A keychain that cannot be read is not an empty password: the lock fails
// closed, says why in a window of its own and in the log, and works again as
// soon as the keychain can be read.
#include <gtest/gtest.h>

#include "lock_scripts.h"
#include "sim/machine.h"

namespace {

using calmora_test::Scenario;
using calmora_test::timeOf;
using namespace lock_test;

TEST(UnreadableKeychain, AtLaunchLocksAndMutesWithoutAskingAndExplainsInAWindow) {
  Scenario run("audio volume 0.3 0.6\nkeychain password secret\nkeychain unreadable\n" + kQuietDefaults +
               "launch main\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_FALSE(run.has("alert \"Password Setting\"")) << run.dump();
  EXPECT_TRUE(run.has("main log \"keychain read failed: status -25308\"")) << run.dump();
  const int notice = run.indexOf("main ui keychainWindow front");
  ASSERT_GE(notice, 0) << run.dump();
  EXPECT_GT(run.indexOf("main menu sMenu", notice), notice);
  EXPECT_GE(run.indexOf("main login-item \"com.quorvel.Lumbrest\" on true", notice), 0) << run.dump();
  // Not modal: the mute timer keeps ticking while the window is up.
  EXPECT_GE(run.linesWith("main audio set mute outp 0 1").size(), 2U) << run.dump();
  EXPECT_FALSE(run.has("main alert")) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 1U);
}

TEST(UnreadableKeychain, NoTextUnlocksNoQuitGoesThroughAndResetRefusesUntilItCanBeRead) {
  // The pointer leaves before each attempt, so the hover does not open the
  // menu again over the panel that follows.
  const auto attempt = [](const std::string& text) {
    return "hover on\nwait 0.2\nhover off\ntype passP " + word(text) + "\nclick enterB\nwait 0.3\n";
  };
  Scenario run(launchLocked() + "keychain unreadable -25293\n" + attempt("") + attempt("secret") +
               "send fakeQuit:\ntype p6 \"\"\nclick p6OkButton\nwait 2\n"
               "send fakeQuitORG:\ntype fakeP secret\nanswer Ok\nwait 2\n"
               "send resetPassword:\nanswer Continue\nwait 1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_FALSE(run.has("main menu realMenu")) << run.dump();
  EXPECT_FALSE(run.has("system exit main")) << run.dump();
  EXPECT_FALSE(run.has("main post \"VDVWKVKQSEAYNZJ\"")) << run.dump();
  EXPECT_FALSE(run.has("alert \"Password Setting\"")) << run.dump();
  EXPECT_FALSE(run.has("main keychain ")) << "the reset wrote nothing";
  EXPECT_EQ(run.machine().keychain().items.at(0).data, bytesOf("secret"));
  // Every failed read is logged with its status, and each refusal explains.
  EXPECT_EQ(count(run, "main log \"keychain read failed: status -25293\""), 5U) << run.dump();
  EXPECT_EQ(count(run, "main ui keychainWindow front"), 5U) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 1U);

  // Each attempt reads afresh: once the keychain can be read, the password works.
  ASSERT_EQ(run.more("keychain readable\n" + attempt("secret")), 0) << run.error();
  EXPECT_TRUE(run.has("main menu realMenu")) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 0U);
}

TEST(UnreadableKeychain, ScriptStatusMustBeANonZeroOSStatus) {
  for (const char* status : {"0", "x", "2147483648", "-2147483649"}) {
    Scenario run(std::string("keychain unreadable ") + status + "\n");
    EXPECT_EQ(run.status(), 2) << status;
    EXPECT_NE(run.error().find("a keychain status is a non-zero integer"), std::string::npos) << run.error();
  }
  Scenario run("keychain password secret\nkeychain unreadable -2147483648\n" + kQuietDefaults + "launch main\nwait 1\n");
  EXPECT_EQ(run.status(), 0) << run.error();
  EXPECT_TRUE(run.has("main log \"keychain read failed: status -2147483648\"")) << run.dump();
}

// An item with empty data holds no password, but it exists: the new password
// replaces it, so it is really stored.
TEST(UnreadableKeychain, AnItemWithEmptyDataIsUpdatedWithTheNewPassword) {
  Scenario run("keychain bytes \"\"\n" + kQuietDefaults + "launch main\n" + enterNewPassword("n1", "n1") + "wait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_TRUE(run.has("main keychain update " + kAccount + " \"n1\"")) << run.dump();
  EXPECT_FALSE(run.has("main keychain add")) << run.dump();
  ASSERT_EQ(run.machine().keychain().items.size(), 1U);
  EXPECT_EQ(run.machine().keychain().items[0].data, bytesOf("n1"));
}

}  // namespace
