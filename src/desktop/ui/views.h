// Views and controls on Qt Widgets: plain views (holders of other views),
// text fields and labels, push buttons and check boxes, image views.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/ui/column.h"
#include "desktop/ui/widget_node.h"
#include "platform/ui.h"

namespace desktop::ui {

// Something that holds views: a plain view, a window or a panel.
class ViewHolder {
 public:
  virtual ~ViewHolder() = default;
  virtual Column& column() = 0;
};

class DesktopView : public platform::View, public WidgetNode, public ViewHolder {
 public:
  explicit DesktopView(std::string name);
  void setHidden(bool hidden) override { applyHidden(hidden); }
  bool isHidden() const override { return hiddenNow(); }
  void setNeedsDisplay(bool) override;
  Column& column() override { return column_; }

 private:
  Column column_;
};

// An editable text field (masked when secure) or a label.
class DesktopTextField : public platform::TextField, public WidgetNode {
 public:
  DesktopTextField(std::string name, bool editable, bool secure);
  void setHidden(bool hidden) override { applyHidden(hidden); }
  bool isHidden() const override { return hiddenNow(); }
  void setNeedsDisplay(bool) override;
  std::string stringValue() const override;
  void setStringValue(const std::string& text) override;
  bool becomeFirstResponder() override;

  void setPlaceholder(const std::string& text);
  bool isEditable() const { return edit_ != nullptr; }
  bool isSecure() const;
  QLineEdit* lineEdit() const { return edit_; }
  // What Return in the field does (the holder's default button); a handler that
  // answers false leaves the key to the window (an alert's default button).
  void setReturnHandler(std::function<bool()> handler) { onReturn_ = std::move(handler); }

 private:
  QLineEdit* edit_ = nullptr;
  QLabel* label_ = nullptr;
  std::function<bool()> onReturn_;
};

// A push button or a check box shown as a widget.
class DesktopButton : public platform::Button, public WidgetNode {
 public:
  DesktopButton(std::string name, bool checkBox, const std::string& title, std::int64_t tag);
  void setHidden(bool hidden) override { applyHidden(hidden); }
  bool isHidden() const override { return hiddenNow(); }
  void setNeedsDisplay(bool) override;
  std::int64_t state() const override;
  void setState(std::int64_t state) override;
  void setImage(const platform::ImageRef& image) override;
  std::int64_t tag() const override { return tag_; }

  QAbstractButton* button() const { return button_; }
  bool isCheckBox() const { return checkBox_; }

 private:
  QAbstractButton* button_;
  bool checkBox_;
  std::int64_t tag_;
  std::int64_t pushState_ = 0;  // a push button keeps a state nobody sees
};

class DesktopImageView : public platform::ImageView, public WidgetNode {
 public:
  explicit DesktopImageView(std::string name);
  void setHidden(bool hidden) override { applyHidden(hidden); }
  bool isHidden() const override { return hiddenNow(); }
  void setNeedsDisplay(bool) override;
  void setImage(const platform::ImageRef& image) override;
  const platform::ImageRef& image() const { return image_; }

 private:
  QLabel* label_;
  platform::ImageRef image_;
};

}  // namespace desktop::ui
