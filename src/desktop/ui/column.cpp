/*
 * Stacks widgets one under another in the owner and gathers push buttons added in a row into one
 * right-aligned row. The first push button ever added becomes the default.
 */
#include "desktop/ui/column.h"

namespace desktop::ui {

Column::Column(QWidget* owner) : owner_(owner), layout_(new QVBoxLayout(owner)) {}

void Column::add(QWidget* widget) {
  // Any other widget ends the current row, so a later push button starts a new one.
  buttonRow_ = nullptr;
  layout_->addWidget(widget);
}

void Column::addPushButton(QPushButton* button) {
  if (buttonRow_ == nullptr) {
    buttonRow_ = new QHBoxLayout();
    buttonRow_->addStretch(1);
    layout_->addLayout(buttonRow_);
  }
  buttonRow_->addWidget(button);
  if (!first_) {
    first_ = button;
    button->setDefault(true);
  }
}

// Searches every push button under the owner, not only those added through this column.
QPushButton* Column::cancelButton() const {
  for (QPushButton* button : owner_->findChildren<QPushButton*>()) {
    if (button->text().compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0) return button;
  }
  return nullptr;
}

}  // namespace desktop::ui
