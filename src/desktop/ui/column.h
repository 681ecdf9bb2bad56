// How the objects of a view or a window stand: one under the other, push
// buttons that follow each other side by side at the right.
#pragma once

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace desktop::ui {

class Column {
 public:
  explicit Column(QWidget* owner);
  void add(QWidget* widget);
  void addPushButton(QPushButton* button);
  // The first push button: Return in a field of the same view presses it.
  QPushButton* defaultButton() const { return first_.data(); }
  // The button a person means by Escape: the one titled Cancel, if any.
  QPushButton* cancelButton() const;

 private:
  QWidget* owner_;
  QVBoxLayout* layout_;
  QHBoxLayout* buttonRow_ = nullptr;
  QPointer<QPushButton> first_;
};

}  // namespace desktop::ui
