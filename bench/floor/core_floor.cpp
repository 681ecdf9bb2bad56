// The cost floor of Lumbrest, for bench/desktop-idle.sh: a Qt Core program
// with a session-bus name and a 2 s timer, and nothing else.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QDBusConnection::sessionBus().registerService(QStringLiteral("com.example.CalmoraCoreFloor"));
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [] {});
  watch.start(2000);
  return app.exec();
}
