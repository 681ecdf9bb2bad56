#include "desktop/ui/widget_node.h"

namespace desktop::ui {

WidgetNode::~WidgetNode() {
  // A holder that went first already took the widget with it.
  delete widget_.data();
}

void WidgetNode::applyHidden(bool hidden) {
  hidden_ = hidden;
  if (menuAction_) {
    menuAction_->setVisible(!hidden);
  } else if (widget_) {
    widget_->setHidden(hidden);
  }
}

}  // namespace desktop::ui
