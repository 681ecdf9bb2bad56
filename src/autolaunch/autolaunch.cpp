#include "shell/AppDelegate.h"

namespace calmora {

void AppDelegate::resetAutoLaunching(platform::Sender) {}
void AppDelegate::turnOffLauntcher(platform::Sender) {}
void AppDelegate::forceLogin(platform::Sender) {}
void AppDelegate::startTheTimer(platform::Timer&) {}
void AppDelegate::transferCommand(platform::Sender) {}

}  // namespace calmora
