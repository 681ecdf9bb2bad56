/*
 * Builds every alert of the program in one way and can run it at once. makeAlert sets the texts,
 * the buttons in the order given, the title bar and any accessory. runAlert builds the alert and
 * runs it modally, returning the pressed button's code, so the caller need not keep the alert.
 */
#include "shell/alerts.h"

namespace calmora {

std::shared_ptr<platform::Alert> makeAlert(platform::Application& app, const std::string& message,
                                           const std::string& informative, std::initializer_list<const char*> buttons,
                                           const std::shared_ptr<platform::View>& accessory) {
  auto alert = app.makeAlert();
  alert->setMessageText(message);
  alert->setInformativeText(informative);
  // The order of titles decides the codes, so callers tell answers apart by position.
  for (const char* title : buttons) alert->addButtonWithTitle(title);
  alert->setTitlebarAppearsTransparent(true);
  // A null accessory leaves the alert without one.
  if (accessory) alert->setAccessoryView(accessory);
  return alert;
}

std::int64_t runAlert(platform::Application& app, const std::string& message, const std::string& informative,
                      std::initializer_list<const char*> buttons, const std::shared_ptr<platform::View>& accessory) {
  return makeAlert(app, message, informative, buttons, accessory)->runModal();
}

}  // namespace calmora
