// The dialog that sets a new password: what it rejects, what Cancel does, and
// how an accepted password reaches the keychain.
#include <gtest/gtest.h>

#include "lock_scripts.h"
#include "sim/machine.h"

namespace {

using calmora_test::Scenario;
using namespace lock_test;

const std::string kDialog = "main alert \"Password Setting\"";

struct RejectedCase {
  const char* name;
  std::string first;
  std::string second;
};
void PrintTo(const RejectedCase& c, std::ostream* out) { *out << c.name; }

class RejectedEntry : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedEntry, BeepsShowsTheWarningEmptiesTheFieldsAndAsksAgain) {
  Scenario run("keychain none\n" + kQuietDefaults + "launch main\n" +
               enterNewPassword(GetParam().first, GetParam().second) + "wait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int answer = run.indexOf("main answer \"Continue\"");
  ASSERT_GE(answer, 0) << run.dump();
  const int beep = run.indexOf("main beep", answer);
  const int warning = run.indexOf("main ui attention hidden 0", answer);
  const int again = run.indexOf(kDialog, answer);
  EXPECT_GE(beep, 0) << run.dump();
  EXPECT_GE(warning, 0) << run.dump();
  EXPECT_GE(run.indexOf("main ui newP1 text \"\"", answer), 0) << run.dump();
  EXPECT_GE(run.indexOf("main ui newP2 text \"\"", answer), 0) << run.dump();
  ASSERT_GE(again, 0) << run.dump();
  EXPECT_LT(warning, again);
  EXPECT_FALSE(run.has("main keychain")) << run.dump();
  EXPECT_FALSE(run.has("main sound")) << run.dump();

  // The next, accepted entry clears the warning and locks.
  ASSERT_EQ(run.more(enterNewPassword("n1", "n1") + "wait 3\n"), 0) << run.error();
  const int hidden = run.indexOf("main ui attention hidden 1", again);
  EXPECT_GE(hidden, 0) << run.dump();
  EXPECT_GE(run.indexOf("main keychain add " + kAccount + " \"n1\"", hidden), 0) << run.dump();
  EXPECT_EQ(count(run, "main beep"), 1U) << run.dump();
}

INSTANTIATE_TEST_SUITE_P(PasswordDialog, RejectedEntry,
                         ::testing::Values(RejectedCase{"bothEmpty", "", ""},
                                           RejectedCase{"different", "abc", "abd"},
                                           RejectedCase{"otherCase", "abc", "ABC"},
                                           RejectedCase{"confirmationEmpty", "abc", ""},
                                           RejectedCase{"firstEmpty", "", "abc"}),
                         ByName());

TEST(PasswordDialog, CancelAtFirstStartRunsTheUnlockThenQuits) {
  Scenario run("keychain none\n" + kQuietDefaults + "launch main\nanswer Cancel\nwait 1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // The empty field equals the empty search result, so the unlock goes through.
  const int cancel = run.indexOf("main answer \"Cancel\"");
  const int realMenu = run.indexOf("main menu realMenu", cancel);
  const int stop = run.indexOf("main post \"VDVWKVKQSEAYNZJ\"", cancel);
  const int sound = run.indexOf("main sound \"Submarine.aiff\"", cancel);
  const int exit = run.indexOf("system exit main", cancel);
  ASSERT_GE(cancel, 0) << run.dump();
  EXPECT_LT(cancel, realMenu);
  EXPECT_LT(realMenu, stop);
  EXPECT_LT(stop, sound);
  EXPECT_LT(sound, exit);
  EXPECT_EQ(run.machine().running("main"), nullptr);
  // Muting never started, and nothing was stored.
  EXPECT_FALSE(run.has("audio set mute outp 0 1")) << run.dump();
  EXPECT_FALSE(run.has("main keychain")) << run.dump();
}

// With no item, an accepted entry creates it; after a reset (the item then
// holds the placeholder) it is updated.
struct AcceptedCase {
  const char* name;
  std::string script;
  std::string expectedWrite;
};
void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }

class AcceptedEntry : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedEntry, IsWrittenWithTheRightCall) {
  Scenario run(GetParam().script + enterNewPassword("n1", "n1") + "wait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto writes = run.eventsWith("main keychain ");
  ASSERT_FALSE(writes.empty()) << run.dump();
  EXPECT_EQ(writes.back(), "main keychain " + GetParam().expectedWrite + " " + kAccount + " \"n1\"") << run.dump();
  EXPECT_EQ(count(run, "main keychain add"), GetParam().expectedWrite == "add" ? 1U : 0U) << run.dump();
  EXPECT_EQ(run.machine().keychain().items.size(), 1U);
  EXPECT_EQ(run.machine().keychain().items.at(0).data, bytesOf("n1"));
}

INSTANTIATE_TEST_SUITE_P(
    PasswordDialog, AcceptedEntry,
    ::testing::Values(AcceptedCase{"firstStart", "keychain none\n" + kQuietDefaults + "launch main\n", "add"},
                      AcceptedCase{"afterReset",
                                   launchLocked() + unlockWith("secret") + "send resetPassword:\nanswer Continue\nwait 0.1\n",
                                   "update"},
                      // Stored bytes that do not decode still form an item: it is updated, never
                      // added to (an add would clash with it and change nothing).
                      AcceptedCase{"undecodableBytes", "keychain bytes c328\n" + kQuietDefaults + "launch main\n", "update"}),
    ByName());

TEST(PasswordDialog, SurvivesThousandsOfRejectedEntries) {
  constexpr int kRejections = 2000;
  std::string script = "keychain none\n" + kQuietDefaults + "launch main\n";
  for (int i = 0; i < kRejections; ++i) {
    // Built by appending: GCC 12 at -O3 warns (-Wrestrict) on `"a" + std::to_string(i)`.
    std::string first = "a";
    first += std::to_string(i);
    script += enterNewPassword(first, "b");
  }
  script += enterNewPassword("last", "last") + "wait 3\n";
  Scenario run(script);
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(count(run, "main beep"), static_cast<std::size_t>(kRejections));
  EXPECT_EQ(count(run, kDialog), static_cast<std::size_t>(kRejections + 1));
  EXPECT_TRUE(run.has("main keychain add " + kAccount + " \"last\""));
  // Accepted once, so the fields are emptied and the warning hidden once.
  EXPECT_EQ(count(run, "main ui attention hidden 1"), 1U);
  EXPECT_NE(run.machine().running("main"), nullptr);
  EXPECT_TRUE(run.has("main audio set mute outp 0 1"));
}

}  // namespace
