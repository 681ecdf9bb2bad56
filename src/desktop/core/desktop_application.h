// The desktop application object: platform::Application on Qt Core, the D-Bus
// session bus and the XDG folders. It owns the run loop, the defaults, the
// distributed notifications, the workspace, the login items, the bundle and
// the queues; the pieces it does not own come from the program's main()
// through ProgramParts.
//
// main() makes the Qt application object first (QCoreApplication, or
// QApplication for a program with an interface), then this object, then hands
// it to the program's entry.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "desktop/core/interface.h"
#include "platform/application.h"
#include "platform/controller.h"

namespace desktop {

struct ProgramParts {
  std::function<std::unique_ptr<platform::AudioHardware>()> audio;                      // src/desktop/audio
  std::function<std::unique_ptr<platform::Keychain>()> keychain;                        // src/desktop/keychain
  std::function<std::shared_ptr<platform::Sound>(const std::string& filePath)> sound;  // src/desktop/sound
  std::function<void()> beep;                                                           // src/desktop/sound
  std::unique_ptr<desktop::Interface> interface;  // src/desktop/ui; null for Lumbrest
  // The classes the interface description names.
  platform::ControllerClasses classes;
  // The program's bundle (…/Name.app); empty: found from /proc/self/exe
  // (…/Name.app/Contents/MacOS/executable).
  std::string bundlePath;
};

class DesktopApplication : public platform::Application {
 public:
  explicit DesktopApplication(ProgramParts parts);
  ~DesktopApplication() override;
  DesktopApplication(const DesktopApplication&) = delete;
  DesktopApplication& operator=(const DesktopApplication&) = delete;

  // Claims the bundle identifier on the session bus (a second instance logs
  // one line and returns 0), loads the interface description, sends
  // awakeFromNib and applicationDidFinishLaunching:, then runs the main loop
  // until the program ends or its session does.
  int applicationMain(int argc, char** argv) override;
  [[noreturn]] void terminate(platform::Sender sender) override;

  platform::RunLoop& currentRunLoop() override;
  platform::UserDefaults& standardUserDefaults() override;
  platform::DistributedNotificationCenter& distributedCenter() override;
  platform::Workspace& sharedWorkspace() override;
  platform::Bundle& mainBundle() override;
  platform::ProcessInfo& processInfo() override;
  platform::StatusBar& systemStatusBar() override;
  platform::AudioHardware& audioHardware() override;
  platform::Keychain& keychain() override;
  platform::LoginItems& loginItems() override;
  platform::DispatchQueue& mainQueue() override;
  platform::DispatchQueue& globalQueue() override;

  void log(const std::string& line) override;
  std::shared_ptr<platform::Alert> makeAlert() override;
  std::shared_ptr<platform::Menu> makeMenu() override;
  platform::ImageRef imageNamed(const std::string& name) override;
  std::shared_ptr<platform::Sound> soundNamed(const std::string& name) override;
  void beep() override;
  void activateIgnoringOtherApps(bool ignoring) override;
  bool setActivationPolicy(std::int64_t policy) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace desktop
