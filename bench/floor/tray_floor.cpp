// The cost floor of a Qt tray program, for bench/desktop-idle.sh: a tray icon
// with a context menu, a session-bus name and the main program's three timers
// (a 0.1 s pointer poll, 0.5 s and 1 s), and nothing else.
#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QDBusConnection::sessionBus().registerService(QStringLiteral("com.example.CalmoraTrayFloor"));
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::darkBlue);
  QSystemTrayIcon tray{QIcon(pixmap)};
  QMenu menu;
  menu.addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
  tray.setContextMenu(&menu);
  tray.show();
  QPoint last;
  QTimer poll, half, second;
  QObject::connect(&poll, &QTimer::timeout, [&] { last = QCursor::pos(); });
  QObject::connect(&half, &QTimer::timeout, [] {});
  QObject::connect(&second, &QTimer::timeout, [] {});
  poll.start(100);
  half.start(500);
  second.start(1000);
  return app.exec();
}
