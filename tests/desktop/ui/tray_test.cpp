// The status item in a real tray (Xvfb + trayer, from the project's session
// script): the icon's geometry serves the hover, a person's click (xdotool)
// opens our own menu, and the keys a person types land in its password field.
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include "desktop/ui/menus.h"
#include "ui_fixture.h"

namespace {

using uitest::InterfaceFixture;
using uitest::waitUntil;

void xdotool(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("xdotool"), arguments);
  ASSERT_TRUE(process.waitForFinished(5000)) << "xdotool did not finish";
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Where the icon's left edge is on the screen, as the hover sees it.
double iconLeft(platform::StatusItem& item) {
  return QCursor::pos().x() - item.button()->mouseLocationOutsideOfEventStream().x;
}

TEST(DesktopTray, APersonClicksTheTrayIconAndTypesIntoTheLockedMenu) {
  ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "run inside scripts/desktop-session.sh (it starts a tray)";
  InterfaceFixture fixture;
  auto loaded = fixture.loadWithRecorder(R"([{"name": "m", "class": "Menu"},
    {"name": "f", "class": "TextField", "parent": "m", "placeholder": "Password"},
    {"name": "b", "class": "Button", "parent": "m", "title": "Unlock", "action": "R.unlock:"}])");
  auto item = fixture.interface().statusBar().statusItemWithLength(20);
  item->setMenu(std::dynamic_pointer_cast<platform::Menu>(loaded.objects.at("m")));
  item->button()->setImage(fixture.interface().imageNamed("d01"));
  EXPECT_TRUE(fixture.logLines.empty()) << fixture.logLines.front();

  // The tray tells where the icon is once it has embedded it (trayer sits at the top right).
  ASSERT_TRUE(waitUntil([&] { return item->button()->frame().width > 0 && iconLeft(*item) > 640; }, 5000));
  const platform::Rect frame = item->button()->frame();
  QMenu* menu = dynamic_cast<desktop::ui::DesktopMenu&>(*loaded.objects.at("m")).menu();

  // A person points at the icon: the hover's test sees the pointer inside.
  const platform::Point origin = [&] {
    const platform::Point inside = item->button()->mouseLocationOutsideOfEventStream();
    const QPoint pointer = QCursor::pos();
    return platform::Point{pointer.x() - inside.x, pointer.y() - inside.y};
  }();
  const int x = static_cast<int>(origin.x + frame.width / 2);
  const int y = static_cast<int>(origin.y + frame.height / 2);
  xdotool({"mousemove", QString::number(x), QString::number(y)});
  ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == QPoint(x, y); }));
  EXPECT_TRUE(platform::pointInRect(item->button()->mouseLocationOutsideOfEventStream(), frame));

  // Clicks, then types without clicking into the field, then Return.
  xdotool({"click", "1"});
  ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }, 5000));
  EXPECT_EQ(item->button()->state(), 1);
  // The menu is the active popup: the keys of the display go to it.
  ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == menu; }));
  QApplication::processEvents();
  xdotool({"type", "--delay", "20", "open sesame"});
  xdotool({"key", "Return"});
  ASSERT_TRUE(waitUntil([&] { return !fixture.recorder->received.empty(); }, 5000));
  EXPECT_EQ(fixture.recorder->received.front(), "unlock: b");
  EXPECT_EQ(std::dynamic_pointer_cast<platform::TextField>(loaded.objects.at("f"))->stringValue(), "open sesame");

  std::dynamic_pointer_cast<platform::Menu>(loaded.objects.at("m"))->cancelTracking();
  EXPECT_EQ(item->button()->state(), 0);
}

}  // namespace
