// Start-up of the support controller and the paged tips window.
#include <optional>
#include <string>

#include "platform/format.h"
#include "support/quorvelpanel.h"
#include "support/support_links.h"
#include "support/tip_pages.h"

namespace calmora {
namespace {

// A missing entry formats as "(null)", as a nil object does in a "%@" format.
std::string infoText(const std::optional<std::string>& value) { return value.value_or("(null)"); }

std::string pageCounter(std::int32_t page) {
  return platform::stringWithFormat("%d of %d", page, support::kTipPageCount);
}

}  // namespace

void quorvelpanel::awakeFromNib() {
  platform::Bundle& bundle = app_.mainBundle();
  const auto info = bundle.infoDictionary();
  const auto build = info.find("CFBundleVersion");
  appVersion = platform::stringWithFormat(
      "%@.%@", infoText(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString")),
      infoText(build == info.end() ? std::nullopt : std::optional<std::string>(build->second)));

  versionLabel->setStringValue(platform::stringWithFormat("%@ v%@", support::kDisplayName, appVersion));

  platform::UserDefaults& defaults = app_.standardUserDefaults();
  // Anything but the exact value 1 counts as a first start, so damaged values
  // are repaired along with missing ones.
  if (defaults.integerForKey("firstTime") != 1) {
    defaults.setInteger(1, "firstTime");
    defaults.setInteger(0, "iTip");
    defaults.setInteger(1, "iDock");
    defaults.synchronize();
  }

  neverTip = app_.standardUserDefaults().integerForKey("iTip");
  tipButton->setState(neverTip);
  if (neverTip != 1) showEasyStartTip(this);

  addingPromoAppsOfquorvel(support::promoTitles());
}

void quorvelpanel::showEasyStartTip(platform::Sender) {
  demoCount = 1;
  picCount->setStringValue(pageCounter(1));
  changePictures(this);
  // The window comes forward without activating the program: at start the
  // user is busy elsewhere.
  tipWindow->makeKeyAndOrderFront(this);
}

void quorvelpanel::tipNext(platform::Sender) {
  if (demoCount < support::kTipPageCount) ++demoCount;
  picCount->setStringValue(pageCounter(demoCount));
  changePictures(this);
}

void quorvelpanel::tipPreverious(platform::Sender) {
  if (demoCount >= 2) --demoCount;
  picCount->setStringValue(pageCounter(demoCount));
  changePictures(this);
}

void quorvelpanel::changePictures(platform::Sender) {
  const support::TipPage& page = support::tipPageFor(demoCount);
  tipImage->setImage(app_.imageNamed(page.image));
  tipText->setStringValue(page.text);
  tipText->setNeedsDisplay(true);
  tipImage->setNeedsDisplay(true);
}

void quorvelpanel::tipButtonChanged(platform::Sender) {
  neverTip = tipButton->state();
  platform::UserDefaults& defaults = app_.standardUserDefaults();
  defaults.setInteger(neverTip, "iTip");
  defaults.synchronize();
}

void quorvelpanel::windowWillClose(platform::Sender) {
  // Written from the controller's copy, so a reset of the tips flag made
  // during this run is undone when the user closes a window they had ticked.
  platform::UserDefaults& defaults = app_.standardUserDefaults();
  defaults.setInteger(neverTip, "iTip");
  defaults.synchronize();
}

}  // namespace calmora
