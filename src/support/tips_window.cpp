#include "support/quorvelpanel.h"

namespace calmora {

void quorvelpanel::awakeFromNib() {}
void quorvelpanel::showEasyStartTip(platform::Sender) {}
void quorvelpanel::tipNext(platform::Sender) {}
void quorvelpanel::tipPreverious(platform::Sender) {}
void quorvelpanel::changePictures(platform::Sender) {}
void quorvelpanel::tipButtonChanged(platform::Sender) {}
void quorvelpanel::windowWillClose(platform::Sender) {}

}  // namespace calmora
