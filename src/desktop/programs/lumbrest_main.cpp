// Lumbrest on the Linux desktop: the helper's code on the desktop core. It has
// no interface, sound, audio or keychain, and links no Qt Widgets.
#include <QCoreApplication>

#include "desktop/core/desktop_application.h"
#include "helper/AppDelegate.h"

int main(int argc, char** argv) {
  QCoreApplication qt(argc, argv);
  desktop::ProgramParts parts;
  parts.classes = lumbrest::controllerClasses();
  desktop::DesktopApplication app(std::move(parts));
  return lumbrest::programMain(app, argc, argv);
}
