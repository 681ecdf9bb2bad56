// A desktop portal of the test's own that knows one setting, the colour
// scheme: Read answers it, SetColorScheme (ours, for the test) changes it and
// sends SettingChanged as the real portal does.
//   fake-portal SCHEME     (0 no preference, 1 dark, 2 light)
#include <cstdlib>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

namespace {

const char* const kPath = "/org/freedesktop/portal/desktop";
const char* const kInterface = "org.freedesktop.portal.Settings";

class Settings : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  explicit Settings(uint scheme) : scheme_(scheme) {}

 public Q_SLOTS:
  // The portal's Read wraps the value in a second variant.
  QDBusVariant Read(const QString& nameSpace, const QString& key) {
    if (nameSpace != QStringLiteral("org.freedesktop.appearance") || key != QStringLiteral("color-scheme"))
      return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(QString()))));
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(scheme_))));
  }
  void SetColorScheme(uint scheme) {
    scheme_ = scheme;
    QDBusMessage changed = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                                      QStringLiteral("SettingChanged"));
    changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
            << QVariant::fromValue(QDBusVariant(QVariant(scheme_)));
    QDBusConnection::sessionBus().send(changed);
  }

 private:
  uint scheme_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qt(argc, argv);
  Settings settings(argc > 1 ? static_cast<uint>(std::atoi(argv[1])) : 0U);
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.registerObject(QString::fromLatin1(kPath), &settings, QDBusConnection::ExportAllSlots);
  if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) return 1;
  return QCoreApplication::exec();
}

#include "fake_portal_main.moc"
