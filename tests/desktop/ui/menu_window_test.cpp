// The status item's own popup menus with the description's views, and windows
// and panels answering to the keyboard and to a person's close.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "desktop/core/run_loop_modes.h"
#include "desktop/ui/menus.h"
#include "desktop/ui/windows.h"
#include "ui_fixture.h"

namespace {

using uitest::InterfaceFixture;
using uitest::waitUntil;
using uitest::widgetOf;

// One menu holding a field, a button and a checkbox that have actions, plus an item with an action
// and one without; actions aimed at R reach the fixture's recorder.
const char* const kLockedMenu = R"([
  {"name": "m", "class": "Menu"},
  {"name": "f", "class": "TextField", "parent": "m", "placeholder": "Password"},
  {"name": "b", "class": "Button", "parent": "m", "title": "Unlock", "action": "R.unlock:"},
  {"name": "i", "class": "MenuItem", "parent": "m", "title": "Item", "action": "R.item:"},
  {"name": "n", "class": "MenuItem", "parent": "m", "title": "Says something"},
  {"name": "c", "class": "CheckBox", "parent": "m", "title": "Simplified", "action": "R.toggle:"}])";

// Members start in order: the fixture, the loaded description, a status item, and the Qt menu
// behind the described one. The constructor then attaches the menu and clicks the item's button to
// open it.
struct OpenMenu {
  InterfaceFixture fixture;
  platform::LoadedInterface loaded = fixture.loadWithRecorder(kLockedMenu);
  std::shared_ptr<platform::StatusItem> item = fixture.interface().statusBar().statusItemWithLength(20);
  QMenu* menu = dynamic_cast<desktop::ui::DesktopMenu&>(*loaded.objects.at("m")).menu();

  OpenMenu() {
    item->setMenu(std::dynamic_pointer_cast<platform::Menu>(loaded.objects.at("m")));
    item->button()->performClick(nullptr);
  }
  // The field's widget is a QLineEdit, so keys can go straight to it.
  QLineEdit* field() { return static_cast<QLineEdit*>(widgetOf(loaded.objects.at("f"))); }
};

TEST(DesktopMenus, TheLockedMenuTakesThePasswordAndReturnPressesItsButton) {
  OpenMenu open;
  ASSERT_TRUE(waitUntil([&] { return open.menu->isVisible(); }));
  // The status item's button shows state 1 while its menu is open.
  EXPECT_EQ(open.item->button()->state(), 1);
  // The field has the keys as soon as the menu opens.
  EXPECT_EQ(open.menu->focusWidget(), open.field());
  QTest::keyClicks(open.field(), "pass word");
  QTest::keyClick(open.field(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !open.fixture.recorder->received.empty(); }));
  // Return in the field presses the menu's button; the recorder notes each action as its name
  // followed by the sender's name.
  EXPECT_EQ(open.fixture.recorder->received.front(), "unlock: b");
  // The button does not close the menu: the program reads the field first.
  EXPECT_TRUE(open.menu->isVisible());
  EXPECT_EQ(std::dynamic_pointer_cast<platform::TextField>(open.loaded.objects.at("f"))->stringValue(), "pass word");
  // An item that sends nothing is shown greyed.
  EXPECT_FALSE(open.menu->findChild<QAction*>("n")->isEnabled());
  EXPECT_TRUE(open.menu->findChild<QAction*>("i")->isEnabled());

  // Closing the menu releases the button and leaves event tracking.
  std::dynamic_pointer_cast<platform::Menu>(open.loaded.objects.at("m"))->cancelTracking();
  EXPECT_FALSE(open.menu->isVisible());
  EXPECT_EQ(open.item->button()->state(), 0);
  EXPECT_EQ(desktop::currentRunLoopMode(), platform::kDefaultRunLoopMode);
}

TEST(DesktopMenus, TheDelegateHearsOfEveryCloseOnceTheCloseIsOver) {
  OpenMenu open;
  auto menu = std::dynamic_pointer_cast<platform::Menu>(open.loaded.objects.at("m"));
  menu->setDelegate(open.fixture.recorder.get());
  auto& closed = open.fixture.recorder->closedMenus;
  ASSERT_TRUE(waitUntil([&] { return open.menu->isVisible(); }));

  menu->cancelTracking();  // the program's own close
  // The delegate is told after the close has run its course, not inside the call that started it.
  EXPECT_TRUE(closed.empty());
  ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
  open.item->button()->performClick(nullptr);
  ASSERT_TRUE(waitUntil([&] { return open.menu->isVisible(); }));
  // A close by Escape is reported too, with the menu's name.
  QTest::keyClick(open.menu, Qt::Key_Escape);  // a person's Escape
  ASSERT_TRUE(waitUntil([&] { return closed.size() == 2; }));
  EXPECT_EQ(closed[1], "m");
  EXPECT_EQ(open.item->button()->state(), 0);
}

