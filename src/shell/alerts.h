// Every alert of the program follows one convention: a message, an
// informative text, buttons in order (the first answers 1000), a transparent
// title bar and, where it has one, an accessory view.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/application.h"

namespace calmora {

std::shared_ptr<platform::Alert> makeAlert(platform::Application& app, const std::string& message,
                                           const std::string& informative, std::initializer_list<const char*> buttons,
                                           const std::shared_ptr<platform::View>& accessory = nullptr);

// Builds the alert and runs it modally; the code of the button pressed.
std::int64_t runAlert(platform::Application& app, const std::string& message, const std::string& informative,
                      std::initializer_list<const char*> buttons,
                      const std::shared_ptr<platform::View>& accessory = nullptr);

}  // namespace calmora
