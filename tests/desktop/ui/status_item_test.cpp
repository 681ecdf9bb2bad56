// The status item where the desktop has no tray: a small window at the top
// right, said once in the log, whose click opens the menu and whose frame
// serves the hover.
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

#include "desktop/ui/menus.h"
#include "ui_fixture.h"

namespace {

using uitest::InterfaceFixture;
using uitest::waitUntil;

QWidget* statusWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == "statusItemWindow" && window->isVisible()) return window;
  return nullptr;
}

TEST(DesktopStatusItem, WithoutATrayASmallWindowAtTheTopRightStandsIn) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_FAIL() << "this case needs a desktop without a tray (offscreen)";
  InterfaceFixture fixture;
  auto loaded = fixture.loadWithRecorder(R"([{"name": "m", "class": "Menu"},
    {"name": "i", "class": "MenuItem", "parent": "m", "title": "Item", "action": "R.item:"}])");
  auto item = fixture.interface().statusBar().statusItemWithLength(20);
  item->setMenu(std::dynamic_pointer_cast<platform::Menu>(loaded.objects.at("m")));
  item->button()->setImage(fixture.interface().imageNamed("d04"));

  QWidget* window = statusWindow();
  ASSERT_NE(window, nullptr);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect placed(window->mapToGlobal(QPoint(0, 0)), window->size());
  EXPECT_LE(screen.right() - placed.right(), 8);
  EXPECT_LE(placed.top() - screen.top(), 8);
  ASSERT_EQ(fixture.logLines.size(), 1U);
  EXPECT_NE(fixture.logLines[0].find("no system tray"), std::string::npos);

  // The hover's view: the pointer over the window is inside the frame, elsewhere not.
  const platform::Rect frame = item->button()->frame();
  EXPECT_EQ(frame.width, placed.width());
  QCursor::setPos(placed.center());
  EXPECT_TRUE(platform::pointInRect(item->button()->mouseLocationOutsideOfEventStream(), frame));
  QCursor::setPos(screen.center());
  EXPECT_FALSE(platform::pointInRect(item->button()->mouseLocationOutsideOfEventStream(), frame));

  // A person's click opens the menu below the window; a second closes it.
  QMenu* menu = dynamic_cast<desktop::ui::DesktopMenu&>(*loaded.objects.at("m")).menu();
  QTest::mouseClick(window, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
  EXPECT_GE(menu->geometry().top(), placed.bottom());
  EXPECT_EQ(item->button()->state(), 1);
  menu->hide();
  EXPECT_EQ(item->button()->state(), 0);
}

}  // namespace
