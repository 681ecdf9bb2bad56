// The password's keychain item: where it lives, what a read makes of it, and
// what becomes of writes that fail.
#include <gtest/gtest.h>

#include "lock_scripts.h"
#include "sim/machine.h"

namespace {

using calmora_test::Scenario;
using calmora_test::timeOf;
using namespace lock_test;

// Title of the alert the launch shows when it asks for a new password.
const std::string kPasswordAlert = "alert \"Password Setting\"";

TEST(PasswordStore, AcceptedPasswordBecomesTheBundlesGenericPasswordItem) {
  // Non-ASCII text checks that the password is stored as its UTF-8 bytes, unchanged.
  const std::string password = "pässwörd ✓ 密码";
  Scenario run("keychain none\n" + kQuietDefaults + "launch main\n" + enterNewPassword(password, password) + "wait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();

  // The write lands on the background queue, 0.010 s after the answer.
  const int answer = run.indexOf("main answer \"Continue\"");
  // word() renders the password as it appears, quoted, in the trace.
  const int add = run.indexOf("main keychain add " + kAccount + " " + word(password));
  ASSERT_GE(answer, 0) << run.dump();
  ASSERT_GE(add, 0) << run.dump();
  // Trace positions are turned back into lines to read their times; the add must follow the answer
  // by 0.010 s, within 1e-9.
  EXPECT_NEAR(timeOf(run.trace()[static_cast<std::size_t>(add)]) - timeOf(run.trace()[static_cast<std::size_t>(answer)]),
              0.010, 1e-9);

  // Exactly one item, so the add left no second entry.
  const auto& items = run.machine().keychain().items;
  ASSERT_EQ(items.size(), 1U);
  EXPECT_EQ(items[0].secClass, platform::kSecClassGenericPassword);
  // generic and account hold the same identifier as bytes, while service is a plain string with a
  // different value.
  EXPECT_EQ(items[0].generic, bytesOf("com.quorvel.Calmora-pro"));
  EXPECT_EQ(items[0].account, bytesOf("com.quorvel.Calmora-pro"));
  EXPECT_EQ(items[0].service, "com.quorvel.Calmora-Simple");
  EXPECT_EQ(items[0].data, bytesOf(password));
}

// No item, empty data and undecodable bytes count as "no password": the launch
// asks for a new one. A keychain that cannot be read is not asked about: the
// program locks without the dialog.
struct LaunchCase {
  const char* name;
  std::string keychain;
  bool asks;
};
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class LaunchWithStoredItem : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchWithStoredItem, AsksForAPasswordOnlyWhenNoneCanBeRead) {
  // The keychain line sets up the stored item before main launches with quiet defaults.
  Scenario run(GetParam().keychain + "\n" + kQuietDefaults + "launch main\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.has(kPasswordAlert), GetParam().asks) << run.dump();
  // Locking goes on only without the dialog in the way.
  EXPECT_EQ(run.has("main audio set mute outp 0 1"), !GetParam().asks) << run.dump();
}

// keychain bytes takes hex. The cases named after malformed encodings, and emptyData, must ask for
// a password. Valid multi-byte text, fourByteEmoji included, counts as a stored password.
// unreadableKeychain has a stored item, yet the launch still does not ask.
INSTANTIATE_TEST_SUITE_P(PasswordStore, LaunchWithStoredItem,
                         ::testing::Values(LaunchCase{"stored", "keychain password secret", false},
                                           LaunchCase{"nonAscii", "keychain password \"é ✓\"", false},
                                           LaunchCase{"noItem", "keychain none", true},
                                           LaunchCase{"unreadableKeychain", "keychain password secret\nkeychain unreadable", false},
                                           LaunchCase{"emptyData", "keychain bytes \"\"", true},
                                           LaunchCase{"notUtf8", "keychain bytes c328", true},
                                           LaunchCase{"overlongSlash", "keychain bytes c0af", true},
                                           LaunchCase{"surrogate", "keychain bytes eda080", true},
                                           LaunchCase{"cutOffSequence", "keychain bytes 61e282", true},
                                           LaunchCase{"beyondUnicode", "keychain bytes f4908080", true},
                                           LaunchCase{"strayContinuation", "keychain bytes 6180", true},
                                           LaunchCase{"fourByteEmoji", "keychain bytes f09f9982", false}),
                         ByName());

// All four attributes must match: an item that differs in one is not ours.
struct ForeignItemCase {
  const char* name;
  std::string generic;
  std::string service;
};
void PrintTo(const ForeignItemCase& c, std::ostream* out) { *out << c.name; }

class ForeignItem : public ::testing::TestWithParam<ForeignItemCase> {};

// The item goes straight into the simulated keychain before launch; more() then runs the rest of
// the script on the same machine.
TEST_P(ForeignItem, IsNotTakenForThePassword) {
  Scenario run("");
  run.machine().keychain().items.push_back(sim::KeychainItem{platform::kSecClassGenericPassword,
                                                             bytesOf(GetParam().generic),
                                                             bytesOf("com.quorvel.Calmora-pro"), GetParam().service,
                                                             bytesOf("secret")});
  ASSERT_EQ(run.more(kQuietDefaults + "launch main\nwait 0.5\n"), 0) << run.error();
  // One mismatched attribute alone makes the launch ask for a new password, as if no item existed.
  EXPECT_TRUE(run.has(kPasswordAlert)) << run.dump();
}

INSTANTIATE_TEST_SUITE_P(PasswordStore, ForeignItem,
                         ::testing::Values(ForeignItemCase{"otherGeneric", "com.quorvel.other", "com.quorvel.Calmora-Simple"},
                                           ForeignItemCase{"otherService", "com.quorvel.Calmora-pro", "com.quorvel.Calmora"}),
                         ByName());

TEST(PasswordStore, AddThatMeetsAnExistingItemIsLogged) {
  // Same account and service, other generic attribute: invisible to the
  // search, yet the add clashes with it.
  Scenario run("");
  run.machine().keychain().items.push_back(sim::KeychainItem{platform::kSecClassGenericPassword,
                                                             bytesOf("com.quorvel.other"),
                                                             bytesOf("com.quorvel.Calmora-pro"),
                                                             "com.quorvel.Calmora-Simple", bytesOf("secret")});
  ASSERT_EQ(run.more(kQuietDefaults + "launch main\n" + enterNewPassword("n1", "n1") + "wait 0.5\n"), 0) << run.error();
  // The add is traced with the status the simulated keychain returns for the clash, and the
  // program also logs the failure.
  EXPECT_TRUE(run.has("main keychain add " + kAccount + " \"n1\" status=-25299")) << run.dump();
  EXPECT_TRUE(run.has("main log \"keychain add failed: status -25299\"")) << run.dump();
}

TEST(PasswordStore, UpdateOfAVanishedItemIsLogged) {
  // The reset's update is queued; the item goes before the task runs.
  Scenario run(launchLocked() + unlockWith("secret") +
               "send resetPassword:\n"
               "answer Continue\n"
               "keychain none\n"
               "wait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // The queued update runs after keychain none removed the item; its status is traced and the
  // failure is logged.
  EXPECT_TRUE(run.has("main keychain update " + kAccount + " \"plimsorb\" status=-25300")) << run.dump();
  EXPECT_TRUE(run.has("main log \"keychain update failed: status -25300\"")) << run.dump();
}

TEST(PasswordStore, SuccessfulWritesLogNothing) {
  // Sets n1 on an empty keychain, unlocks with it, then resets the password to n2.
  Scenario run("keychain none\n" + kQuietDefaults + "launch main\n" + enterNewPassword("n1", "n1") + "wait 3\n" +
               unlockWith("n1") + "send resetPassword:\nanswer Continue\nwait 0.1\n" + enterNewPassword("n2", "n2") +
               "wait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // Three keychain lines in all, and no trace line contains "failed".
  EXPECT_EQ(count(run, "main keychain "), 3U) << run.dump();
  EXPECT_EQ(count(run, "failed"), 0U) << run.dump();
  // The first item now holds n2.
  EXPECT_EQ(run.machine().keychain().items.at(0).data, bytesOf("n2"));
}

}  // namespace
