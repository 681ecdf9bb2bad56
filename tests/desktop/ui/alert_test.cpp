// Alerts as desktop dialogs: the codes of their buttons, the keyboard as in
// every desktop dialog, the accessory view lent and given back.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "ui_fixture.h"

namespace {

using uitest::InterfaceFixture;
using uitest::widgetOf;

// The dialog that runModal is currently running, or null if there is none.
QDialog* runningDialog() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

// Null when no button has that title.
QPushButton* buttonTitled(QDialog* dialog, const char* title) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == QString::fromUtf8(title)) return button;
  return nullptr;
}

// Runs the alert while `act` works on its dialog from inside the modal loop.
std::int64_t runWith(platform::Alert& alert, std::function<void(QDialog*)> act) {
  // Queued to run once the modal loop is going, because runModal does not return until the dialog
  // is answered; it waits for the dialog to appear before acting on it.
  uitest::soon([act] {
    ASSERT_TRUE(uitest::waitUntil([] { return runningDialog() != nullptr; }));
    act(runningDialog());
  });
  return alert.runModal();
}

void keyToFocus(QDialog* dialog, Qt::Key key) {
  // Keys go where a person's typing would: to the focused widget, or to the dialog itself when
  // nothing has focus.
  QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
  QTest::keyClick(target, key);
}

TEST(DesktopAlerts, EachWayOfAnsweringGivesItsButtonsCode) {
  struct Case {
    std::vector<const char*> buttons;
    const char* how;
    std::function<void(QDialog*)> act;
    std::int64_t expected;
  };
  auto click = [](const char* title) { return [title](QDialog* d) { buttonTitled(d, title)->click(); }; };
  auto key = [](Qt::Key k) { return [k](QDialog* d) { keyToFocus(d, k); }; };
  // Codes are 1000 plus the button's place in the order added, so the third button gives 1002.
  // Escape picks the button titled Cancel, whatever the case of its letters and wherever it
  // stands, and picks the first button when there is none. Closing the window gave Cancel's code,
  // and an alert with no buttons gets one titled OK.
  const std::vector<Case> cases = {
      {{"Ok", "Cancel"}, "first button", click("Ok"), 1000},
      {{"Ok", "Cancel"}, "second button", click("Cancel"), 1001},
      {{"Ok", "Cancel"}, "Return", key(Qt::Key_Return), 1000},
      {{"Ok", "Cancel"}, "Escape", key(Qt::Key_Escape), 1001},
      {{"Ok", "Cancel"}, "window closed", [](QDialog* d) { d->close(); }, 1001},
      {{"Cancel", "Ok"}, "Escape finds Cancel first", key(Qt::Key_Escape), 1000},
      {{"feature request", "more by quorvel", "cancel"}, "third button", click("cancel"), 1002},
      {{"feature request", "more by quorvel", "cancel"}, "Escape", key(Qt::Key_Escape), 1002},
      {{"feature request", "more by quorvel", "cancel"}, "second button", click("more by quorvel"), 1001},
      {{"Got it"}, "Escape with no Cancel", key(Qt::Key_Escape), 1000},
      {{}, "no buttons: one OK", click("OK"), 1000},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case keeps one case's alert from affecting the next.
    InterfaceFixture fixture;
    auto alert = fixture.interface().makeAlert();
    alert->setMessageText("Message");
    alert->setInformativeText("Informative");
    for (const char* title : c.buttons) alert->addButtonWithTitle(title);
    EXPECT_EQ(runWith(*alert, c.act), c.expected) << c.how;
  }
}

TEST(DesktopAlerts, TheFirstFieldTypesTabMovesOnReturnAnswersAndTheViewComesBack) {
  InterfaceFixture fixture;
  auto loaded = fixture.loadWithRecorder(R"([
    {"name": "pass1View", "class": "View"},
    {"name": "newP1", "class": "TextField", "parent": "pass1View", "placeholder": "New password"},
    {"name": "newP2", "class": "TextField", "parent": "pass1View", "placeholder": "Repeat"}])");
  auto view = std::dynamic_pointer_cast<platform::View>(loaded.objects.at("pass1View"));
  auto newP1 = std::dynamic_pointer_cast<platform::TextField>(loaded.objects.at("newP1"));
  auto newP2 = std::dynamic_pointer_cast<platform::TextField>(loaded.objects.at("newP2"));

  auto alert = fixture.interface().makeAlert();
  alert->setMessageText("Password Setting");
  alert->addButtonWithTitle("Continue");
  alert->addButtonWithTitle("Cancel");
  // The view is lent to the dialog only while the alert runs.
  alert->setAccessoryView(view);
  QString focusAtStart;
  const auto code = runWith(*alert, [&](QDialog* dialog) {
    // Records which widget had focus when the dialog opened, before any key moves it.
    focusAtStart = dialog->focusWidget() != nullptr ? dialog->focusWidget()->objectName() : QString();
    QTest::keyClicks(dialog->focusWidget(), "s3cret");
    keyToFocus(dialog, Qt::Key_Tab);
    QTest::keyClicks(dialog->focusWidget(), "s3cret!");
    keyToFocus(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(focusAtStart.toStdString(), "newP1");
  EXPECT_EQ(code, 1000);
  EXPECT_EQ(newP1->stringValue(), "s3cret");
  EXPECT_EQ(newP2->stringValue(), "s3cret!");
  // The view outlives the dialog and serves the next alert, where the program
  // may ask for another first field.
  ASSERT_NE(widgetOf(view), nullptr);
  // With no parent left, the view is no longer held by the finished dialog.
  EXPECT_EQ(widgetOf(view)->parent(), nullptr);
  // Chooses the field that gets focus the next time the alert runs.
  EXPECT_TRUE(alert->makeFirstResponder(newP2.get()));
  const auto again = runWith(*alert, [&](QDialog* dialog) {
    focusAtStart = dialog->focusWidget() != nullptr ? dialog->focusWidget()->objectName() : QString();
    keyToFocus(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(focusAtStart.toStdString(), "newP2");
  EXPECT_EQ(again, 1001);
  // The typing and keys reached no action of the described objects.
  EXPECT_EQ(fixture.recorder->received.size(), 0U);
}

TEST(DesktopAlerts, ACheckBoxAccessoryTakesTheFocusAndSpaceTicksIt) {
  InterfaceFixture fixture;
  auto loaded = fixture.loadWithRecorder(R"([
    {"name": "agreeView", "class": "View"},
    {"name": "agreeB", "class": "CheckBox", "parent": "agreeView", "title": "Open at login"}])");
  auto alert = fixture.interface().makeAlert();
  alert->setMessageText("Open at Login");
  alert->addButtonWithTitle("Ok");
  alert->setAccessoryView(std::dynamic_pointer_cast<platform::View>(loaded.objects.at("agreeView")));
  const auto code = runWith(*alert, [](QDialog* dialog) {
    // Space goes to the checkbox because it has focus; Return then answers with the first button.
    keyToFocus(dialog, Qt::Key_Space);
    keyToFocus(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(code, 1000);
  EXPECT_EQ(std::dynamic_pointer_cast<platform::Button>(loaded.objects.at("agreeB"))->state(), 1);
}

}  // namespace
