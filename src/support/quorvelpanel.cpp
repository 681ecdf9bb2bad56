/*
 * Registers the support and tips controller's bindings with the platform, all in the constructor.
 * Each interface element is bound by name to its shared-pointer member, and the controller asks to
 * be the tips window's delegate. Each action selector is then mapped to the member function it
 * calls.
 */
#include "support/quorvelpanel.h"

namespace calmora {

quorvelpanel::quorvelpanel(platform::Application& app) : platform::Controller("quorvelpanel"), app_(app) {
  outlet("versionLabel", versionLabel);
  outlet("tipView", tipView);
  // The third argument gives the expected kind. dockButton is bound as a check box because
  // dockIconSwitching reads its on/off state.
  outlet("dockButton", dockButton, "CheckBox");
  outlet("sMenu", sMenu);
  outlet("mainWindow", mainWindow);
  outlet("quorvelSubmenuS", quorvelSubmenuS);
  outlet("quorvelSubmenuD", quorvelSubmenuD);
  outlet("quorvelSubmenuM", quorvelSubmenuM);
  outlet("tipButton", tipButton, "CheckBox");
  outlet("tipWindow", tipWindow);
  outlet("tipImage", tipImage);
  outlet("tipText", tipText);
  outlet("picCount", picCount);
  // Closing the tips window must reach windowWillClose: here.
  requireDelegateOf("tipWindow");

  // Each selector string, trailing colon included, must match exactly the name the interface
  // sends, or the method is never reached.
  action("showEasyStartTip:", &quorvelpanel::showEasyStartTip);
  action("tipNext:", &quorvelpanel::tipNext);
  action("tipPreverious:", &quorvelpanel::tipPreverious);
  action("changePictures:", &quorvelpanel::changePictures);
  action("tipButtonChanged:", &quorvelpanel::tipButtonChanged);
  action("rateMe:", &quorvelpanel::rateMe);
  action("tipsForAutostart:", &quorvelpanel::tipsForAutostart);
  action("sendEmailtoMe:", &quorvelpanel::sendEmailtoMe);
  action("featureRequest:", &quorvelpanel::featureRequest);
  action("moreBYquorvel:", &quorvelpanel::moreBYquorvel);
  action("quorvel:", &quorvelpanel::quorvel);
  action("dockIconSwitching:", &quorvelpanel::dockIconSwitching);
  action("excuteMyPromo:", &quorvelpanel::excuteMyPromo);
}

}  // namespace calmora
