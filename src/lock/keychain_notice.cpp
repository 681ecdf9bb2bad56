// The window shown while the stored password cannot be read. A window of our
// own rather than a modal alert: the hover, mute and watch timers keep running
// behind it, so the machine stays locked and muted while it is up.
#include "shell/AppDelegate.h"

namespace calmora {

void AppDelegate::showKeychainUnreadable() { keychainWindow->makeKeyAndOrderFront(this); }

}  // namespace calmora
