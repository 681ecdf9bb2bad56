/*
 * Shows a platform alert as a modal Qt dialog. The setters only store the text, buttons, accessory
 * view and responder; runModal builds the dialog from them, runs it in the modal run-loop mode and
 * maps the outcome to a button code. Codes count up from kAlertFirstButtonReturn in the order the
 * buttons were added. The accessory view is lent to the dialog and handed back by a guard when
 * runModal leaves. Focus goes to the chosen responder if it lies inside the accessory, else to a
 * visible field, a check box or the first button.
 */
#include "desktop/ui/alert.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/core/run_loop_modes.h"
#include "desktop/ui/ui_context.h"
#include "desktop/ui/widget_node.h"

namespace desktop::ui {
namespace {

constexpr int kTextWidth = 420;
constexpr int kIconSize = 48;

QString toQ(const std::string& text) { return QString::fromStdString(text); }

QLabel* wrappedLabel(const std::string& text) {
  auto* label = new QLabel(toQ(text));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setFixedWidth(kTextWidth);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The accessory view goes back to its owner when the dialog ends, however it ends.
struct Borrowed {
  // QPointer becomes null if the widget is deleted meanwhile, so the destructor never touches a
  // freed widget.
  QPointer<QWidget> widget;
  ~Borrowed() {
    if (widget) {
      widget->hide();
      // Declared after the dialog in runModal, so this runs first. The dialog's destruction then
      // does not delete the view along with its children.
      widget->setParent(nullptr);
    }
  }
};

}  // namespace

// Picks the first button titled Cancel, in any letter case, else the last button. OK, Cancel,
// Later gives first+1; OK, Later also gives first+1, as the last button.
std::int64_t DesktopAlert::escapeCode() const {
  for (std::size_t index = 0; index < buttons_.size(); ++index) {
    if (QString::fromStdString(buttons_[index]).compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0)
      return platform::kAlertFirstButtonReturn + static_cast<std::int64_t>(index);
  }
  // With no buttons this is one below the first code, but runModal adds an OK button before
  // asking.
  return platform::kAlertFirstButtonReturn + static_cast<std::int64_t>(buttons_.size()) - 1;
}

bool DesktopAlert::makeFirstResponder(platform::View* view) {
  auto* node = dynamic_cast<WidgetNode*>(view);
  if (node == nullptr || node->widget() == nullptr) return false;
  // Stored even before the dialog exists, so runModal can focus the view once the dialog is built.
  responder_ = view;
  if (dialog_) placeFocus();
  return true;
}

void DesktopAlert::placeFocus() {
  QWidget* accessory = nullptr;
  if (auto* node = dynamic_cast<WidgetNode*>(accessory_.get())) accessory = node->widget();
  // The responder counts only when it lies inside the accessory view. Otherwise the fallbacks
  // below apply.
  if (auto* node = dynamic_cast<WidgetNode*>(responder_); node != nullptr && node->widget() != nullptr && accessory != nullptr &&
                                                         accessory->isAncestorOf(node->widget())) {
    node->widget()->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (accessory != nullptr) {
    // The first field a person can type in, else the first control of the view.
    for (QLineEdit* field : accessory->findChildren<QLineEdit*>()) {
      // Visibility is judged relative to the dialog, so a hidden field is skipped even before the
      // dialog is shown.
      if (field->isVisibleTo(dialog_)) {
        field->setFocus(Qt::OtherFocusReason);
        return;
      }
    }
    for (QCheckBox* box : accessory->findChildren<QCheckBox*>()) {
      if (box->isVisibleTo(dialog_)) {
        box->setFocus(Qt::OtherFocusReason);
        return;
      }
    }
  }
  if (firstButton_) firstButton_->setFocus(Qt::OtherFocusReason);
}

std::int64_t DesktopAlert::runModal() {
  // Ensures there is always a button, and so a code to return.
  if (buttons_.empty()) buttons_.push_back("OK");
  // A menu a person has open ends when the alert comes.
  context_.closeOpenMenu();

  // Escape and the close button go through reject, which this dialog turns into the escape code.
  AlertDialog dialog(static_cast<int>(escapeCode()));
  dialog.setObjectName(QStringLiteral("alert"));
  // The message names the window, so a person (and a window list) tells alerts apart.
  dialog.setWindowTitle(message_.empty() ? QApplication::applicationDisplayName() : toQ(message_));
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  dialog.setWindowModality(Qt::ApplicationModal);
  // No separate title bar styling exists here; the flag only shapes the macOS look.
  (void)transparent_;

  auto* outer = new QHBoxLayout(&dialog);
  auto* iconLabel = new QLabel();
  iconLabel->setPixmap(QApplication::windowIcon().pixmap(kIconSize, kIconSize));
  iconLabel->setAlignment(Qt::AlignTop);
  outer->addWidget(iconLabel);
  auto* column = new QVBoxLayout();
  outer->addLayout(column);

  QLabel* message = wrappedLabel(message_);
  message->setObjectName(QStringLiteral("messageText"));
  QFont bold = message->font();
  bold.setBold(true);
  message->setFont(bold);
  column->addWidget(message);
  QLabel* informative = wrappedLabel(informative_);
  informative->setObjectName(QStringLiteral("informativeText"));
  column->addWidget(informative);

  Borrowed borrowed;
  if (auto* node = dynamic_cast<WidgetNode*>(accessory_.get()); node != nullptr && node->widget() != nullptr) {
    borrowed.widget = node->widget();
    // Adding the view to the layout reparents it to the dialog, which is why Borrowed hands it
    // back afterwards.
    column->addWidget(node->widget());
    // Reparenting hides a widget, so its visibility is restored from the view's own hidden flag.
    node->widget()->setVisible(!accessory_->isHidden());
  }

  auto* row = new QHBoxLayout();
  row->addStretch(1);
  column->addLayout(row);
  for (std::size_t index = 0; index < buttons_.size(); ++index) {
    auto* button = new QPushButton(toQ(buttons_[index]));
    const int code = static_cast<int>(platform::kAlertFirstButtonReturn) + static_cast<int>(index);
    // Each button ends the dialog with its own code. The third button returns
    // kAlertFirstButtonReturn + 2.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, code] { dialog.done(code); });
    if (index == 0) {
      // The default button is the one that answers Return.
      button->setDefault(true);
      firstButton_ = button;
    }
    row->addWidget(button);
  }

  // placeFocus and makeFirstResponder act on the dialog only while this points at it.
  dialog_ = &dialog;
  placeFocus();
  context_.alertStarted();
  int result = 0;
  {
    RunLoopModeScope modal(platform::kModalPanelRunLoopMode);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // exec runs a nested event loop until done is called. The scope restores the previous run-loop
    // mode right after.
    result = dialog.exec();
  }
  context_.alertEnded();
  dialog_ = nullptr;
  firstButton_ = nullptr;
  // A result below the first code, such as the zero of a dialog closed some other way, is treated
  // as Escape.
  if (result < platform::kAlertFirstButtonReturn) result = static_cast<int>(escapeCode());
  return result;
}

}  // namespace desktop::ui
