// Builds a program's interface objects on Qt Widgets from its description.
#pragma once

#include <memory>

#include "platform/interface_description.h"

namespace desktop::ui {

class UiContext;

class WidgetsInterfaceBuilder : public platform::InterfaceBuilder {
 public:
  explicit WidgetsInterfaceBuilder(UiContext& context) : context_(context) {}
  // nullptr when the object cannot stand where the description puts it.
  std::shared_ptr<platform::Object> makeObject(const platform::ObjectSpec& spec,
                                               const std::shared_ptr<platform::Object>& parent) override;

 private:
  UiContext& context_;
};

}  // namespace desktop::ui
