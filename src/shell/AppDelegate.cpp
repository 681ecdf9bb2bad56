/*
 * Binds the application delegate to the interface by name and starts the program. The constructor
 * pairs each outlet name with its field and each action selector with the member function to run.
 * controllerClasses gives a factory for each class name the interface description can ask for.
 * programMain hands argc and argv unchanged to the application's applicationMain and returns its
 * result.
 */
#include "shell/AppDelegate.h"

#include "support/quorvelpanel.h"

namespace calmora {

AppDelegate::AppDelegate(platform::Application& app) : platform::Controller("AppDelegate"), app_(app) {
  // Each string is the name the interface description uses, so it must be kept letter for letter,
  // odd spellings included; renaming a field does not rename its outlet.
  outlet("p6Panel", p6Panel);
  outlet("p6", p6);
  outlet("sMenu", sMenu);
  outlet("hiden1", hiden1);
  outlet("hiden2", hiden2);
  outlet("hiden3", hiden3);
  outlet("hiden4", hiden4);
  outlet("hiden5", hiden5);
  outlet("hiden6", hiden6);
  outlet("simpleB", simpleB);
  outlet("realMenu", realMenu);
  outlet("pass1View", pass1View);
  outlet("agreeView", agreeView);
  outlet("fakeView", fakeView);
  outlet("fakeP", fakeP);
  outlet("agreeB", agreeB);
  outlet("newP1", newP1);
  outlet("newP2", newP2);
  outlet("attention", attention);
  outlet("passP", passP);
  outlet("enterB", enterB);
  outlet("disableB", disableB);
  outlet("turnningOffItem", turnningOffItem);
  outlet("keychainWindow", keychainWindow);

  // Selectors keep their trailing colon. Machine::send compares a control's selector with the
  // exact action string it is given, so renaming a method means changing its string here as well.
  action("darkModeChanged:", &AppDelegate::darkModeChanged);
  action("simpleButtonSwithching:", &AppDelegate::simpleButtonSwithching);
  action("resetAlerts:", &AppDelegate::resetAlerts);
  action("muteBegin:", &AppDelegate::muteBegin);
  action("unMuteIt:", &AppDelegate::unMuteIt);
  action("simpleMute:", &AppDelegate::simpleMute);
  action("lockApp:", &AppDelegate::lockApp);
  action("unlockApp:", &AppDelegate::unlockApp);
  action("fakeQuit:", &AppDelegate::fakeQuit);
  action("p6Ok:", &AppDelegate::p6Ok);
  action("p6Cancel:", &AppDelegate::p6Cancel);
  action("fakeQuitORG:", &AppDelegate::fakeQuitORG);
  action("resetPassword:", &AppDelegate::resetPassword);
  action("resetAutoLaunching:", &AppDelegate::resetAutoLaunching);
  action("turnOffLauntcher:", &AppDelegate::turnOffLauntcher);
  action("forceLogin:", &AppDelegate::forceLogin);
  action("transferCommand:", &AppDelegate::transferCommand);
}

// Each factory builds a shared instance bound to the given application. A class name missing from
// this list has no factory here.
platform::ControllerClasses controllerClasses() {
  return {
      {"AppDelegate", [](platform::Application& app) { return std::make_shared<AppDelegate>(app); }},
      {"quorvelpanel", [](platform::Application& app) { return std::make_shared<quorvelpanel>(app); }},
  };
}

int programMain(platform::Application& app, int argc, char** argv) { return app.applicationMain(argc, argv); }

}  // namespace calmora
