// The speaker mute, driven through the simulated machine. The program locks
// (and so starts muting) when launching has finished; answering the opening
// statement without ticking automatic start keeps Lumbrest out of the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_fixture.h"

namespace {

using calmora_test::Scenario;
using calmora_test::timeOf;

// Stores a password and sets firstTime and iTip so the launch brings up no first-run prompts.
// kLaunch answers the opening statement with Ok.
const std::string kQuietStart =
    "keychain password secret\n"
    "defaults firstTime 1\n"
    "defaults iTip 1\n";
const std::string kLaunch = "launch main\nanswer Ok\n";

// Opens the locked menu by hovering and moves the pointer off so the hover tick does not open it
// again. Then it types the password and clicks enterB.
std::string unlockScript(const std::string& password = "secret") {
  return "hover on\nwait 0.1\nhover off\ntype passP " + password + "\nclick enterB\nwait 0.1\n";
}

TEST(MuteBegin, SavesTheSpeakerVolumesMutesAndKeepsMutingEveryHalfSecond) {
  Scenario run(kQuietStart + "audio volume 0.4 0.7\n" + kLaunch + "wait 1.2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // The current volumes are logged, then saved to v-left and v-right with three decimals, so 0.4
  // becomes 0.400.
  EXPECT_TRUE(run.has("main log \"original-Volume-left=0.400000; original-Volume-right=0.700000/n\""));
  const auto saves = run.eventsWith("main defaults v-");
  ASSERT_EQ(saves.size(), 2U) << run.dump();
  EXPECT_EQ(saves[0], "main defaults v-left 0.400");
  EXPECT_EQ(saves[1], "main defaults v-right 0.700");

  // Mute at once, then every tick: both channels to the tick volume, then mute.
  const auto mutes = run.linesWith("audio set mute outp 0 1");
  // There is one mute at once and then one every 0.5 s. At +0, +0.5 and +1.0 three fit within the
  // 1.2 s wait, and the +1.5 tick does not.
  ASSERT_EQ(mutes.size(), 3U) << run.dump();
  EXPECT_DOUBLE_EQ(timeOf(mutes[1]) - timeOf(mutes[0]), 0.5);
  EXPECT_DOUBLE_EQ(timeOf(mutes[2]) - timeOf(mutes[1]), 0.5);
  // A tick is three adjacent trace lines: channel 1 to 0.000, channel 2 to 0.000, then mute. The
  // checks look at the two lines after the first one.
  const int tick = run.indexOf("audio set volm outp 1 0.000");
  ASSERT_GE(tick, 0);
  EXPECT_NE(run.trace()[static_cast<std::size_t>(tick + 1)].find("audio set volm outp 2 0.000"), std::string::npos);
  EXPECT_NE(run.trace()[static_cast<std::size_t>(tick + 2)].find("audio set mute outp 0 1"), std::string::npos);

  // d04 is the icon while muting, and the device ends muted with its left channel at 0.0.
  EXPECT_EQ(run.eventsWith("main icon").back(), "main icon \"d04\"");
  EXPECT_EQ(run.machine().audioDevice().mute, 1U);
  EXPECT_FLOAT_EQ(run.machine().audioDevice().volume[0], 0.0F);
}

TEST(MuteBegin, WithHeadphonesArmsTheTimerAndMutesWithinHalfASecondOfUnplugging) {
  // On headphones nothing is saved or muted at launch, but the timer still runs. Unplugged at 2.0
  // s, the speaker is muted by the next tick, no later than 2.5 s.
  Scenario run(kQuietStart + "audio source headphones\n" + kLaunch + "wait 2\naudio source internal\nwait 0.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_FALSE(run.has("alert \"Calmora pro Alert")) << run.dump();
  EXPECT_FALSE(run.has("defaults v-left"));
  EXPECT_FALSE(run.has("original-Volume"));
  EXPECT_EQ(run.eventsWith("main icon").back(), "main icon \"d04\"");
  const auto mutes = run.linesWith("audio set mute outp 0 1");
  ASSERT_EQ(mutes.size(), 1U) << run.dump();
  EXPECT_GT(timeOf(mutes[0]), 2.0);
  EXPECT_LE(timeOf(mutes[0]), 2.5);
}

TEST(MuteBegin, HeadphonesPluggedInWhileMutingAreLeftAlone) {
  // Headphones arrive at 0.6 s and the script clears mute itself. Every audio write comes before
  // 0.6 s, so the device stays unmuted.
  Scenario run(kQuietStart + kLaunch + "wait 0.6\naudio source headphones\naudio mute 0\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto mutes = run.linesWith("audio set");
  ASSERT_FALSE(mutes.empty());
  EXPECT_LT(timeOf(mutes.back()), 0.6) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 0U);
}

// setup is the machine line that breaks the output lookup. title and textFragment pick out the one
// alert it must bring up.
struct LookupFailure {
  const char* name;
  const char* setup;
  const char* title;
  const char* textFragment;
};

class MuteBeginLookupFailure : public ::testing::TestWithParam<LookupFailure> {};

TEST_P(MuteBeginLookupFailure, ShowsItsAlertAndStartsNothing) {
  const auto& c = GetParam();
  // The alert is answered with "Got it" before the 2 s wait.
  Scenario run(kQuietStart + c.setup + "\n" + kLaunch + "wait 0.1\nanswer \"Got it\"\nwait 2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto alerts = run.eventsWith("alert \"" + std::string(c.title) + "\"");
  ASSERT_EQ(alerts.size(), 1U) << run.dump();
  EXPECT_NE(alerts[0].find(c.textFragment), std::string::npos) << alerts[0];
  EXPECT_NE(alerts[0].find("\"Got it\""), std::string::npos);
  EXPECT_FALSE(run.has("audio set")) << run.dump();
  EXPECT_FALSE(run.has("icon \"d04\""));
  // With no audio write and no d04, the last icon is still d01.
  EXPECT_EQ(run.eventsWith("main icon").back(), "main icon \"d01\"");
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Faults, MuteBeginLookupFailure,
    ::testing::Values(
        LookupFailure{"NoDevice", "audio device missing", "Calmora pro Alert Class 1",
                      "\"Sorry, Calmora pro did not find any audio Output Devices.\\nPlease double check your hardware, "
                      "restart your Mac, if this alert keep displaying, please ask for technical support.\""},
        LookupFailure{"UnreadableSource", "audio source unreadable", "Calmora pro Alert Class 2",
                      "try to start Calmora pro. At this moment, actually your internal speaker is offline."}),
    [](const ::testing::TestParamInfo<LookupFailure>& param) { return std::string(param.param.name); });

TEST(MuteBegin, LeftVolumeOfZeroKeepsWhatWasSavedBefore) {
  // A left volume of 0.0 saves neither channel, even though the right one is 0.8, yet muting still
  // starts.
  Scenario absent(kQuietStart + "audio volume 0.0 0.8\n" + kLaunch + "wait 0.1\n");
  ASSERT_EQ(absent.status(), 0) << absent.error();
  EXPECT_FALSE(absent.has("main defaults v-"));
  EXPECT_EQ(absent.machine().mainDefaults().count("v-left"), 0U);
  EXPECT_TRUE(absent.has("audio set mute outp 0 1"));

  // With values already stored, a left volume of 0.0 leaves them as they were, so v-left stays
  // 0.3.
  Scenario earlier(kQuietStart + "defaults v-left 0.3\ndefaults v-right 0.6\naudio volume 0.0 0.8\n" + kLaunch +
                   "wait 0.1\n");
  ASSERT_EQ(earlier.status(), 0) << earlier.error();
  EXPECT_FALSE(earlier.has("main defaults v-"));
  EXPECT_EQ(std::get<double>(earlier.machine().mainDefaults().at("v-left")), 0.3);
}

TEST(MuteBegin, SentTwiceLeavesOneTimer) {
  Scenario run(kQuietStart + kLaunch + "wait 0.2\nsend muteBegin:\nwait 0.2\nsend muteBegin:\nwait 2.05\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // After the last muteBegin: at 0.4 s, ticks fall at 0.9, 1.4, 1.9, 2.4 only.
  std::vector<double> ticks;
  // If an earlier timer survived, its ticks would show too, e.g. at 0.7 s from the muteBegin: sent
  // at 0.2 s. The wait ends at 0.2 + 0.2 + 2.05 = 2.45 s, after the 2.4 tick and before 2.9.
  for (const auto& line : run.linesWith("audio set volm outp 1 0.000")) ticks.push_back(timeOf(line));
  EXPECT_EQ(ticks, (std::vector<double>{0.9, 1.4, 1.9, 2.4})) << run.dump();
}

// saved is prepended as defaults lines. left and right are the volume strings unMuteIt: must write
// to channels 1 and 2.
struct Restore {
  const char* name;
  const char* saved;  // defaults lines, may be empty
  const char* left;
  const char* right;
};

class UnMuteIt : public ::testing::TestWithParam<Restore> {};

// The device shows 0.0 on both channels while muted, so that nothing is saved
// at this launch and unMuteIt: writes back what the defaults held before.
TEST_P(UnMuteIt, WritesTheSavedVolumesAndClearsMuteThreeTimes) {
  const auto& c = GetParam();
  Scenario run(kQuietStart + c.saved + "audio volume 0.0 0.0\n" + kLaunch + "wait 1\n" + unlockScript() + "wait 1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // The restore is found by its channel-1 write. events() has one entry per trace line, so the
  // same index walks the events.
  const int restore = run.indexOf(std::string("audio set volm outp 1 ") + c.left);
  ASSERT_GE(restore, 0) << run.dump();
  const std::vector<std::string> expected = {
      std::string("main audio set volm outp 1 ") + c.left, std::string("main audio set volm outp 2 ") + c.right,
      "main audio set mute outp 0 0", "main audio set mute outp 0 0", "main audio set mute outp 0 0"};
  const auto events = run.events();
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(events[static_cast<std::size_t>(restore) + i], expected[i]) << run.dump();
  // The timer is stopped: nothing mutes again.
  EXPECT_EQ(run.indexOf("audio set mute outp 0 1", restore), -1) << run.dump();
  EXPECT_EQ(run.machine().audioDevice().mute, 0U);
  EXPECT_EQ(run.eventsWith("main icon").back(), "main icon \"d01\"");
}

INSTANTIATE_TEST_SUITE_P(
    SavedVolumes, UnMuteIt,
    ::testing::Values(Restore{"BothSaved", "defaults v-left 0.4\ndefaults v-right 0.7\n", "0.400", "0.700"},
                      // Nothing saved, or a channel saved silent: that channel keeps the
                      // volume it has now, here the tick's 0.0, which comes back as full volume.
                      Restore{"NothingSaved", "", "1.000", "1.000"},
                      Restore{"RightSavedSilent", "defaults v-left 0.4\ndefaults v-right 0.0\n", "0.400", "1.000"},
                      Restore{"LeftSavedSilent", "defaults v-left 0.0\ndefaults v-right 0.6\n", "1.000", "0.600"}),
    [](const ::testing::TestParamInfo<Restore>& param) { return std::string(param.param.name); });

// The device goes missing after a second of muting. Unlocking then brings up Alert Class 1, writes
// no unmute and keeps d04.
TEST(UnMuteItFailure, DeviceGoneStopsTheTimerButLeavesTheSpeakerMutedAndTheIcon) {
  Scenario run(kQuietStart + kLaunch + "wait 1\naudio device missing\n" + unlockScript() +
               "answer \"Got it\"\nwait 2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.eventsWith("alert \"Calmora pro Alert Class 1\"").size(), 1U) << run.dump();
  EXPECT_FALSE(run.has("audio set mute outp 0 0"));
  EXPECT_EQ(run.machine().audioDevice().mute, 1U);
  EXPECT_EQ(run.eventsWith("main icon").back(), "main icon \"d04\"");
  // Once the device is back, no tick mutes it again: the timer was stopped.
  run.more("audio device present\nwait 2\n");
  // From the alert onward no audio write appears, even after the device is back.
  const int alert = run.indexOf("Alert Class 1");
  EXPECT_EQ(run.indexOf("audio set", alert), -1) << run.dump();
}

// The wording on the unmute path differs from the launch-time text checked in
// MuteBeginLookupFailure.
TEST(UnMuteItFailure, UnreadableSourceShowsTheUnmuteTextOfAlertClass2) {
  Scenario run(kQuietStart + kLaunch + "wait 1\naudio source unreadable\n" + unlockScript() + "answer \"Got it\"\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto alerts = run.eventsWith("alert \"Calmora pro Alert Class 2\"");
  ASSERT_EQ(alerts.size(), 1U) << run.dump();
  EXPECT_NE(alerts[0].find("try to start Calmora. At this moment actually your internal speaker is offline."),
            std::string::npos);
}

TEST(UnMuteIt, OnHeadphonesClearsMuteOnceAndWritesNoVolume) {
  // On headphones the unlock clears mute once and writes no volume after the click.
  Scenario run(kQuietStart + kLaunch + "wait 1\naudio source headphones\n" + unlockScript());
  ASSERT_EQ(run.status(), 0) << run.error();
  const int unlock = run.indexOf("click enterB");
  EXPECT_EQ(run.linesWith("audio set mute outp 0 0").size(), 1U) << run.dump();
  EXPECT_EQ(run.indexOf("audio set volm", unlock), -1);
}

TEST(SimpleMute, MutesOnceOnTheInternalSpeakerAndNothingElse) {
  // unmuted is a launch plus an unlock, so the mute timer is stopped before simpleMute: is sent.
  const std::string unmuted = kQuietStart + kLaunch + "wait 0.1\n" + unlockScript() + "wait 0.5\n";
  Scenario internal(unmuted + "send simpleMute:\nwait 2\n");
  ASSERT_EQ(internal.status(), 0) << internal.error();
  const int sent = internal.indexOf("send simpleMute:");
  // Exactly one line follows the send line, and it is the mute. simpleMute: starts no timer, since
  // the 2 s wait adds nothing.
  EXPECT_EQ(internal.trace().size(), static_cast<std::size_t>(sent) + 2) << internal.dump();
  EXPECT_NE(internal.trace().back().find("main audio set mute outp 0 1"), std::string::npos);

  Scenario headphones(unmuted + "audio source headphones\nsend simpleMute:\nwait 2\n");
  ASSERT_EQ(headphones.status(), 0) << headphones.error();
  // With headphones in, simpleMute: writes nothing to the device.
  EXPECT_EQ(headphones.indexOf("audio set", headphones.indexOf("send simpleMute:")), -1) << headphones.dump();
}

}  // namespace

namespace {

// The mute timer runs in the common modes: it keeps muting while a modal alert
// is up, when the hover tick (default mode only) rests.
TEST(MuteTimer, KeepsMutingWhileAnAlertRunsWhenTheHoverTickRests) {
  // fakeQuitORG: brings up the Password Please alert while the pointer rests on the item.
  Scenario run(kQuietStart + kLaunch + "wait 1\nhover on\nsend fakeQuitORG:\nwait 2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int alert = run.indexOf("main alert \"Password Please\"");
  ASSERT_GE(alert, 0) << run.dump();
  int mutes = 0;
  // Each search begins one past the last hit, so this counts the mutes after the alert: 2 s at 0.5
  // s spacing gives four.
  for (int i = alert; (i = run.indexOf("audio set mute outp 0 1", i + 1)) >= 0;) ++mutes;
  EXPECT_EQ(mutes, 4) << run.dump();
  EXPECT_EQ(run.indexOf("menu-open", alert), -1) << "the hover tick does not run during the alert";
}

}  // namespace
