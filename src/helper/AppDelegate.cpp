#include "helper/AppDelegate.h"

namespace lumbrest {

AppDelegate::AppDelegate(platform::Application& app) : platform::Controller("AppDelegate"), app_(app) {}

void AppDelegate::applicationDidFinishLaunching(platform::Sender) {}
void AppDelegate::startTheTimer(platform::Timer&) {}
bool AppDelegate::lunchMasterApp() { return false; }
void AppDelegate::terminatingMe() {}

platform::ControllerClasses controllerClasses() {
  return {{"AppDelegate", [](platform::Application& app) { return std::make_shared<AppDelegate>(app); }}};
}

int programMain(platform::Application& app, int argc, char** argv) { return app.applicationMain(argc, argv); }

}  // namespace lumbrest
