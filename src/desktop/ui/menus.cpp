/*
 * Backs platform menus, menu items and menu check boxes with QMenu and QAction. Each item or check
 * box deletes its QAction when destroyed and sends its action to its target when triggered. A
 * DesktopMenu keeps its items, its embedded editable fields and its first embedded push button.
 * popupAt marks the menu as the context's open menu and pushes the event-tracking mode. Every
 * hide, however it comes about, reaches menuHidden, which tells the delegate later from the event
 * loop and pops the mode once through endTracking. Before each show, items refresh their enabled
 * state.
 */
#include "desktop/ui/menus.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QWidgetAction>

#include "desktop/core/run_loop_modes.h"
#include "desktop/ui/images.h"
#include "desktop/ui/ui_context.h"
#include "desktop/ui/views.h"
#include "platform/controller.h"

namespace desktop::ui {
namespace {

QString toQ(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DesktopMenuItem::DesktopMenuItem(std::string name, const std::string& title, std::int64_t tag, QAction* action)
    : platform::MenuItem(std::move(name)), action_(action), tag_(tag) {
  action_->setText(toQ(title));
  action_->setObjectName(toQ(this->name()));
  // The lambda captures this, and the destructor deletes the action, so the connection never
  // outlives the item.
  QObject::connect(action_, &QAction::triggered, [this] { sendAction(actionTarget(), this); });
}

// If the owning QMenu already deleted the action, QPointer gives null and the delete does nothing.
DesktopMenuItem::~DesktopMenuItem() { delete action_.data(); }

std::string DesktopMenuItem::title() const { return action_ ? action_->text().toStdString() : std::string(); }

void DesktopMenuItem::setHidden(bool hidden) {
  if (action_) action_->setVisible(!hidden);
}

bool DesktopMenuItem::isHidden() const { return action_ && !action_->isVisible(); }

void DesktopMenuItem::setImage(const platform::ImageRef& image) {
  if (action_) action_->setIcon(iconOf(image));
}

void DesktopMenuItem::setSubmenu(const std::shared_ptr<platform::Menu>& submenu) {
  submenu_ = submenu;
  auto* menu = dynamic_cast<DesktopMenu*>(submenu.get());
  // A submenu that is not a DesktopMenu clears the action's menu.
  if (action_) action_->setMenu(menu != nullptr ? menu->menu() : static_cast<QMenu*>(nullptr));
}

void DesktopMenuItem::refreshEnabled() {
  // Enabled when the item opens a submenu or has both a target and a selector. An item with a
  // target but an empty selector is greyed.
  if (action_) action_->setEnabled(submenu_ != nullptr || (actionTarget().target != nullptr && !actionTarget().selector.empty()));
}

DesktopMenuCheckBox::DesktopMenuCheckBox(std::string name, const std::string& title, std::int64_t tag, QAction* action)
    : platform::Button(std::move(name)), action_(action), tag_(tag) {
  action_->setText(toQ(title));
  action_->setObjectName(toQ(this->name()));
  action_->setCheckable(true);
  QObject::connect(action_, &QAction::triggered, [this] { sendAction(actionTarget(), this); });
}

DesktopMenuCheckBox::~DesktopMenuCheckBox() { delete action_.data(); }

void DesktopMenuCheckBox::setHidden(bool hidden) {
  if (action_) action_->setVisible(!hidden);
}

bool DesktopMenuCheckBox::isHidden() const { return action_ && !action_->isVisible(); }

// Reads back only 0 or 1, since setState treats any nonzero state as checked. A state of -1 reads
// back as 1.
std::int64_t DesktopMenuCheckBox::state() const { return action_ && action_->isChecked() ? 1 : 0; }

void DesktopMenuCheckBox::setState(std::int64_t state) {
  if (action_) action_->setChecked(state != 0);
}

void DesktopMenuCheckBox::setImage(const platform::ImageRef& image) {
  if (action_) action_->setIcon(iconOf(image));
}

DesktopMenu::DesktopMenu(std::string name, UiContext& context)
    : platform::Menu(std::move(name)), context_(context), menu_(new QMenu()) {
  menu_->setObjectName(toQ(this->name()));
  // Never shown as a title; window lists and accessibility tools name the popup by it.
  menu_->setWindowTitle(QStringLiteral("Calmora pro menu"));
  // These signals drive the refresh of enabled states and the end of tracking.
  QObject::connect(menu_, &QMenu::aboutToShow, [this] { menuShown(); });
  QObject::connect(menu_, &QMenu::aboutToHide, [this] { menuHidden(); });
}

DesktopMenu::~DesktopMenu() {
  // Ending tracking first means a menu destroyed while open still clears the context's open menu
  // and pops the run-loop mode.
  endTracking();
  // Items go before the QMenu, so each deletes its own action while the menu still exists.
  items_.clear();
  delete menu_.data();
}

void DesktopMenu::cancelTracking() {
  if (!menu_ || !menu_->isVisible()) return;
  // Open submenus go first, as when a person clicks outside the menu.
  for (QAction* action : menu_->actions()) {
    if (QMenu* sub = action->menu(); sub != nullptr && sub->isVisible()) sub->hide();
  }
  menu_->hide();
}

std::shared_ptr<platform::MenuItem> DesktopMenu::addItem(const std::string& title, const std::string& action,
                                                         const std::string&) {
  // An unnamed item with tag 0. The key equivalent is ignored.
  auto item = std::make_shared<DesktopMenuItem>("", title, 0, new QAction(menu_));
  item->setAction(action);
  menu_->addAction(item->action());
  items_.push_back(item);
  return item;
}

void DesktopMenu::appendItem(const std::shared_ptr<DesktopMenuItem>& item) {
  menu_->addAction(item->action());
  items_.push_back(item);
}

// The check box is not kept in items_, so menuShown never refreshes it and the caller keeps it
// alive.
void DesktopMenu::appendCheckBox(DesktopMenuCheckBox& checkBox) { menu_->addAction(checkBox.action()); }

void DesktopMenu::appendView(WidgetNode& view, platform::Object&) {
  auto* entry = new QWidgetAction(menu_);
  // The view sits in a holder widget with margins, which the QWidgetAction takes over.
  QWidget* holder = new QWidget();
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->addWidget(view.widget());
  entry->setDefaultWidget(holder);
  menu_->addAction(entry);
  view.setMenuAction(entry);
  if (auto* field = dynamic_cast<DesktopTextField*>(&view); field != nullptr && field->isEditable()) {
    fields_.push_back(field);
    // Return in any embedded field presses the first embedded push button.
    field->setReturnHandler([this] { return pressDefaultButton(); });
  }
  // Only the first button that is not a check box becomes the default.
  if (auto* button = dynamic_cast<DesktopButton*>(&view); button != nullptr && !button->isCheckBox() && !defaultButton_)
    defaultButton_ = button->button();
}

bool DesktopMenu::pressDefaultButton() {
  if (!defaultButton_ || !defaultButton_->isVisible()) return false;
  defaultButton_->click();
  return true;
}

void DesktopMenu::popupAt(const QPoint& topLeft) {
  // Refuses an already open menu, since a second popup would push the run-loop mode twice.
  if (!menu_ || menu_->isVisible()) return;
  // tracking_ pairs this push with the single pop in endTracking.
  tracking_ = true;
  context_.setOpenMenu(this);
  pushRunLoopMode(platform::kEventTrackingRunLoopMode);
  menu_->popup(topLeft);
  // The first field takes the keys at once: a person types straight away.
  if (!fields_.empty()) fields_.front()->becomeFirstResponder();
}

void DesktopMenu::menuShown() {
  for (const auto& item : items_) {
    if (auto* desktopItem = dynamic_cast<DesktopMenuItem*>(item.get())) desktopItem->refreshEnabled();
  }
}

void DesktopMenu::menuHidden() {
  // The delegate hears of every close (a choice, Escape, a click elsewhere, the
  // program's own), from the top of the event loop once the close is over.
  if (platform::Controller* listener = delegate()) {
    platform::Object* sender = this;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [listener, sender] { listener->menuDidClose(sender); }, Qt::QueuedConnection);
  }
  endTracking();
}

void DesktopMenu::endTracking() {
  if (!tracking_) return;
  tracking_ = false;
  // Clears the open menu only if it is still this one, so a menu opened since keeps its place.
  if (context_.openMenu() == this) context_.setOpenMenu(nullptr);
  popRunLoopMode();
}

}  // namespace desktop::ui
