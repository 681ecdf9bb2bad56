#include "support/quorvelpanel.h"

namespace calmora {

void quorvelpanel::rateMe(platform::Sender) {}
void quorvelpanel::tipsForAutostart(platform::Sender) {}
void quorvelpanel::sendEmailtoMe(platform::Sender) {}
void quorvelpanel::featureRequest(platform::Sender) {}
void quorvelpanel::moreBYquorvel(platform::Sender) {}
void quorvelpanel::quorvel(platform::Sender) {}
void quorvelpanel::dockIconSwitching(platform::Sender) {}
void quorvelpanel::addingPromoAppsOfquorvel(const std::vector<std::string>&) {}
void quorvelpanel::excuteMyPromo(platform::Sender) {}

}  // namespace calmora
