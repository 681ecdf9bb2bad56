// The program's own description on real widgets, objects placed where a
// person finds them, images by name, actions only from a person's click.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWidgetAction>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "desktop/ui/menus.h"
#include "desktop/ui/views.h"
#include "desktop/ui/windows.h"
#include "shell/AppDelegate.h"
#include "ui_fixture.h"

namespace {

using uitest::InterfaceFixture;
using uitest::widgetOf;

// Reads the whole file into one string; a file that cannot be opened yields empty text here rather
// than an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks up the object by name and reaches its Qt menu; a missing name throws std::out_of_range
// from at(), and an object that is not a DesktopMenu throws std::bad_cast, so a wrong name fails
// loudly instead of yielding null.
QMenu* qmenuOf(const platform::LoadedInterface& loaded, const std::string& name) {
  return dynamic_cast<desktop::ui::DesktopMenu&>(*loaded.objects.at(name)).menu();
}

TEST(DesktopInterfaceObjects, TheMainDescriptionBuildsOnWidgets) {
  InterfaceFixture fixture;
  // Loads the shipped main description with the application's own controller classes rather than
  // the Recorder.
  const auto loaded = fixture.load(readFile(std::string(CALMORA_RESOURCES_DIR) + "/main/MainMenu.json"),
                                   calmora::controllerClasses());

  // The locked menu holds the password field and the button as widgets, so
  // they work under any tray.
  QMenu* locked = qmenuOf(loaded, "sMenu");
  // findChild searches all descendants by object name, so these still pass if the widgets sit
  // inside containers within the menu.
  auto* passP = locked->findChild<QLineEdit*>("passP");
  auto* enterB = locked->findChild<QPushButton*>("enterB");
  ASSERT_NE(passP, nullptr);
  ASSERT_NE(enterB, nullptr);
  EXPECT_EQ(passP->placeholderText().toStdString(), "Password");
  EXPECT_EQ(enterB->text().toStdString(), "Unlock");
  int widgetEntries = 0;
  // Counts the menu entries that are QWidgetAction; the password field and the button must be the
  // only two, and a plain text action in place of either would lower the count.
  for (QAction* action : locked->actions()) widgetEntries += qobject_cast<QWidgetAction*>(action) != nullptr ? 1 : 0;
  EXPECT_EQ(widgetEntries, 2);

  // The full menu: items, a check box entry, a submenu.
  QMenu* full = qmenuOf(loaded, "realMenu");
  auto* simpleB = full->findChild<QAction*>("simpleB");
  ASSERT_NE(simpleB, nullptr);
  EXPECT_TRUE(simpleB->isCheckable());
  // The entry named hiden4 carries a submenu; comparing pointers checks that it is the very QMenu
  // of the supportMenu object, not a second menu built for the entry.
  auto* support = full->findChild<QAction*>("hiden4");
  ASSERT_NE(support, nullptr);
  EXPECT_EQ(support->menu(), qmenuOf(loaded, "supportMenu"));

  // Windows hold their views; the attention label starts hidden.
  QWidget* panel = widgetOf(loaded.objects.at("p6Panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isWindow());
  EXPECT_EQ(panel->windowTitle().toStdString(), "Quit Calmora pro");
  EXPECT_NE(panel->findChild<QLineEdit*>("p6"), nullptr);
  // Exactly two push buttons, counted across all of the panel's descendants.
  EXPECT_EQ(panel->findChildren<QPushButton*>().size(), 2);
  QWidget* pass1View = widgetOf(loaded.objects.at("pass1View"));
  EXPECT_NE(pass1View->findChild<QLineEdit*>("newP2"), nullptr);
  EXPECT_TRUE(widgetOf(loaded.objects.at("attention"))->isHidden());
  EXPECT_NE(widgetOf(loaded.objects.at("tipWindow"))->findChild<QCheckBox*>("tipButton"), nullptr);

  // Every password field masks what is typed; nothing else does.
  for (const auto& [name, object] : loaded.objects) {
    auto* field = dynamic_cast<desktop::ui::DesktopTextField*>(object.get());
    if (field == nullptr || !field->isEditable()) continue;
    // These five names are the description's password fields; every other editable field must echo
    // normally, and streaming name reports which field failed.
    const bool password = name == "passP" || name == "p6" || name == "fakeP" || name == "newP1" || name == "newP2";
    EXPECT_EQ(field->lineEdit()->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal) << name;
  }
}

TEST(DesktopInterfaceObjects, ObjectsStandOnlyWhereAPersonCouldReachThem) {
  struct Case {
    const char* what;
    const char* objects;
  };
  // Each case places an object where the description forbids it; what names the case in the
  // failure message.
  const Case cases[] = {
      {"a menu item at the top level", R"([{"name": "i", "class": "MenuItem", "title": "x"}])"},
      {"a menu item in a view", R"([{"name": "v", "class": "View"}, {"name": "i", "class": "MenuItem", "parent": "v"}])"},
      {"a menu in a menu", R"([{"name": "m", "class": "Menu"}, {"name": "n", "class": "Menu", "parent": "m"}])"},
      {"a window in a view", R"([{"name": "v", "class": "View"}, {"name": "w", "class": "Window", "parent": "v"}])"},
      {"a field in a menu item",
       R"([{"name": "m", "class": "Menu"}, {"name": "i", "class": "MenuItem", "parent": "m"},
           {"name": "f", "class": "TextField", "parent": "i"}])"},
      {"a field in a button", R"([{"name": "b", "class": "Button"}, {"name": "f", "class": "TextField", "parent": "b"}])"},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case, so each load starts with its own interface and recorder.
    InterfaceFixture fixture;
    EXPECT_THROW(fixture.loadWithRecorder(c.objects), platform::InterfaceError) << c.what;
  }
}

TEST(DesktopInterfaceObjects, ImagesAreFoundByNameOnly) {
  InterfaceFixture fixture;
  auto& ui = fixture.interface();
  // Lookup takes a bare name, and a name with its file extension also resolves; an unknown name or
  // one with a relative path yields null.
  ASSERT_NE(ui.imageNamed("d01"), nullptr);
  EXPECT_EQ(ui.imageNamed("d01")->imageName(), "d01");
  EXPECT_NE(ui.imageNamed("spkb.png"), nullptr);
  EXPECT_EQ(ui.imageNamed("no-such-image"), nullptr);
  EXPECT_EQ(ui.imageNamed("../images/d01"), nullptr);
  EXPECT_EQ(ui.imageNamed(""), nullptr);
}

TEST(DesktopInterfaceObjects, OnlyAPersonsClickSendsTheAction) {
  InterfaceFixture fixture;
  auto loaded = fixture.loadWithRecorder(R"([
    {"name": "w", "class": "Window", "title": "W"},
    {"name": "box", "class": "CheckBox", "parent": "w", "title": "Box", "action": "R.toggle:"},
    {"name": "push", "class": "Button", "parent": "w", "title": "Push", "action": "R.ok:"}])");
  auto box = std::dynamic_pointer_cast<platform::Button>(loaded.objects.at("box"));
  auto push = std::dynamic_pointer_cast<platform::Button>(loaded.objects.at("push"));
  // Setting the state from code must send nothing, for the check box and the push button alike.
  box->setState(1);
  push->setState(1);
  // Lets any queued delivery run, so an empty record afterwards means nothing was sent, not that
  // it is still pending.
  QApplication::processEvents();
  EXPECT_TRUE(fixture.recorder->received.empty());
  EXPECT_EQ(box->state(), 1);
  EXPECT_EQ(push->state(), 1);  // a push button keeps the state it is given

  // The window is shown first so the synthetic clicks reach its widgets.
  std::dynamic_pointer_cast<platform::Window>(loaded.objects.at("w"))->makeKeyAndOrderFront(nullptr);
  QWidget* boxWidget = widgetOf(loaded.objects.at("box"));
  // On the box itself, at the left: the rest of the row is not the check box's.
  QTest::mouseClick(boxWidget, Qt::LeftButton, {}, QPoint(8, boxWidget->height() / 2));
  // The push button is clicked at its centre, the QTest default.
  QTest::mouseClick(static_cast<QPushButton*>(widgetOf(loaded.objects.at("push"))), Qt::LeftButton);
  // Sent from the event loop, as a click is, not inside the widget's signal.
  EXPECT_TRUE(fixture.recorder->received.empty());
  // Both actions arrive only once the event loop turns; waitUntil gives them its default deadline.
  ASSERT_TRUE(uitest::waitUntil([&] { return fixture.recorder->received.size() == 2; }));
  // The order follows the clicks, box then button, each stored as "selector sender".
  EXPECT_EQ(fixture.recorder->received[0], "toggle: box");
  EXPECT_EQ(fixture.recorder->received[1], "ok: push");
  // The box was set to 1 from code, so the click toggled it back to 0.
  EXPECT_EQ(box->state(), 0);
}

}  // namespace
