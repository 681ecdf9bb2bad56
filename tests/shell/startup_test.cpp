// Start-up, the status item, the hover, the appearance and the simplified mode,
// driven through the simulated machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_fixture.h"

namespace {

using calmora_test::Scenario;

// Stores a password and sets firstTime and iTip. The opening statement is still shown unless
// iStatement is 1.
const std::string kQuietStart =
    "keychain password secret\n"
    "defaults firstTime 1\n"
    "defaults iTip 1\n";

const std::vector<std::string> kSixItems = {"hiden1", "hiden2", "hiden3", "hiden4", "hiden5", "hiden6"};

// Builds the six ui lines expected for hiden1 to hiden6, in order, each with the given hidden
// value.
std::vector<std::string> sixItems(const std::string& hidden) {
  std::vector<std::string> lines;
  for (const auto& item : kSixItems) lines.push_back("main ui " + item + " hidden " + hidden);
  return lines;
}

TEST(Startup, FirstStartShowsTheStatementBeforeAnyIconAndAsksAgainWhenNotAgreed) {
  Scenario run(kQuietStart + "launch main\nwait 0.5\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // On a first start all six items are set shown, with hidden 0.
  EXPECT_EQ(run.eventsWith("ui hiden"), sixItems("0"));
  const int statement = run.indexOf(
      "main alert \"Open at Login\" \"In order to make 'Calmora pro' working properly, it should be set as 'Open at "
      "Login' (auto start). Please select the option and click Ok to continue.\" \"Ok\"");
  ASSERT_GE(statement, 0) << run.dump();
  EXPECT_EQ(run.indexOf("icon"), -1) << "no status icon while the statement is up";

  // Answering Ok without ticking agreeB stores iStatement 0. After the kill and the relaunch the
  // statement comes up a second time.
  run.more("answer Ok\nwait 0.1\nkill main\nlaunch main\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.eventsWith("defaults iStatement"), std::vector<std::string>{"main defaults iStatement 0"});
  const int answered = run.indexOf("main answer \"Ok\"");
  ASSERT_GT(answered, statement);
  // The d01 icon appears only after the answer.
  EXPECT_GT(run.indexOf("main icon \"d01\"", answered), answered);
  EXPECT_EQ(run.eventsWith("alert \"Open at Login\"").size(), 2U) << "asked again at the next start";
}

TEST(Startup, TickingAgreeStoresTheAgreementAndTheNextStartSkipsTheStatement) {
  // The login items are made to fail, yet ticking agreeB and answering Ok still stores iStatement
  // 1, and the relaunch skips the statement.
  Scenario run(kQuietStart + "login-items fail\nlaunch main\nclick agreeB\nanswer Ok\nwait 3\nkill main\nlaunch main\nwait 3\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.eventsWith("defaults iStatement"), std::vector<std::string>{"main defaults iStatement 1"});
  EXPECT_EQ(run.eventsWith("alert \"Open at Login\"").size(), 1U) << run.dump();
  EXPECT_EQ(run.eventsWith("ui agreeB state 1").size(), 1U) << "shown ticked when skipped";
}

struct StatementCase {
  const char* value;
  bool shown;
};

class StatementByValue : public ::testing::TestWithParam<StatementCase> {};

// Only a stored iStatement of exactly 1 skips the statement. The values 0, 2 and -1 show it, and
// so does the none row.
TEST_P(StatementByValue, IsSkippedOnlyForExactlyOne) {
  Scenario run(kQuietStart + "login-items fail\ndefaults iStatement " + GetParam().value + "\nlaunch main\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.has("alert \"Open at Login\""), GetParam().shown) << run.dump();
}

INSTANTIATE_TEST_SUITE_P(Values, StatementByValue,
                         ::testing::Values(StatementCase{"none", true}, StatementCase{"0", true},
                                           StatementCase{"2", true}, StatementCase{"-1", true},
                                           StatementCase{"1", false}));

TEST(Startup, SimplifiedModeFromTheDefaultsHidesAllSixItems) {
  // iSimple 1 in the defaults ticks simpleB and hides all six items at launch.
  Scenario run(kQuietStart + "defaults iSimple 1\nlaunch main\nanswer Ok\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.eventsWith("ui simpleB state"), std::vector<std::string>{"main ui simpleB state 1"});
  EXPECT_EQ(run.eventsWith("ui hiden"), sixItems("1"));
}

TEST(Startup, StatusItemHasAFixedLengthTheLockedMenuAndTheToolTip) {
  Scenario run(kQuietStart + "launch main\nanswer Ok\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // The status item gets one length write, 20.000, along with the locked menu sMenu.
  EXPECT_EQ(run.eventsWith("statusItem length"), std::vector<std::string>{"main ui statusItem length 20.000"});
  EXPECT_TRUE(run.has("main menu sMenu"));
  EXPECT_TRUE(run.has("main ui statusItem toolTip \"Calmora pro\u2120\""));
}

TEST(Hover, OpensTheLockedMenuFocusesThePasswordAndActivates) {
  Scenario run(kQuietStart + "launch main\nanswer Ok\nwait 1\nhover on\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // The hover opens sMenu, then focuses passP, then activates, as three adjacent events.
  const int open = run.indexOf("main menu-open sMenu");
  ASSERT_GE(open, 0) << run.dump();
  EXPECT_EQ(run.events()[static_cast<std::size_t>(open) + 1], "main ui passP focus");
  EXPECT_EQ(run.events()[static_cast<std::size_t>(open) + 2], "main activate");
  // While the menu is open the hover tick rests (it runs in the default mode only).
  run.more("wait 2\n");
  EXPECT_EQ(run.eventsWith("activate").size(), 1U) << run.dump();
}

TEST(Hover, PointerElsewhereDoesNothing) {
  // The pointer is gone again before any time passes, so no tick sees it and nothing opens.
  Scenario run(kQuietStart + "launch main\nanswer Ok\nwait 1\nhover on\nhover off\nwait 2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_FALSE(run.has("menu-open"));
  EXPECT_FALSE(run.has("activate"));
}

TEST(Hover, DoesNotOpenTheMenuWhileAnAlertRuns) {
  // The statement alert stays up because no answer is given, and the hover waits. Once Ok is
  // answered, the menu opens within 0.2 s.
  Scenario run(kQuietStart + "launch main\nhover on\nwait 2\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_FALSE(run.has("menu-open")) << run.dump();
  run.more("answer Ok\nwait 0.2\n");
  EXPECT_TRUE(run.has("menu-open sMenu"));
}

// One appearance, with the icon, the enterB state and the disableB image it must produce.
struct Look {
  const char* appearance;
  const char* icon;
  const char* enterState;
  const char* speakerImage;
};

class Appearance : public ::testing::TestWithParam<Look> {};

TEST_P(Appearance, ChoosesTheIconTheButtonStateAndTheSpeakerImage) {
  const auto& look = GetParam();
  Scenario run(kQuietStart + "audio source headphones\nappearance " + look.appearance +
               "\nlaunch main\nanswer Ok\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const auto start = run.events();
  // The themed enterB state, the disableB image and the status icon come as three adjacent events.
  // Light gives state 1, spkb.png and d01, and dark gives state 0, spkw.png and d03.
  const int themed = run.indexOf(std::string("ui enterB state ") + look.enterState);
  ASSERT_GE(themed, 0) << run.dump();
  EXPECT_EQ(start[static_cast<std::size_t>(themed) + 1], std::string("main ui disableB image \"") + look.speakerImage + "\"");
  EXPECT_EQ(start[static_cast<std::size_t>(themed) + 2], std::string("main icon \"") + look.icon + "\"");
}

INSTANTIATE_TEST_SUITE_P(Looks, Appearance,
                         ::testing::Values(Look{"light", "d01", "1", "spkb.png"}, Look{"dark", "d03", "0", "spkw.png"}));

TEST(Appearance, ChangeWhileMutingShowsTheThemedIconAndMutingGoesOn) {
  // The switch to dark comes after a second of muting. The last icon is the dark d03, and mutes go
  // on after the change.
  Scenario run(kQuietStart + "launch main\nanswer Ok\nwait 1\nappearance dark\nwait 1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int change = run.indexOf("script \"appearance dark\"");
  ASSERT_GE(change, 0);
  EXPECT_EQ(run.eventsWith("main icon").back(), "main icon \"d03\"") << run.dump();
  EXPECT_GT(run.indexOf("audio set mute outp 0 1", change), change) << "the mute timer still ticks";
}

TEST(ResetAlerts, WritesOnlyTheTipsFlag) {
  Scenario run(kQuietStart + "defaults iSimple 1\ndefaults iStatement 1\nlogin-items fail\nlaunch main\nwait 3\n"
               "send resetAlerts:\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // Every defaults write from the send line onward is collected, and only iTip 0 may appear.
  // iSimple and iStatement must stay stored as integers of 1, and std::get throws if the stored
  // type differs.
  const int sent = run.indexOf("send resetAlerts:");
  std::vector<std::string> writes;
  for (std::size_t i = static_cast<std::size_t>(sent); i < run.events().size(); ++i)
    if (run.events()[i].find(" defaults ") != std::string::npos) writes.push_back(run.events()[i]);
  EXPECT_EQ(writes, std::vector<std::string>{"main defaults iTip 0"});
  EXPECT_EQ(std::get<std::int64_t>(run.machine().mainDefaults().at("iSimple")), 1);
  EXPECT_EQ(std::get<std::int64_t>(run.machine().mainDefaults().at("iStatement")), 1);
}

TEST(SimplifiedMode, TogglingTheCheckBoxHidesAndShowsTheSixItemsAndStoresIt) {
  // Unlocks, reopens the menu by hovering, then ticks simpleB.
  Scenario run(kQuietStart +
               "launch main\nanswer Ok\nwait 1\n"
               "hover on\nwait 0.1\nhover off\ntype passP secret\nclick enterB\nwait 0.5\n"  // unlock
               "hover on\nwait 0.1\nhover off\nclick simpleB\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  const int toggle = run.indexOf("script \"click simpleB\"");
  ASSERT_GE(toggle, 0) << run.dump();
  std::vector<std::string> after;
  // Everything after the click line must be exactly the six hide lines followed by the iSimple 1
  // write.
  for (std::size_t i = static_cast<std::size_t>(toggle) + 1; i < run.events().size(); ++i) after.push_back(run.events()[i]);
  std::vector<std::string> expected = sixItems("1");
  expected.push_back("main defaults iSimple 1");
  EXPECT_EQ(after, expected) << run.dump();

  // A second click stores iSimple 0 and shows hiden6 again.
  run.more("click simpleB\nwait 0.1\n");
  EXPECT_EQ(run.eventsWith("defaults iSimple").back(), "main defaults iSimple 0");
  EXPECT_EQ(run.eventsWith("ui hiden6").back(), "main ui hiden6 hidden 0");
}

}  // namespace
