/*
 * Empty bodies for the four mute methods: calling any of them changes nothing.
 */
#include "shell/AppDelegate.h"

namespace calmora {

void AppDelegate::muteBegin(platform::Sender) {}
void AppDelegate::startMuteTimer(platform::Timer&) {}
void AppDelegate::unMuteIt(platform::Sender) {}
void AppDelegate::simpleMute(platform::Sender) {}

}  // namespace calmora
