// The tips window through the simulated machine: start-up flags, paging and
// the rule that decides whether the window opens at the next start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support_scenarios.h"

namespace calmora_test::support {
namespace {

// Drives the main program's tips window through scripted scenarios on the simulated machine and
// checks the trace it leaves. kPages and pageShown give the exact counter, image and text lines
// expected for each of the eight pages, and kPageFragments picks just those lines out of the trace
// through eventsAfter. The start test builds each script from KEY=VALUE presets with defaultsLine,
// then compares the defaults writes, the check box state and whether the window comes forward. The
// paging tests find each click in the trace and read the lines up to the next script command, and
// the flag test relaunches within the same run to see the next start.
struct Page {
  const char* image;
  const char* text;
};

// As a person reads them in the window.
const Page kPages[] = {
    {"tip1.png",
     "Welcome to Calmora pro!\nThe use of 'Calmora pro' is very straight forward. It will disable your internal "
     "speakers but keep your earphone works as normal.\nEnforce the app whenever vou are in public area and it will "
     "even mute the startup melody of your Mac!"},
    {"tip2.png",
     "To make 'Calmora pro' working properly, you have to allow its auto start and click Open when it is first being "
     "launched.\nA password is necessary too."},
    {"tip3.png",
     "As your password will be securely saved in macOS keychain, please allow app's accessing of your keychain "
     "whenever asked. You can reach the saved password via searching 'Calmora-Simple' in Keychain Access if you "
     "forgot it."},
    {"tip4.png",
     "This is the screenshot of 'Calmora pro' working under Simplified Menu Mode, users without password can not "
     "quit app and/or change settings. At anytime, key in password will enable your internal speakers and unlock the "
     "access of app's status bar menu."},
    {"tip5.png",
     "Re-launching the mute of speakers is just one click whenever you need. You can reset your password, alert from "
     "menu of Settings and get help or re-open this tip window from Support menu."},
    {"tip6.png",
     "BTW, you really need to set Calmora pro auto launching at every restart in order to make it stopping from "
     "terminating by user."},
    {"tip7.png",
     "If this Mac is for public use, please make sure don't reset the auto launching option, and allow Calmora "
     "'Allow in the Background'. If you don't, there is an alternative way of making it 'auto login', please read "
     "tip from within Support Menu."},
    {"tip8.png",
     "This tip can be easily accessed from Support menu.  Again, thank you for using quorvel's app, and any feature "
     "requests are welcome!\n\nquorvel\nAshford, Connecticut"},
};

// Prefixes of the three lines a page change emits; eventsAfter keeps any trace line that contains
// one, so all other events are ignored.
const std::vector<std::string> kPageFragments = {"main ui picCount", "main ui tipImage", "main ui tipText"};

// What the window shows for page `number` (1-based), counter first.
std::vector<std::string> pageShown(int number) {
  // number must be 1 to 8; page 3 gives the counter "3 of 8" with tip3.png and its text.
  const Page& page = kPages[number - 1];
  return {"main ui picCount text \"" + std::to_string(number) + " of 8\"",
          "main ui tipImage image " + sim::quoted(page.image), "main ui tipText text " + sim::quoted(page.text)};
}

// Turns a preset such as iTip=1 into the script line "defaults iTip 1"; the preset is expected to
// hold an '='.
std::string defaultsLine(const std::string& preset) {
  const auto eq = preset.find('=');
  return "defaults " + preset.substr(0, eq) + " " + preset.substr(eq + 1) + "\n";
}

TEST(TipsWindowStart, FirstStartValuesAndTheTipsFlagDecideWhetherTheWindowOpens) {
  // One start: the presets seeded before launch, the defaults writes expected right after it, the
  // stored value the tips check box should show, and whether the window opens.
  struct Case {
    const char* name;
    std::vector<std::string> presets;        // KEY=VALUE before the launch
    std::vector<std::string> writes;         // the controller's writes at start
    const char* tipButtonState;
    bool opens;
  };
  // The cases expect these three writes whenever firstTime is anything but 1, replacing whatever
  // was preset.
  const std::vector<std::string> firstStartWrites = {"main defaults firstTime 1", "main defaults iTip 0",
                                                     "main defaults iDock 1"};
  // Only iTip exactly 1 keeps the window shut; the check box shows the stored iTip, or 0 when the
  // key is missing.
  const Case cases[] = {
      {"fresh defaults", {}, firstStartWrites, "0", true},
      {"damaged firstTime overwrites the flags", {"firstTime=2", "iTip=1", "iDock=0"}, firstStartWrites, "0", true},
      {"firstTime 0 counts as first start", {"firstTime=0", "iTip=1"}, firstStartWrites, "0", true},
      {"no iTip", {"firstTime=1"}, {}, "0", true},
      {"iTip 0", {"firstTime=1", "iTip=0"}, {}, "0", true},
      {"iTip 2 is not 1", {"firstTime=1", "iTip=2"}, {}, "2", true},
      {"iTip 1 keeps the window shut", {"firstTime=1", "iTip=1"}, {}, "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The keychain password and iStatement are set in every case so that only the tips logic
    // varies between them.
    std::string script = "keychain password secret\ndefaults iStatement 1\n";
    for (const auto& preset : c.presets) script += defaultsLine(preset);
    script += "launch main\n";
    Scenario run(script);
    ASSERT_EQ(run.status(), 0) << run.error();

    EXPECT_EQ(eventsAfter(run, "launch main",
                          {"main defaults firstTime", "main defaults iTip", "main defaults iDock"}),
              c.writes);
    // Exactly one check box state line is expected per start.
    EXPECT_EQ(run.eventsWith("main ui tipButton state"),
              std::vector<std::string>{std::string("main ui tipButton state ") + c.tipButtonState});
    EXPECT_EQ(run.has("main ui tipWindow front"), c.opens);
    if (c.opens) {
      // Page 1 is the only page shown at start.
      EXPECT_EQ(eventsAfter(run, "launch main", kPageFragments), pageShown(1));
      // The page is in place before the window comes forward.
      EXPECT_LT(run.indexOf("main ui tipText text"), run.indexOf("main ui tipWindow front"));
    } else {
      // When the window stays shut, no page is loaded at all.
      EXPECT_TRUE(eventsAfter(run, "launch main", kPageFragments).empty());
    }
    // Read back after the run, the stored values must match the writes, not the presets.
    if (!c.writes.empty()) {
      EXPECT_EQ(mainInteger(run, "firstTime"), 1);
      EXPECT_EQ(mainInteger(run, "iTip"), 0);
      EXPECT_EQ(mainInteger(run, "iDock"), 1);
    }
  }
}

TEST(TipsWindowStart, VersionLabelNamesTheProductAndItsVersionWithBuild) {
  Scenario run(kQuietStart);
  ASSERT_EQ(run.status(), 0) << run.error();
  EXPECT_EQ(run.eventsWith("main ui versionLabel"),
            std::vector<std::string>{"main ui versionLabel text \"Calmora pro v1.4.2\""});
}

TEST(TipsWindowPaging, NextWalksTheEightPagesAndStopsAtTheLast) {
  // kFirstStart opens the window on page 1, so eight Next presses go through pages 2 to 8 and then
  // one press past the end.
  std::string script = kFirstStart;
  for (int press = 0; press < 8; ++press) script += "click tipNextButton\n";
  Scenario run(script);
  ASSERT_EQ(run.status(), 0) << run.error();

  int from = 0;
  for (int press = 1; press <= 8; ++press) {
    SCOPED_TRACE("Next press " + std::to_string(press));
    // All eight script lines are identical, so each press is found by searching from just after
    // the previous one.
    from = run.indexOf("script script \"click tipNextButton\"", from);
    ASSERT_GE(from, 0);
    // Seven presses reach page 8; the eighth shows page 8 again.
    EXPECT_EQ(eventsAfter(run, "click tipNextButton", kPageFragments, from), pageShown(std::min(press + 1, 8)));
    ++from;
  }
}

TEST(TipsWindowPaging, PreviousStopsAtTheFirstPageAndReopeningStartsOver) {
  // Previous on page 1 stays at 1, five Next presses reach page 6, the second Previous gives 5,
  // and the menu command then reopens the window.
  Scenario run(kFirstStart +
               "click tipPreviousButton\n"
               "click tipNextButton\nclick tipNextButton\nclick tipNextButton\nclick tipNextButton\n"
               "click tipNextButton\n"
               "click tipPreviousButton\n"
               "send showEasyStartTip:\n");
  ASSERT_EQ(run.status(), 0) << run.error();

  EXPECT_EQ(eventsAfter(run, "click tipPreviousButton", kPageFragments), pageShown(1));
  // Searching from the first Next click skips the first Previous line and finds the second one.
  const int back = run.indexOf("script script \"click tipPreviousButton\"", run.indexOf("click tipNextButton"));
  EXPECT_EQ(eventsAfter(run, "click tipPreviousButton", kPageFragments, back), pageShown(5));

  // Reopened from the menu on page 5: back to page 1, brought forward, and the
  // program is not activated for it.
  std::vector<std::string> reopened = pageShown(1);
  reopened.push_back("main ui tipWindow front");
  // main activate is among the fragments so that any activation would appear in the result and
  // break the equality.
  EXPECT_EQ(eventsAfter(run, "send showEasyStartTip:",
                        {"main ui picCount", "main ui tipImage", "main ui tipText", "main ui tipWindow",
                         "main activate"}),
            reopened);
}

TEST(TipsWindowFlag, ClosingTheWindowStoresTheCheckBoxForTheNextStart) {
  // iTipWrites lists every iTip write from the first step to the end of the script, the one on
  // closing included.
  struct Case {
    const char* name;
    std::string start;
    std::vector<std::string> steps;
    std::vector<std::string> iTipWrites;  // from the first step on
    std::int64_t iTip;
    bool opensAtNextStart;
  };
  // The reset case expects a 0 write from the reset and a 1 write when the window closes.
  const Case cases[] = {
      {"tick, then close", kFirstStart, {"click tipButton", "close tipWindow"},
       {"main defaults iTip 1", "main defaults iTip 1"}, 1, false},
      {"untick, then close", kQuietStart, {"send showEasyStartTip:", "click tipButton", "close tipWindow"},
       {"main defaults iTip 0", "main defaults iTip 0"}, 0, true},
      {"reset of the alerts, then open and close", kQuietStart,
       {"send resetAlerts:", "send showEasyStartTip:", "close tipWindow"},
       {"main defaults iTip 0", "main defaults iTip 1"}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = c.start;
    for (const auto& step : c.steps) script += step + "\n";
    Scenario run(script);
    ASSERT_EQ(run.status(), 0) << run.error();
    // toEnd is set so that writes from later steps, such as the one on closing, are collected too.
    EXPECT_EQ(eventsAfter(run, c.steps.front(), {"main defaults iTip"}, 0, true), c.iTipWrites);
    EXPECT_EQ(mainInteger(run, "iTip"), c.iTip);

    // The trace length before the relaunch bounds the search, so the window shown at the first
    // start does not count.
    const int relaunch = static_cast<int>(run.trace().size());
    ASSERT_EQ(run.more("kill main\nlaunch main\n"), 0) << run.error();
    EXPECT_EQ(run.indexOf("main ui tipWindow front", relaunch) >= 0, c.opensAtNextStart);
  }
}

}  // namespace
}  // namespace calmora_test::support
