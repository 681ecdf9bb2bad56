// The appearance comes from the desktop portal; its change arrives as the
// theme notice; without a portal the desktop reads light.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <gtest/gtest.h>

#include "desktop_session.h"

namespace desktop_test {
namespace {

// The portal's well-known bus name. startPortal waits for this name to be registered, so an
// application made afterwards finds the portal.
const char* const kPortal = "org.freedesktop.portal.Desktop";

class Appearance : public ::testing::Test {
 protected:
  // The scheme is the fake portal's only argument. In a void helper, ASSERT only returns from the
  // helper, so a failed start does not stop the calling test.
  void startPortal(const char* scheme) {
    portal_.start(CALMORA_FAKE_PORTAL, {scheme});
    ASSERT_TRUE(portal_.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal).value(); }, 5.0));
  }
  // Kills the portal and waits for it after every case, so its bus name does not carry over into
  // the next case.
  void TearDown() override {
    portal_.kill();
    portal_.waitForFinished(5000);
  }
  // Each call lays out a bundle in this fixture's scratch folder with an empty executable path, so
  // no program is copied into it.
  std::unique_ptr<desktop::DesktopApplication> app() {
    return makeApplication(makeBundle(scratch_.path(), "Looker", "com.quorvel.test.Looker", "looker", ""));
  }
  Scratch scratch_;
  QProcess portal_;
};

TEST_F(Appearance, ThePortalsDarkSchemeReadsAsTheDarkStyleAndItsChangeArrivesAsTheThemeNotice) {
  startPortal("1");
  auto looker = app();
  EXPECT_EQ(looker->standardUserDefaults().stringForKey("AppleInterfaceStyle"), "Dark");
  int notices = 0;
  looker->distributedCenter().addObserver("AppleInterfaceThemeChangedNotification", std::nullopt,
                                          [&](const platform::Notification&) { ++notices; });
  // SetColorScheme belongs only to the test's own portal. It changes the scheme and emits
  // SettingChanged.
  QDBusMessage set = QDBusMessage::createMethodCall(kPortal, "/org/freedesktop/portal/desktop",
                                                    "org.freedesktop.portal.Settings", "SetColorScheme");
  // Sent as an unsigned value to match the slot's uint parameter. Scheme 2 is light, which reads
  // as no AppleInterfaceStyle value at all.
  set << 2U;
  QDBusConnection::sessionBus().call(set);
  // waitUntil serves Qt events so the SettingChanged signal can reach the application. Exactly one
  // theme notice is expected.
  ASSERT_TRUE(waitUntil([&] { return notices == 1; }, 5.0));
  EXPECT_FALSE(looker->standardUserDefaults().stringForKey("AppleInterfaceStyle").has_value());
}

TEST_F(Appearance, WithoutAPortalTheDesktopReadsLight) {
  auto looker = app();
  EXPECT_FALSE(looker->standardUserDefaults().stringForKey("AppleInterfaceStyle").has_value());
}

}  // namespace
}  // namespace desktop_test
