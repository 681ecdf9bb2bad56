// Unlocking from the locked menu, and locking again from the full menu.
#include <gtest/gtest.h>

#include "lock_scripts.h"
#include "sim/machine.h"

namespace {

using calmora_test::Scenario;
using namespace lock_test;

// One row of UnlockAttempt. The machine starts locked with stored as its password. change is an
// extra script line run after locking, empty for none. typed goes into passP before enterB is
// clicked. unlocks says whether the unlocked menu, the post, the sound and the volume restore must
// follow.
struct UnlockCase {
  const char* name;
  std::string stored;  // the password the machine starts with
  std::string change;  // a change to the keychain after locking, if any
  std::string typed;
  bool unlocks;
};
// Lets gtest print just the case name when it shows a failing parameter, rather than the struct's
// raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }

class UnlockAttempt : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockAttempt, UnlocksOnlyOnAnExactMatch) {
  const UnlockCase& c = GetParam();
  // The script is the locked start, then the change line and its newline, then one unlock attempt.
  Scenario run(launchLocked(c.stored) + c.change + "\n" + unlockWith(c.typed));
  ASSERT_EQ(run.status(), 0) << run.error();
  // Every later search starts at the click, so lines from launch and locking are not counted. The
  // sound, for one, is also expected when locking (see LocksAndMutesAgain).
  const int click = run.indexOf("script \"click enterB\"");
  ASSERT_GE(click, 0) << run.dump();
  // Every attempt closes the menu and empties the field.
  EXPECT_GE(run.indexOf("main menu-close sMenu", click), 0) << run.dump();
  EXPECT_GE(run.indexOf("main ui passP text \"\"", click), 0) << run.dump();
  // Comparing presence with unlocks checks both ways: the line must appear for a right password
  // and be absent for a wrong one.
  EXPECT_EQ(run.indexOf("main menu realMenu", click) >= 0, c.unlocks) << run.dump();
  EXPECT_EQ(run.indexOf("main post \"VDVWKVKQSEAYNZJ\"", click) >= 0, c.unlocks) << run.dump();
  EXPECT_EQ(run.indexOf("main sound \"Submarine.aiff\"", click) >= 0, c.unlocks) << run.dump();
  // A wrong password gets no other answer.
  EXPECT_EQ(run.indexOf("main beep", click), -1) << run.dump();
  EXPECT_EQ(run.indexOf("main alert", click), -1) << run.dump();

  // The device state is read after the whole script. A successful unlock leaves it unmuted at 0.3
  // left and 0.6 right, while any failed attempt leaves mute at 1.
  const sim::AudioDeviceState& device = run.machine().audioDevice();
  if (c.unlocks) {
    EXPECT_EQ(device.mute, 0U);
    EXPECT_FLOAT_EQ(device.volume[0], 0.3F);
    EXPECT_FLOAT_EQ(device.volume[1], 0.6F);
  } else {
    EXPECT_EQ(device.mute, 1U);
  }
}

// ByName() names each instance after its case. The rows show that the match is exact on the stored
// text: a trailing space, another letter case, a prefix or a differently composed "ä" all fail,
// while the same non-ASCII text passes.
INSTANTIATE_TEST_SUITE_P(
    Unlock, UnlockAttempt,
    ::testing::Values(UnlockCase{"rightPassword", "secret", "", "secret", true},
                      UnlockCase{"trailingSpace", "secret", "", "secret ", false},
                      UnlockCase{"otherCase", "secret", "", "Secret", false},
                      UnlockCase{"emptyField", "secret", "", "", false},
                      UnlockCase{"prefixOnly", "secret", "", "secre", false},
                      UnlockCase{"nonAscii", "pässwörd ✓", "", "pässwörd ✓", true},
                      // The same letters, but "ä" as "a" plus a combining diaeresis.
                      UnlockCase{"nonAsciiOtherForm", "pässwörd ✓", "", "pa\xCC\x88sswörd ✓", false},
                      // Undecodable stored bytes let any text through.
                      UnlockCase{"undecodableAnyText", "secret", "keychain bytes c328", "anything", true},
                      // An unreadable keychain is not an empty password: nothing unlocks.
                      UnlockCase{"unreadableEmptyField", "secret", "keychain unreadable", "", false},
                      UnlockCase{"unreadableRightPassword", "secret", "keychain unreadable", "secret", false},
                      UnlockCase{"changedWhileLocked", "secret", "keychain password other", "secret", false}),
    ByName());

