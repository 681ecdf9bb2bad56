// The Support menu's commands: store and web links, the support mails, the
// tips for automatic start, the Dock icon switch and the promotion submenus.
#include <string>

#include "platform/format.h"
#include "shell/alerts.h"
#include "support/quorvelpanel.h"
#include "support/support_links.h"
#include "support/support_mail.h"

namespace calmora {
namespace {

// The pause between the store page and the mail, so that the store is in
// front before the mail client takes over.
constexpr double kStoreToMailPause = 0.2;

const char* const kAutostartTipsTitle = "Tips for 'Auto open at login'";
const char* const kAutostartTipsFormat =
    "To save the reserved resource of your macOS under sandbox, we've stopped using hidden helper agent on loading "
    "'Auto open at login (Auto start)' function from version %@. You can simply make any Mac app auto open at login "
    "in two ways:\n\nMethod A:\nplease goto your \n->System Preferences \n-> Users & Groups \n-> unlock change from "
    "left corner\n-> select your user name from left column\n-> select Login Items tab from right colum\n-> click + "
    "button to locate and add '%@'\n-> lock change from left corner\n\nFor mocOS 13 and above:\n1. Start System "
    "Settings\n2. Search 'Login' then click 'Open at Login'\n3. Click + button to locate and add 'Calmora pro'\n\n"
    "Method B:\nfrom dock icon of any app\n->right click icon then clicking Options\n->select Open at Login\n";

const char* const kFeatureTitle = "Need more functions? or have some ideas?";
const char* const kFeatureText =
    "Plese visit app's home page and leave your request there. You may also drop us an email or check out all our "
    "apps up to now.";

// Whether the system's handler takes the link is its business: nothing here
// depends on it.
void openLink(platform::Application& app, const std::string& link) { app.sharedWorkspace().openURL(link); }

}  // namespace

void quorvelpanel::rateMe(platform::Sender) { openLink(app_, support::productStoreLink()); }

void quorvelpanel::moreBYquorvel(platform::Sender) { openLink(app_, support::makerSearchLink()); }

void quorvelpanel::tipsForAutostart(platform::Sender) {
  sMenu->cancelTracking();
  const std::string text = platform::stringWithFormat(kAutostartTipsFormat, appVersion, support::kDisplayName);
  runAlert(app_, kAutostartTipsTitle, text, {"Got it"}, tipView);
}

void quorvelpanel::sendEmailtoMe(platform::Sender) {
  openLink(app_, support::composeMailLink(support::supportRequestMail(), support::kDisplayName, appVersion,
                                          app_.processInfo().operatingSystemVersionString()));
}

void quorvelpanel::featureRequest(platform::Sender) {
  const std::int64_t choice =
      runAlert(app_, kFeatureTitle, kFeatureText, {"feature request", "more by quorvel", "cancel"});
  if (choice == platform::kAlertFirstButtonReturn) {
    openLink(app_, support::productStoreLink());
    app_.currentRunLoop().runUntilDate(kStoreToMailPause);
    openLink(app_, support::composeMailLink(support::featureRequestMail(), support::kDisplayName, appVersion,
                                            app_.processInfo().operatingSystemVersionString()));
  } else if (choice == platform::kAlertSecondButtonReturn) {
    openLink(app_, support::makerSearchLink());
  }
}

void quorvelpanel::quorvel(platform::Sender sender) {
  // A nil sender answers 0, as a message to nil does.
  const std::string link = support::tagLink(sender != nullptr ? sender->tag() : 0);
  if (!link.empty()) openLink(app_, link);
}

void quorvelpanel::dockIconSwitching(platform::Sender) {
  if (dockButton->state() == 0) {
    app_.setActivationPolicy(platform::kActivationPolicyAccessory);
    sMenu->cancelTracking();
  } else {
    app_.setActivationPolicy(platform::kActivationPolicyRegular);
  }
  // The policy change takes hold on the next turn of the loop; closing and
  // activating then brings the program forward with its new Dock state. The
  // controller lives as long as the program and the queue dies with it, so
  // `this` outlives the work item.
  app_.mainQueue().async([this] {
    sMenu->cancelTracking();
    app_.activateIgnoringOtherApps(true);
  });
  platform::UserDefaults& defaults = app_.standardUserDefaults();
  defaults.setInteger(dockButton->state(), "iDock");
  defaults.synchronize();
}

void quorvelpanel::addingPromoAppsOfquorvel(const std::vector<std::string>& titles) {
  auto menuS = app_.makeMenu();
  auto menuD = app_.makeMenu();
  auto menuM = app_.makeMenu();
  for (const std::string& title : titles) {
    for (const auto& menu : {menuS, menuD, menuM}) {
      auto item = menu->addItem(title, "excuteMyPromo:", "");
      item->setRepresentedObject(title);
      item->setTarget(this);
      // The list by name stays plain text; the other two show each icon.
      if (menu != menuD) item->setImage(app_.imageNamed(title));
    }
  }
  quorvelSubmenuS->setSubmenu(menuS);
  quorvelSubmenuD->setSubmenu(menuD);
  quorvelSubmenuM->setSubmenu(menuM);
}

void quorvelpanel::excuteMyPromo(platform::Sender sender) {
  const std::string link =
      support::promoLinkFor(sender != nullptr ? sender->representedObject() : std::nullopt);
  if (!link.empty()) openLink(app_, link);
}

}  // namespace calmora
