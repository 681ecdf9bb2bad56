// The Support menu's commands through the simulated machine: what each one
// hands to the system, its alerts, and the Dock icon switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/support_links.h"
#include "support_scenarios.h"

namespace calmora_test::support {
namespace {

namespace links = calmora::support;

// Pins the whole support mail link, including the OS line in its body, so any change to the body
// text or its escaping fails here.
const char* const kSupportMail =
    "mailto:support%40quorvel.example"
    "?SUBJECT=Calmora%20pro%20v1.4.2%20-%20support%20request"
    "&BODY=Hi%20Quorvel,%0A%0A%0A%0A%0Amy%20OS:Version%2014.6.1%20(Build%2023G93)"
    "%0Amy%20issue:%0A%0A%0A%0A%0Amyname:%0Amycountry:";

// Differs from the support mail only in its subject and in asking for a request rather than an
// issue.
const char* const kFeatureMail =
    "mailto:support%40quorvel.example"
    "?SUBJECT=Calmora%20pro%20v1.4.2%20-%20frature%20request"
    "&BODY=Hi%20Quorvel,%0A%0A%0A%0A%0Amy%20OS:Version%2014.6.1%20(Build%2023G93)"
    "%0Amy%20request:%0A%0A%0A%0A%0Amyname:%0Amycountry:";

// All commands run one after another in a single scenario, and each case's expected list is
// compared with the open-url events after that command.
TEST(SupportLinks, EachCommandHandsItsOwnLinkToTheSystem) {
  struct Case {
    const char* command;
    std::vector<std::string> opened;
  };
  // Tags 67 and -1 are out of range and open nothing; an unlisted title or no represented object
  // opens the maker search; the fifth and last promo titles open the links at indexes 4 and 11.
  const Case cases[] = {
      {"send rateMe:", {openUrl(links::productStoreLink())}},
      {"send moreBYquorvel:", {openUrl(links::makerSearchLink())}},
      {"send sendEmailtoMe:", {openUrl(kSupportMail)}},
      {"send quorvel: tag=0", {openUrl(links::tagLinks()[0])}},
      {"send quorvel: tag=2", {openUrl(links::tagLinks()[2])}},
      {"send quorvel: tag=66", {openUrl(links::tagLinks()[66])}},
      {"send quorvel: tag=67", {}},
      {"send quorvel: tag=-1", {}},
      {"send excuteMyPromo: object=Paperkite", {openUrl(links::promoLinks()[4])}},
      {"send excuteMyPromo: object=Foxglint", {openUrl(links::promoLinks()[11])}},
      {"send excuteMyPromo: object=Unlisted", {openUrl(links::makerSearchLink())}},
      {"send excuteMyPromo:", {openUrl(links::makerSearchLink())}},
  };
  std::string script = kQuietStart;
  for (const Case& c : cases) script += std::string(c.command) + "\n";
  Scenario run(script);
  ASSERT_EQ(run.status(), 0) << run.error();
  for (const Case& c : cases) {
    EXPECT_EQ(eventsAfter(run, c.command, {"open-url"}), c.opened) << c.command;
  }
}

TEST(FeatureRequest, ActsOnTheButtonPressed) {
  struct Case {
    const char* button;
    std::vector<std::string> opened;
    std::vector<double> delays;  // of each link after the answer
  };
  // Feature request opens the store at once and the mail 0.2 seconds later; cancel opens nothing.
  const Case cases[] = {
      {"feature request", {openUrl(links::productStoreLink()), openUrl(kFeatureMail)}, {0.0, 0.2}},
      {"more by quorvel", {openUrl(links::makerSearchLink())}, {0.0}},
      {"cancel", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::string answer = std::string("answer \"") + c.button + "\"";
    // Each button gets a fresh scenario, so events from one answer never count toward another.
    Scenario run(kQuietStart + "send featureRequest:\n" + answer + "\nwait 1\n");
    ASSERT_EQ(run.status(), 0) << run.error();

    EXPECT_EQ(eventsAfter(run, "send featureRequest:", {"main alert"}),
              std::vector<std::string>{
                  "main alert \"Need more functions? or have some ideas?\" \"Plese visit app's home page and leave "
                  "your request there. You may also drop us an email or check out all our apps up to now.\" "
                  "\"feature request\" \"more by quorvel\" \"cancel\""});
    EXPECT_EQ(eventsAfter(run, answer, {"open-url"}), c.opened);

    // Exactly one answer event must appear, and each opened link's time is measured from it.
    const auto answered = linesAfter(run, answer, {"main answer"});
    const auto opened = linesAfter(run, answer, {"open-url"});
    ASSERT_EQ(answered.size(), 1u);
    ASSERT_EQ(opened.size(), c.delays.size());
    // The 1e-9 tolerance absorbs rounding in the subtracted times.
    for (std::size_t i = 0; i < opened.size(); ++i)
      EXPECT_NEAR(timeOf(opened[i]) - timeOf(answered[0]), c.delays[i], 1e-9) << opened[i];
  }
}

TEST(AutostartTips, ClosesTheOpenMenuAndExplainsLoginItems) {
  // The full menu is open when the command arrives; the expected events show it closing before the
  // alert.
  Scenario run(kOpenFullMenu + "send tipsForAutostart:\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  ASSERT_TRUE(run.has("main menu-open realMenu")) << run.dump();

  EXPECT_EQ(
      eventsAfter(run, "send tipsForAutostart:", {"main menu-close", "main alert"}),
      (std::vector<std::string>{
          "main menu-close realMenu",
          "main alert \"Tips for 'Auto open at login'\" \"To save the reserved resource of your macOS under sandbox, "
          "we've stopped using hidden helper agent on loading 'Auto open at login (Auto start)' function from version "
          "1.4.2. You can simply make any Mac app auto open at login in two ways:\\n\\nMethod A:\\nplease goto your "
          "\\n->System Preferences \\n-> Users & Groups \\n-> unlock change from left corner\\n-> select your user "
          "name from left column\\n-> select Login Items tab from right colum\\n-> click + button to locate and add "
          "'Calmora pro'\\n-> lock change from left corner\\n\\nFor mocOS 13 and above:\\n1. Start System "
          "Settings\\n2. Search 'Login' then click 'Open at Login'\\n3. Click + button to locate and add 'Calmora "
          "pro'\\n\\nMethod B:\\nfrom dock icon of any app\\n->right click icon then clicking Options\\n->select Open "
          "at Login\\n\" \"Got it\""}));

  // The run ended with the alert on screen.
  auto& alerts = mainApp(run).runningAlerts();
  // With no answer given yet, exactly one alert is running, carrying the tipView accessory and a
  // transparent title bar.
  ASSERT_EQ(alerts.size(), 1u);
  ASSERT_NE(alerts.back()->accessory(), nullptr);
  EXPECT_EQ(alerts.back()->accessory()->name(), "tipView");
  EXPECT_TRUE(alerts.back()->titlebarTransparent());

  ASSERT_EQ(run.more("answer \"Got it\"\nwait 1\n"), 0) << run.error();
  // Answering the only button opens nothing and raises no further alert.
  EXPECT_TRUE(eventsAfter(run, "answer \"Got it\"", {"open-url", "main alert"}).empty());
}

// Each of the three promotion submenus must hold the promo titles in table order.
TEST(PromotionSubmenus, ListTheTwelveAppsInEachOfTheThreeMenus) {
  Scenario run(kQuietStart);
  ASSERT_EQ(run.status(), 0) << run.error();
  struct Case {
    const char* item;
    bool icons;
  };
  for (const Case c : {Case{"quorvelSubmenuS", true}, Case{"quorvelSubmenuD", false}, Case{"quorvelSubmenuM", true}}) {
    SCOPED_TRACE(c.item);
    auto* holder = mainObject<platform::MenuItem>(run, c.item);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->submenu(), nullptr);
    const auto items = holder->submenu()->items();
    ASSERT_EQ(items.size(), links::promoTitles().size());
    // Every item carries its title as represented object and sends excuteMyPromo: to the
    // quorvelpanel object; submenus S and M show an image named after the title, D shows none.
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string& title = links::promoTitles()[i];
      auto* item = dynamic_cast<sim::SimMenuItem*>(items[i].get());
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->title(), title);
      EXPECT_EQ(item->representedObject(), title);
      EXPECT_EQ(item->actionTarget().selector, "excuteMyPromo:");
      ASSERT_NE(item->actionTarget().target, nullptr);
      EXPECT_EQ(item->actionTarget().target->name(), "quorvelpanel");
      EXPECT_EQ(item->imageName(), c.icons ? std::optional<std::string>(title) : std::nullopt);
    }
  }
}

// The check box is set directly to each state before the action is sent, so both orders of effects
// are checked without menu clicks.
TEST(DockIconSwitch, SetsThePolicyClosesTheOpenMenuActivatesAndStoresTheState) {
  struct Case {
    const char* name;
    bool ticked;
    std::vector<std::string> effects;
  };
  const Case cases[] = {
      // Hidden icon: the menu closes at once, before the queued activation.
      {"untick", false, {"main policy 1", "main menu-close realMenu", "main defaults iDock 0", "main activate"}},
      // Shown icon: the menu closes only in the queued work, after the write.
      {"tick", true, {"main policy 0", "main defaults iDock 1", "main menu-close realMenu", "main activate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each state starts from a fresh scenario with the full menu open.
    Scenario run(kOpenFullMenu);
    ASSERT_EQ(run.status(), 0) << run.error();
    auto* dockButton = mainObject<sim::SimButton>(run, "dockButton");
    ASSERT_NE(dockButton, nullptr);
    // Set the check box as the user's click would, then let it send its action.
    if ((dockButton->state() == 1) != c.ticked) dockButton->userToggle();

    ASSERT_EQ(run.more("send dockIconSwitching:\nwait 0.05\n"), 0) << run.error();
    // Confirms the menu was open when the switch acted, so the closing seen afterwards comes from
    // the switch.
    ASSERT_TRUE(run.has("main menu-open realMenu")) << run.dump();
    EXPECT_EQ(eventsAfter(run, "send dockIconSwitching:",
                          {"main policy", "main menu-", "main defaults iDock", "main activate"}),
              c.effects);
    // Policy and activate are the first and last effects; taking just these two measures how far
    // the queued work lags the direct one.
    const auto effects = linesAfter(run, "send dockIconSwitching:", {"main policy", "main activate"});
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(timeOf(effects[0]), timeOf(effects[1]));  // the queued work runs in the same instant
    // The stored iDock mirrors the box: 1 when ticked, 0 when not.
    EXPECT_EQ(mainInteger(run, "iDock"), c.ticked ? 1 : 0);
  }
}

}  // namespace
}  // namespace calmora_test::support

namespace calmora_test::support {
namespace {

// The way a person reaches the switch: unlock, open the full menu, tick the
// box in the Support submenu (the menu closes), later open it and untick it.
TEST(DockIconSwitch, ClickedInTheSupportSubmenuOfTheFullMenu) {
  // The script waits for start, opens the locked menu by hovering, unlocks with the password, then
  // hovers again to open the full menu and clicks the switch.
  Scenario run(kQuietStart + "wait 2.5\n"
               "hover on\nwait 0.1\nhover off\ntype passP secret\nclick enterB\nwait 1\n"
               "hover on\nwait 0.1\nhover off\nclick dockButton\nwait 0.1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // Everything after the click's script line must be exactly the tick effects, in the same order
  // the direct send gives.
  const int click = run.indexOf("script \"click dockButton\"");
  ASSERT_GE(click, 0) << run.dump();
  const auto events = run.events();
  const std::vector<std::string> after(events.begin() + click + 1, events.end());
  EXPECT_EQ(after, (std::vector<std::string>{"main policy 0", "main defaults iDock 1", "main menu-close realMenu",
                                             "main activate"}))
      << run.dump();

  ASSERT_EQ(run.more("hover on\nwait 0.1\nhover off\nclick dockButton\nwait 0.1\n"), 0) << run.error();
  // Searching from just past the first click finds the second one, so the untick effects are read
  // after it.
  const int untick = run.indexOf("script \"click dockButton\"", click + 1);
  ASSERT_GE(untick, 0) << run.dump();
  const auto later = run.events();
  const std::vector<std::string> afterUntick(later.begin() + untick + 1, later.end());
  // Unticking closes the menu before the write, matching the untick case of the direct send.
  EXPECT_EQ(afterUntick, (std::vector<std::string>{"main policy 1", "main menu-close realMenu", "main defaults iDock 0",
                                                   "main activate"}))
      << run.dump();
}

}  // namespace
}  // namespace calmora_test::support