// The first wrong attempt sets enterB's state to 0 and the second sets it back to 1, and each
// state line is looked for after its own click.
TEST(Unlock, EveryAttemptFlipsTheButtonState) {
  // The light appearance leaves the button's state at 1.
  Scenario run(launchLocked() + unlockWith("wrong") + unlockWith("wrong again"));
  ASSERT_EQ(run.status(), 0) << run.error();
  const int first = run.indexOf("script \"click enterB\"");
  // Searching from first + 1 skips the line of the first click itself.
  const int second = run.indexOf("script \"click enterB\"", first + 1);
  ASSERT_GE(second, 0) << run.dump();
  const int toZero = run.indexOf("main ui enterB state 0", first);
  const int toOne = run.indexOf("main ui enterB state 1", second);
  EXPECT_GT(toZero, first) << run.dump();
  EXPECT_LT(toZero, second) << run.dump();
  EXPECT_GT(toOne, second) << run.dump();
}

TEST(Unlock, UnreadableKeychainAtLaunchNeitherAsksNorLetsTheEmptyFieldUnlock) {
  // The keychain is unreadable from before launch. The start neither asks for a new password nor
  // adds one, and the empty field does not unlock.
  Scenario run("keychain unreadable\n" + kQuietDefaults + "launch main\nwait 3\n" + unlockWith(""));
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_FALSE(run.has("main alert \"Password Setting\"")) << run.dump();
  EXPECT_FALSE(run.has("main keychain add")) << run.dump();
  EXPECT_FALSE(run.has("main menu realMenu")) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 1U);
}

// start is the script that brings the machine to the locked state. registersHelper tells whether
// the relock must turn the login item on.
struct RelockCase {
  const char* name;
  std::string start;
  bool registersHelper;
};
void PrintTo(const RelockCase& c, std::ostream* out) { *out << c.name; }

class LockWhileUnlocked : public ::testing::TestWithParam<RelockCase> {};

TEST_P(LockWhileUnlocked, LocksAndMutesAgain) {
  // Unlocks with secret, then locks again with lockApp:, and every check searches from that script
  // line.
  Scenario run(GetParam().start + unlockWith("secret") + "send lockApp:\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int lock = run.indexOf("script \"send lockApp:\"");
  ASSERT_GE(lock, 0) << run.dump();
  EXPECT_GE(run.indexOf("main menu sMenu", lock), 0) << run.dump();
  EXPECT_GE(run.indexOf("main sound \"Submarine.aiff\"", lock), 0) << run.dump();
  EXPECT_GE(run.indexOf("main audio set mute outp 0 1", lock), 0) << run.dump();
  EXPECT_EQ(run.indexOf("main login-item \"com.quorvel.Lumbrest\" on", lock) >= 0, GetParam().registersHelper)
      << run.dump();
  // A password is stored, so nothing is asked.
  EXPECT_EQ(run.indexOf("main alert", lock), -1) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 1U);
}

// The declined start sets the machine up by hand with secret stored, and answers the statement
// with Ok without clicking agreeB.
INSTANTIATE_TEST_SUITE_P(
    Unlock, LockWhileUnlocked,
    ::testing::Values(RelockCase{"autoStartAgreed", launchLocked(), true},
                      // The statement answered without ticking the box: no helper.
                      RelockCase{"autoStartDeclined",
                                 "audio volume 0.3 0.6\nkeychain password secret\ndefaults firstTime 1\n"
                                 "defaults iTip 1\nlaunch main\nanswer Ok\nwait 0.5\n",
                                 false}),
    ByName());

}  // namespace
