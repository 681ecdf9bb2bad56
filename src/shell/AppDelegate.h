// The main program's application delegate: one object whose methods belong to
// several subsystems. Start-up, the status item and the menu modes live in
// shell/, the speaker mute in mute/, the password lock in lock/, the login
// item and helper commands in autolaunch/.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/application.h"
#include "platform/controller.h"
#include "platform/keychain.h"
#include "lock/stored_password.h"

namespace calmora {

class AppDelegate : public platform::Controller {
 public:
  explicit AppDelegate(platform::Application& app);

  // shell
  void awakeFromNib() override;
  void startMouseTimer(platform::Timer& timer);
  void darkModeChanged(platform::Sender sender);
  void simpleButtonSwithching(platform::Sender sender);
  void resetAlerts(platform::Sender sender);
  void windowWillClose(platform::Sender notification) override;
  void menuDidClose(platform::Sender menu) override;

  // mute
  void muteBegin(platform::Sender sender);
  void startMuteTimer(platform::Timer& timer);
  void unMuteIt(platform::Sender sender);
  void simpleMute(platform::Sender sender);

  // lock: the keychain password store
  platform::KeychainQuery queryDictionary(const std::string& identifier);
  // The stored password, or why there is none to compare with (no item,
  // undecodable bytes, a keychain that cannot be read).
  StoredPassword searchKeychainCopyMatching(const std::string& identifier);
  void createKeychainValue(const std::string& password, const std::string& identifier);
  void updateKeychainValue(const std::string& password, const std::string& identifier);
  void deleteKeychainValue(const std::string& identifier);

  // lock: lock, unlock and quit guard
  void applicationDidFinishLaunching(platform::Sender notification) override;
  void lockApp(platform::Sender sender);
  void unlockApp(platform::Sender sender);
  void newPassword();
  void fakeQuit(platform::Sender sender);
  void p6Ok(platform::Sender sender);
  void p6Cancel(platform::Sender sender);
  void fakeQuitORG(platform::Sender sender);
  void resetPassword(platform::Sender sender);
  // Shows the window that says the stored password cannot be read and how to fix it.
  void showKeychainUnreadable();

  // autolaunch
  void resetAutoLaunching(platform::Sender sender);
  void turnOffLauntcher(platform::Sender sender);
  void forceLogin(platform::Sender sender);
  void startTheTimer(platform::Timer& timer);
  void transferCommand(platform::Sender sender);

 private:
  platform::Application& app_;

  // Outlets and fields, in the order the data model gives them.
  std::shared_ptr<platform::Panel> p6Panel;
  std::shared_ptr<platform::TextField> p6;
  std::shared_ptr<platform::Menu> sMenu;
  std::shared_ptr<platform::MenuItem> hiden1;
  std::shared_ptr<platform::MenuItem> hiden2;
  std::shared_ptr<platform::MenuItem> hiden3;
  std::shared_ptr<platform::MenuItem> hiden4;
  std::shared_ptr<platform::MenuItem> hiden5;
  std::shared_ptr<platform::MenuItem> hiden6;
  std::shared_ptr<platform::Button> simpleB;
  std::shared_ptr<platform::Menu> realMenu;
  std::shared_ptr<platform::View> pass1View;
  std::shared_ptr<platform::View> agreeView;
  std::shared_ptr<platform::View> fakeView;
  std::shared_ptr<platform::TextField> fakeP;
  std::shared_ptr<platform::Button> agreeB;
  std::shared_ptr<platform::TextField> newP1;
  std::shared_ptr<platform::TextField> newP2;
  std::shared_ptr<platform::TextField> attention;
  std::shared_ptr<platform::TextField> passP;
  std::shared_ptr<platform::Button> enterB;
  std::shared_ptr<platform::MenuItem> disableB;
  platform::TimerRef myTimer;
  platform::TimerRef muteTimer;
  std::shared_ptr<platform::StatusItem> statusItem;
  std::string statusIconReal;
  std::shared_ptr<platform::Alert> alert1;
  platform::Point mouseP;
  std::int64_t neverStatement = 0;
  platform::UserDefaults* defaults = nullptr;
  std::shared_ptr<platform::MenuItem> turnningOffItem;
  std::shared_ptr<platform::Window> keychainWindow;

  // Counts every lockApp:. A path that waits on its way to unlocking or
  // quitting compares it across the wait: a lock chosen meanwhile wins.
  std::uint64_t locksSoFar = 0;

  // The device found by the latest lookup of the mute control.
  platform::AudioObjectID outputDeviceID = 0;
};

// The main program's classes, by the names its interface description uses.
platform::ControllerClasses controllerClasses();

// The program entry: hands over to the application framework.
int programMain(platform::Application& app, int argc, char** argv);

}  // namespace calmora
