// A program ends with its session: when its bus connection goes, it logs why
// and exits with status 0 (a user's processes may outlive a logout).
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "desktop_session.h"

namespace desktop_test {
namespace {

TEST(SessionEnd, AProgramExitsWhenItsBusGoes) {
  Scratch scratch;
  // A bus of this test's own, so that ending it touches nobody else.
  QProcess bus;
  bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1",
                            QString::fromStdString("--address=unix:dir=" + scratch.path().string())});
  ASSERT_TRUE(bus.waitForStarted(5000));
  ASSERT_TRUE(bus.waitForReadyRead(5000));
  const QString address = QString::fromUtf8(bus.readLine()).trimmed();
  ASSERT_FALSE(address.isEmpty());

  const fs::path bundle = makeBundle(scratch.path(), "Passing", "com.quorvel.test.Passing", "passing", standInExecutable());
  const fs::path out = scratch.path() / "out";
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
  environment.insert("CALMORA_STAND_IN_OUT", QString::fromStdString(out.string()));
  program.setProcessEnvironment(environment);
  program.start(QString::fromStdString((bundle / "Contents/MacOS/passing").string()), {});
  ASSERT_TRUE(program.waitForStarted(5000));
  ASSERT_TRUE(waitUntil([&] { return readText(out).find("started") != std::string::npos; }, 10.0));

  bus.kill();
  bus.waitForFinished(5000);
  ASSERT_TRUE(program.waitForFinished(6000)) << "the program outlived its bus";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const std::string said = program.readAllStandardError().toStdString();
  EXPECT_NE(said.find("the session bus connection was lost; exiting"), std::string::npos) << said;
}

}  // namespace
}  // namespace desktop_test
