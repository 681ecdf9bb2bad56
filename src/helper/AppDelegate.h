// Lumbrest, the watchdog helper: relaunches the main program whenever it is not
// running and ends on the stop command.
#pragma once

#include "platform/application.h"
#include "platform/controller.h"

namespace lumbrest {

class AppDelegate : public platform::Controller {
 public:
  explicit AppDelegate(platform::Application& app);

  void applicationDidFinishLaunching(platform::Sender notification) override;
  void startTheTimer(platform::Timer& timer);
  bool lunchMasterApp();
  void terminatingMe();

 private:
  platform::Application& app_;
  platform::TimerRef myTimer;
};

platform::ControllerClasses controllerClasses();

int programMain(platform::Application& app, int argc, char** argv);

}  // namespace lumbrest
