/*
 * Keeps each controller's outlet and action tables, keyed by name: connectOutlet checks and fills
 * an outlet slot at most once, the listing methods report slots in name order, and perform looks
 * an action up by selector and calls it.
 */
#include "platform/controller.h"

#include <algorithm>

namespace platform {

Controller::ConnectResult Controller::connectOutlet(const std::string& outlet, const std::shared_ptr<Object>& object,
                                                    const std::string& interfaceClass) {
  auto slot = outlets_.find(outlet);
  if (slot == outlets_.end()) return ConnectResult::unknownOutlet;
  // The checks run in this order, so connecting a filled outlet again reports alreadyConnected
  // even when the class would also be wrong; after the class check, the slot's connect function
  // can still refuse an object of the wrong C++ type.
  if (slot->second.connected) return ConnectResult::alreadyConnected;
  if (!acceptsClass(outlet, interfaceClass)) return ConnectResult::wrongType;
  if (!slot->second.connect(object)) return ConnectResult::wrongType;
  slot->second.connected = true;
  return ConnectResult::connected;
}

std::vector<std::string> Controller::unconnectedOutlets() const {
  std::vector<std::string> missing;
  for (const auto& [name, slot] : outlets_)
    if (!slot.connected) missing.push_back(name);
  return missing;
}

std::vector<std::string> Controller::outletNames() const {
  std::vector<std::string> names;
  for (const auto& [name, slot] : outlets_) names.push_back(name);
  return names;
}

bool Controller::acceptsClass(const std::string& outlet, const std::string& interfaceClass) const {
  auto slot = outlets_.find(outlet);
  if (slot == outlets_.end()) return false;
  const auto& wanted = slot->second.interfaceClasses;
  // An outlet that lists no interface classes accepts any class.
  return wanted.empty() || std::find(wanted.begin(), wanted.end(), interfaceClass) != wanted.end();
}

std::string Controller::wantedClasses(const std::string& outlet) const {
  auto slot = outlets_.find(outlet);
  if (slot == outlets_.end()) return {};
  std::string text;
  // Classes {"Menu", "View"} give "a Menu or a View"; an outlet with no classes, or an unknown
  // outlet, gives an empty text.
  for (const auto& name : slot->second.interfaceClasses) text += (text.empty() ? "a " : " or a ") + name;
  return text;
}

bool Controller::respondsTo(const std::string& selector) const { return actions_.count(selector) != 0; }

bool Controller::perform(const std::string& selector, Sender sender) {
  auto found = actions_.find(selector);
  if (found == actions_.end()) return false;
  // Copy: the action may replace the table's entry while it runs.
  auto method = found->second;
  method(sender);
  return true;
}

}  // namespace platform
