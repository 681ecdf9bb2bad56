// The password reset from the full menu.
#include <gtest/gtest.h>

#include "lock_scripts.h"
#include "sim/machine.h"

namespace {

using calmora_test::Scenario;
using namespace lock_test;

const std::string kUnlocked = launchLocked() + unlockWith("secret");

TEST(PasswordReset, AsksFirstAndCancelChangesNothing) {
  Scenario run(kUnlocked + "send resetPassword:\nanswer Cancel\nwait 1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_TRUE(run.has("main alert \"Password Resetting?\" \"Are you sure of deleting current password? It will be erased "
                      "from macOS keychain and you will be prompted to set up a new one instead.\\n\" \"Continue\" "
                      "\"Cancel\""))
      << run.dump();
  EXPECT_FALSE(run.has("main keychain")) << run.dump();
  EXPECT_FALSE(run.has("Password Setting")) << run.dump();
  EXPECT_EQ(run.machine().keychain().items.at(0).data, bytesOf("secret"));
  EXPECT_NE(run.machine().running("main"), nullptr);
}

TEST(PasswordReset, AcceptedNewPasswordLeavesMenuAndSpeakerAsTheyWere) {
  Scenario run(kUnlocked + "send resetPassword:\nanswer Continue\nwait 0.1\n" + enterNewPassword("n1", "n1") +
               "wait 2\n" + "send lockApp:\nwait 0.5\n" + unlockWith("secret") + unlockWith("n1"));
  ASSERT_EQ(run.status(), 0) << run.error();
  const int reset = run.indexOf("script \"send resetPassword:\"");
  const int relock = run.indexOf("script \"send lockApp:\"");
  ASSERT_GE(reset, 0) << run.dump();
  // Between the reset and the next lock: no menu switch, no audio write.
  for (const char* untouched : {"main menu ", "main audio set", "main post"}) {
    const int found = run.indexOf(untouched, reset);
    EXPECT_TRUE(found == -1 || found > relock) << untouched << "\n" << run.dump();
  }
  EXPECT_GE(run.indexOf("main keychain update " + kAccount + " \"plimsorb\"", reset), 0) << run.dump();
  EXPECT_GE(run.indexOf("main keychain update " + kAccount + " \"n1\"", reset), 0) << run.dump();
  // The old password no longer unlocks; the new one does.
  const int oldTry = run.indexOf("script \"type passP \\\"secret\\\"\"", relock);
  const int newTry = run.indexOf("script \"type passP \\\"n1\\\"\"", relock);
  ASSERT_GE(oldTry, 0) << run.dump();
  ASSERT_GE(newTry, 0) << run.dump();
  const int unlocked = run.indexOf("main menu realMenu", relock);
  EXPECT_GT(unlocked, newTry) << run.dump();
}

TEST(PasswordReset, CancelledDialogKeepsThePlaceholderAndQuitsWithoutUnlocking) {
  Scenario run(kUnlocked + "send resetPassword:\nanswer Continue\nwait 0.1\nanswer Cancel\nwait 1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int cancel = run.indexOf("main answer \"Cancel\"");
  ASSERT_GE(cancel, 0) << run.dump();
  EXPECT_EQ(run.machine().keychain().items.at(0).data, bytesOf("plimsorb"));
  EXPECT_GE(run.indexOf("system exit main", cancel), 0) << run.dump();
  // The empty field does not match the placeholder: no unlock steps run.
  EXPECT_EQ(run.indexOf("main post", cancel), -1) << run.dump();
  EXPECT_EQ(run.indexOf("main audio set", cancel), -1) << run.dump();
  EXPECT_EQ(run.indexOf("main menu realMenu", cancel), -1) << run.dump();
  EXPECT_EQ(run.indexOf("main sound", cancel), -1) << run.dump();
}

TEST(PasswordReset, UndecodableItemIsOverwrittenWithThePlaceholder) {
  Scenario run(kUnlocked + "keychain bytes c328\nsend resetPassword:\nanswer Continue\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_TRUE(run.has("main keychain update " + kAccount + " \"plimsorb\"")) << run.dump();
  EXPECT_FALSE(run.has("main keychain add")) << run.dump();
  EXPECT_EQ(run.machine().keychain().items.at(0).data, bytesOf("plimsorb"));
}

}  // namespace
