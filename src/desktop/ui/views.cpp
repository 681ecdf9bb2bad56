/*
 * Builds the program's views and controls on Qt Widgets: each constructor creates its widget,
 * hands it to WidgetNode (which owns it and applies hiding) and names it after the view. A text
 * field is either a FieldEdit line edit, masked when secure, or a word-wrapped plain-text label,
 * and each accessor checks which of the two exists. Buttons are a push button or a check box
 * behind one QAbstractButton pointer, and only a person's click queues their action through
 * sendAction. Image views show their image's pixmap on a centred label.
 */
#include "desktop/ui/views.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include "desktop/ui/images.h"
#include "desktop/ui/ui_context.h"

namespace desktop::ui {
namespace {

// Minimum widths in pixels; a wrapping label's minimum also sets how wide its text runs before it
// wraps.
constexpr int kFieldMinimumWidth = 220;
constexpr int kLabelMinimumWidth = 360;

QString toQ(const std::string& text) { return QString::fromStdString(text); }

// Return and Enter in a field press its holder's default button; everything
// else is the line edit's own.
class FieldEdit : public QLineEdit {
 public:
  // Set by DesktopTextField to its own onReturn_ member; stays null for an edit not made by that
  // constructor.
  std::function<bool()>* onReturn = nullptr;

 protected:
  // Return or Enter is consumed only when a handler is wired, holds a function and answers true;
  // in every other case the line edit handles the key, so it can still reach the window.
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onReturn != nullptr && *onReturn &&
        (*onReturn)()) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

}  // namespace

// widget()->layout() is dereferenced here, so this relies on column_, built just before from the
// same widget, having given it a layout.
DesktopView::DesktopView(std::string name) : platform::View(std::move(name)), WidgetNode(new QWidget()), column_(widget()) {
  widget()->setObjectName(toQ(this->name()));
  widget()->layout()->setContentsMargins(0, 0, 0, 0);
}

void DesktopView::setNeedsDisplay(bool needed) {
  if (needed && widget() != nullptr) widget()->update();
}

// The editable flag picks the widget once: exactly one of edit_ and label_ is set, and every
// accessor below branches on which.
DesktopTextField::DesktopTextField(std::string name, bool editable, bool secure)
    : platform::TextField(std::move(name)),
      WidgetNode(editable ? static_cast<QWidget*>(new FieldEdit()) : static_cast<QWidget*>(new QLabel())) {
  widget()->setObjectName(toQ(this->name()));
  if (editable) {
    auto* edit = static_cast<FieldEdit*>(widget());
    // The edit holds a pointer to onReturn_ rather than a copy, so a handler installed later with
    // setReturnHandler takes effect without rewiring.
    edit->onReturn = &onReturn_;
    edit->setMinimumWidth(kFieldMinimumWidth);
    if (secure) edit->setEchoMode(QLineEdit::Password);
    edit_ = edit;
  } else {
    label_ = static_cast<QLabel*>(widget());
    label_->setWordWrap(true);
    label_->setMinimumWidth(kLabelMinimumWidth);
    label_->setTextFormat(Qt::PlainText);
  }
}

void DesktopTextField::setNeedsDisplay(bool needed) {
  if (needed && widget() != nullptr) widget()->update();
}

std::string DesktopTextField::stringValue() const {
  if (edit_ != nullptr) return edit_->text().toStdString();
  return label_ != nullptr ? label_->text().toStdString() : std::string();
}

void DesktopTextField::setStringValue(const std::string& text) {
  if (edit_ != nullptr) edit_->setText(toQ(text));
  if (label_ != nullptr) label_->setText(toQ(text));
}

// A label cannot take the keyboard, so false tells the caller the field did not become first
// responder.
bool DesktopTextField::becomeFirstResponder() {
  if (edit_ == nullptr) return false;
  edit_->setFocus(Qt::OtherFocusReason);
  return true;
}

void DesktopTextField::setPlaceholder(const std::string& text) {
  if (edit_ != nullptr) edit_->setPlaceholderText(toQ(text));
}

bool DesktopTextField::isSecure() const { return edit_ != nullptr && edit_->echoMode() == QLineEdit::Password; }

// checkBox picks QCheckBox or QPushButton; both are QAbstractButton, so button_ serves either
// through one pointer.
DesktopButton::DesktopButton(std::string name, bool checkBox, const std::string& title, std::int64_t tag)
    : platform::Button(std::move(name)),
      WidgetNode(checkBox ? static_cast<QWidget*>(new QCheckBox(toQ(title)))
                          : static_cast<QWidget*>(new QPushButton(toQ(title)))),
      button_(static_cast<QAbstractButton*>(widget())),
      checkBox_(checkBox),
      tag_(tag) {
  button_->setObjectName(toQ(this->name()));
  // Only a person's click sends the action; the program setting a state does not.
  QObject::connect(button_, &QAbstractButton::clicked, [this] { sendAction(actionTarget(), this); });
}

void DesktopButton::setNeedsDisplay(bool needed) {
  if (needed && widget() != nullptr) widget()->update();
}

// A push button reports the stored value as given; a check box reports its checked flag as 1 or 0.
std::int64_t DesktopButton::state() const {
  if (!checkBox_) return pushState_;
  return button_->isChecked() ? 1 : 0;
}

void DesktopButton::setState(std::int64_t state) {
  if (!checkBox_) {
    pushState_ = state;
    return;
  }
  // Any non-zero state checks the box: setState(2) reads back as 1. setChecked does not emit
  // clicked, so no action is sent.
  button_->setChecked(state != 0);
}

void DesktopButton::setImage(const platform::ImageRef& image) { button_->setIcon(iconOf(image)); }

DesktopImageView::DesktopImageView(std::string name)
    : platform::ImageView(std::move(name)), WidgetNode(new QLabel()), label_(static_cast<QLabel*>(widget())) {
  label_->setObjectName(toQ(this->name()));
  label_->setAlignment(Qt::AlignCenter);
}

void DesktopImageView::setNeedsDisplay(bool needed) {
  if (needed && widget() != nullptr) widget()->update();
}

// The reference is kept even when it has no pixmap, so image() returns what was set.
void DesktopImageView::setImage(const platform::ImageRef& image) {
  image_ = image;
  // A missing image leaves the view empty.
  label_->setPixmap(pixmapOf(image));
}

}  // namespace desktop::ui
