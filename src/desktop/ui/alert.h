// Alerts as desktop dialogs: message, informative text, an accessory view and
// buttons in order (the first answers 1000, the next 1001, 1002). The first
// field has the focus, Tab moves on, Return presses the first button, Escape
// and the window's close button the one titled Cancel, else the last. While
// one runs the program is in the modal run-loop mode and the status item
// cannot be reached.
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace desktop::ui {

class UiContext;

class AlertDialog : public QDialog {
 public:
  explicit AlertDialog(int escapeCode) : escapeCode_(escapeCode) {}
  void reject() override { done(escapeCode_); }

 private:
  int escapeCode_;
};

class DesktopAlert : public platform::Alert {
 public:
  explicit DesktopAlert(UiContext& context) : context_(context) {}
  void setMessageText(const std::string& text) override { message_ = text; }
  void setInformativeText(const std::string& text) override { informative_ = text; }
  void addButtonWithTitle(const std::string& title) override { buttons_.push_back(title); }
  void setAccessoryView(const std::shared_ptr<platform::View>& view) override { accessory_ = view; }
  void setTitlebarAppearsTransparent(bool transparent) override { transparent_ = transparent; }
  bool makeFirstResponder(platform::View* view) override;
  std::int64_t runModal() override;

  // The dialog while it runs (for the program's own tests and screenshots).
  QDialog* runningDialog() const { return dialog_.data(); }

 private:
  std::int64_t escapeCode() const;
  void placeFocus();

  UiContext& context_;
  std::string message_;
  std::string informative_;
  std::vector<std::string> buttons_;
  std::shared_ptr<platform::View> accessory_;
  bool transparent_ = false;
  platform::View* responder_ = nullptr;
  QPointer<QDialog> dialog_;
  QPointer<QWidget> firstButton_;
};

}  // namespace desktop::ui
