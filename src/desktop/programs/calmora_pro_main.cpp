// The real Calmora pro on a Linux desktop: the program's entry, written once
// against the platform layer (calmora::programMain), meets the desktop
// backend here: Qt Widgets for the interface, the sound server for the
// speaker and the sounds, the Secret Service for the password.
#include <QApplication>
#include <QByteArray>

#include "desktop/audio/pulse_audio_hardware.h"
#include "desktop/core/desktop_application.h"
#include "desktop/keychain/secret_service_keychain.h"
#include "desktop/sound/pulse_sound.h"
#include "desktop/ui/widgets_interface.h"
#include "shell/AppDelegate.h"

int main(int argc, char** argv) {
  // On a Wayland session the program runs through XWayland, where window
  // placement, staying on top and the pointer position work. A relaunch by
  // Lumbrest starts this executable directly, so the choice is made here too,
  // not only by the launcher.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));

  QApplication qtApplication(argc, argv);
  QApplication::setApplicationName(QStringLiteral("calmora-pro"));
  QApplication::setApplicationDisplayName(QStringLiteral("Calmora pro"));
  QApplication::setDesktopFileName(QStringLiteral("calmora-pro"));

  desktop::ProgramParts parts;
  parts.audio = [] { return desktop::audio::makeAudioHardware(); };
  parts.keychain = [] { return desktop::keychain::makeKeychain(); };
  parts.sound = [](const std::string& filePath) { return desktop::sound::loadSound(filePath); };
  parts.beep = [] { desktop::sound::beep(); };
  parts.interface = desktop::ui::makeWidgetsInterface();
  parts.classes = calmora::controllerClasses();

  desktop::DesktopApplication application(std::move(parts));
  return calmora::programMain(application, argc, argv);
}
