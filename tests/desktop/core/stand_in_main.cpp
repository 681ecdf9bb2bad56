// A small program that stands in for one of ours in the desktop tests: it runs
// on the desktop core from a bundle the test lays out, so it claims its bundle
// identifier on the bus like the real programs do.
//   stand-in                 run as the bundle's program; append "started PID"
//                            and the environment to $CALMORA_STAND_IN_OUT; post
//                            $CALMORA_STAND_IN_POST (name) with object
//                            $CALMORA_STAND_IN_OBJECT once running
//   stand-in --squat NAME    hold NAME on the bus without being our program
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "desktop/core/desktop_application.h"
#include "platform/controller.h"

extern char** environ;

namespace {

class StandIn : public platform::Controller {
 public:
  explicit StandIn(platform::Application& app) : platform::Controller("AppDelegate"), app_(app) {}

  void applicationDidFinishLaunching(platform::Sender) override {
    if (const char* out = std::getenv("CALMORA_STAND_IN_OUT")) {
      std::ofstream file(out, std::ios::app);
      file << "started " << getpid() << "\n";
      for (char** entry = environ; *entry != nullptr; ++entry) file << "env " << *entry << "\n";
    }
    if (const char* name = std::getenv("CALMORA_STAND_IN_POST")) {
      const char* object = std::getenv("CALMORA_STAND_IN_OBJECT");
      app_.distributedCenter().postNotification(name, object != nullptr ? std::optional<std::string>(object) : std::nullopt);
    }
  }

 private:
  platform::Application& app_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qt(argc, argv);
  if (argc == 3 && std::string(argv[1]) == "--squat") {
    QDBusConnection::sessionBus().interface()->registerService(QString::fromUtf8(argv[2]));
    return QCoreApplication::exec();
  }
  desktop::ProgramParts parts;
  parts.classes = {{"AppDelegate", [](platform::Application& app) { return std::make_shared<StandIn>(app); }}};
  desktop::DesktopApplication app(std::move(parts));
  return app.applicationMain(argc, argv);
}
