// Start-up after the interface is loaded, the status item, the hover that opens
// its menu, the appearance, the simplified mode and the tips flag reset.
#include <array>

#include "shell/AppDelegate.h"
#include "shell/alerts.h"

namespace calmora {
namespace {

const char* const kStatementMessage = "Open at Login";
const char* const kStatementText =
    "In order to make 'Calmora pro' working properly, it should be set as 'Open at Login' (auto start). "
    "Please select the option and click Ok to continue.";
const char* const kToolTip = "Calmora pro\u2120";
constexpr double kStatusItemLength = 20.0;
constexpr double kHoverInterval = 0.1;

}  // namespace

void AppDelegate::awakeFromNib() {
  defaults = &app_.standardUserDefaults();
  simpleB->setState(defaults->integerForKey("iSimple"));

  const bool hide = simpleB->state() != 0;
  for (auto* item : {&hiden1, &hiden2, &hiden3, &hiden4, &hiden5, &hiden6}) (*item)->setHidden(hide);

  auto statement = makeAlert(app_, kStatementMessage, kStatementText, {"Ok"}, agreeView);

  neverStatement = defaults->integerForKey("iStatement");
  if (neverStatement == 1) {
    agreeB->setState(1);
  } else {
    statement->runModal();  // only "Ok": the answer carries nothing
    neverStatement = agreeB->state() == 1 ? 1 : 0;
    defaults->setInteger(neverStatement, "iStatement");
    defaults->synchronize();
  }

  // Told whenever the locked menu closes, so that no typed text stays behind.
  sMenu->setDelegate(this);

  statusIconReal = "d01";
  statusItem = app_.systemStatusBar().statusItemWithLength(kStatusItemLength);
  statusItem->button()->setImage(app_.imageNamed(statusIconReal));
  statusItem->setMenu(sMenu);
  statusItem->button()->setToolTip(kToolTip);
  statusItem->button()->setHighlighted(false);
  darkModeChanged(nullptr);

  app_.distributedCenter().addObserver("AppleInterfaceThemeChangedNotification", std::nullopt,
                                       [this](const platform::Notification&) { darkModeChanged(nullptr); });

  // Never stopped, so nothing keeps it; default mode only, so it rests while a
  // menu is open or an alert runs.
  app_.currentRunLoop().scheduledRepeatingTimer(kHoverInterval, [this](platform::Timer& timer) { startMouseTimer(timer); });
}

void AppDelegate::startMouseTimer(platform::Timer&) {
  platform::StatusBarButton* button = statusItem ? statusItem->button() : nullptr;
  if (button == nullptr) return;
  mouseP = button->mouseLocationOutsideOfEventStream();
  if (!platform::pointInRect(mouseP, button->frame())) return;
  if (button->state() == 0) {
    button->performClick(nullptr);
    passP->becomeFirstResponder();
  }
  app_.activateIgnoringOtherApps(true);
}

void AppDelegate::darkModeChanged(platform::Sender) {
  const auto style = app_.standardUserDefaults().stringForKey("AppleInterfaceStyle");
  if (style && *style == "Dark") {
    statusIconReal = "d03";
    enterB->setState(0);
    disableB->setImage(app_.imageNamed("spkw.png"));
  } else {
    statusIconReal = "d01";
    enterB->setState(1);
    disableB->setImage(app_.imageNamed("spkb.png"));
  }
  if (statusItem && statusItem->button() != nullptr) statusItem->button()->setImage(app_.imageNamed(statusIconReal));
}

void AppDelegate::simpleButtonSwithching(platform::Sender) {
  const bool hide = simpleB->state() != 0;
  for (auto* item : {&hiden1, &hiden2, &hiden3, &hiden4, &hiden5, &hiden6}) (*item)->setHidden(hide);
  defaults = &app_.standardUserDefaults();
  defaults->setInteger(simpleB->state(), "iSimple");
  defaults->synchronize();
}

void AppDelegate::resetAlerts(platform::Sender) {
  defaults = &app_.standardUserDefaults();
  defaults->setInteger(0, "iTip");
  defaults->synchronize();
}

}  // namespace calmora