TEST(DesktopMenus, AnItemClosesTheMenuThenSendsItsAction) {
  OpenMenu open;
  ASSERT_TRUE(waitUntil([&] { return open.menu->isVisible(); }));
  // Triggering the checkbox's action and then hiding the menu acts as a person's click on the
  // checkbox.
  open.menu->findChild<QAction*>("c")->trigger();
  open.menu->hide();
  ASSERT_TRUE(waitUntil([&] { return !open.fixture.recorder->received.empty(); }));
  // The action arrives only after the menu has closed.
  EXPECT_EQ(open.fixture.recorder->received.front(), "toggle: c");
  EXPECT_EQ(std::dynamic_pointer_cast<platform::Button>(open.loaded.objects.at("c"))->state(), 1);
  EXPECT_EQ(open.item->button()->state(), 0);
}

TEST(DesktopMenus, AnAlertClosesTheMenuAndTheStatusItemRestsWhileItRuns) {
  OpenMenu open;
  ASSERT_TRUE(waitUntil([&] { return open.menu->isVisible(); }));
  // While the menu is open, the run loop is in event-tracking mode.
  EXPECT_EQ(desktop::currentRunLoopMode(), platform::kEventTrackingRunLoopMode);
  auto alert = open.fixture.interface().makeAlert();
  alert->addButtonWithTitle("Ok");
  // Starts true and zero, so if the queued check never runs, the expectations below fail.
  bool menuShownDuringAlert = true;
  platform::ModeSet modeDuringAlert = 0;
  uitest::soon([&] {
    ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    modeDuringAlert = desktop::currentRunLoopMode();
    menuShownDuringAlert = open.menu->isVisible();
    // A click on the status item while the alert runs must not bring the menu back.
    open.item->button()->performClick(nullptr);  // a click on the icon
    menuShownDuringAlert = menuShownDuringAlert || open.menu->isVisible();
    // Answers the alert with the first button's code.
    qobject_cast<QDialog*>(QApplication::activeModalWidget())->done(1000);
  });
  EXPECT_EQ(alert->runModal(), 1000);
  EXPECT_FALSE(menuShownDuringAlert);
  // Tracking ended with the menu; the alert ran in the modal mode, and nothing is left pushed.
  EXPECT_EQ(modeDuringAlert, platform::kModalPanelRunLoopMode);
  EXPECT_EQ(desktop::currentRunLoopMode(), platform::kDefaultRunLoopMode);
  open.item->button()->performClick(nullptr);
  EXPECT_TRUE(waitUntil([&] { return open.menu->isVisible(); }));
}

TEST(DesktopWindows, APanelAnswersReturnEscapeAndAPersonsClose) {
  InterfaceFixture fixture;
  auto loaded = fixture.loadWithRecorder(R"([
    {"name": "p6Panel", "class": "Panel", "title": "Quit", "delegate": "R"},
    {"name": "p6", "class": "TextField", "parent": "p6Panel"},
    {"name": "okB", "class": "Button", "parent": "p6Panel", "title": "Ok", "action": "R.ok:"},
    {"name": "cancelB", "class": "Button", "parent": "p6Panel", "title": "Cancel", "action": "R.cancel:"}])");
  auto panel = std::dynamic_pointer_cast<platform::Panel>(loaded.objects.at("p6Panel"));
  auto field = std::dynamic_pointer_cast<platform::TextField>(loaded.objects.at("p6"));
  QWidget* window = widgetOf(loaded.objects.at("p6Panel"));
  auto& received = fixture.recorder->received;

  // A level this high puts the panel above other windows, which shows as the stays-on-top hint.
  panel->setLevel(120);
  panel->makeKeyAndOrderFront(nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(panel->makeFirstResponder(field.get()));
  EXPECT_EQ(window->focusWidget(), widgetOf(loaded.objects.at("p6")));

  // Return in the field presses the Ok button, and Escape presses the Cancel button, each sending
  // its own action.
  QTest::keyClick(widgetOf(loaded.objects.at("p6")), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0], "ok: okB");
  QTest::keyClick(widgetOf(loaded.objects.at("p6")), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[1], "cancel: cancelB");

  EXPECT_TRUE(fixture.recorder->closedWindows.empty());
  panel->orderOut(nullptr);  // the program's own hiding tells no delegate
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(fixture.recorder->closedWindows.empty());
  panel->makeKeyAndOrderFront(nullptr);
  // Only a close made on the window itself tells the delegate, once, with the panel's name.
  window->close();  // a person's close
  EXPECT_FALSE(panel->isVisible());
  ASSERT_EQ(fixture.recorder->closedWindows.size(), 1U);
  EXPECT_EQ(fixture.recorder->closedWindows[0], "p6Panel");
}

}  // namespace
