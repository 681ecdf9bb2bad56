#include "desktop/core/missing_parts.h"

#include <vector>

namespace desktop {
namespace {

class NoAudio : public platform::AudioHardware {
 public:
  explicit NoAudio(MissingLog log) : log_(std::move(log)) {}
  platform::OSStatus getPropertyData(platform::AudioObjectID, const platform::AudioObjectPropertyAddress&,
                                     std::uint32_t& ioDataSize, void*) override {
    // Zero size tells the caller no bytes were written to its buffer.
    ioDataSize = 0;
    return refuse();
  }
  platform::OSStatus setPropertyData(platform::AudioObjectID, const platform::AudioObjectPropertyAddress&, std::uint32_t,
                                     const void*) override {
    return refuse();
  }

 private:
  platform::OSStatus refuse() {
    // logged_ limits the message to the first refused call of this object; every call still
    // returns the error.
    if (!logged_) log_("this program was built without audio hardware access");
    logged_ = true;
    return platform::kAudioHardwareUnspecifiedError;
  }
  MissingLog log_;
  bool logged_ = false;
};

class NoKeychain : public platform::Keychain {
 public:
  explicit NoKeychain(MissingLog log) : log_(std::move(log)) {}
  platform::OSStatus copyMatching(const platform::KeychainQuery&, std::optional<platform::Bytes>*) override {
    return refuse();
  }
  platform::OSStatus add(const platform::KeychainQuery&) override { return refuse(); }
  platform::OSStatus update(const platform::KeychainQuery&, const platform::KeychainQuery&) override { return refuse(); }
  platform::OSStatus remove(const platform::KeychainQuery&) override { return refuse(); }

 private:
  platform::OSStatus refuse() {
    if (!logged_) log_("this program was built without a keychain");
    logged_ = true;
    // The same status answers reads, adds, updates and removes alike.
    return platform::errSecInteractionNotAllowed;
  }
  MissingLog log_;
  bool logged_ = false;
};

class InertMenu : public platform::Menu {
 public:
  InertMenu() : platform::Menu("") {}
  void cancelTracking() override {}
  std::shared_ptr<platform::MenuItem> addItem(const std::string&, const std::string&, const std::string&) override;
  // Returns the items added through addItem, in the order they were added.
  std::vector<std::shared_ptr<platform::MenuItem>> items() const override { return items_; }

 private:
  std::vector<std::shared_ptr<platform::MenuItem>> items_;
};

class InertMenuItem : public platform::MenuItem {
 public:
  // The title is kept here, as the base gets an empty string; hidden and submenu are stored so
  // they read back, while image and represented object are dropped.
  explicit InertMenuItem(std::string title) : platform::MenuItem(""), title_(std::move(title)) {}
  std::string title() const override { return title_; }
  void setHidden(bool hidden) override { hidden_ = hidden; }
  bool isHidden() const override { return hidden_; }
  void setImage(const platform::ImageRef&) override {}
  void setSubmenu(const std::shared_ptr<platform::Menu>& submenu) override { submenu_ = submenu; }
  std::shared_ptr<platform::Menu> submenu() const override { return submenu_; }
  void setRepresentedObject(const std::optional<std::string>&) override {}

 private:
  std::string title_;
  bool hidden_ = false;
  std::shared_ptr<platform::Menu> submenu_;
};

std::shared_ptr<platform::MenuItem> InertMenu::addItem(const std::string& title, const std::string&,
                                                       const std::string&) {
  auto item = std::make_shared<InertMenuItem>(title);
  items_.push_back(item);
  return item;
}

class InertStatusItem : public platform::StatusItem {
 public:
  void setMenu(const std::shared_ptr<platform::Menu>& menu) override { menu_ = menu; }
  std::shared_ptr<platform::Menu> menu() const override { return menu_; }
  // No button exists: callers must handle a null pointer.
  platform::StatusBarButton* button() override { return nullptr; }

 private:
  std::shared_ptr<platform::Menu> menu_;
};

class NoStatusBar : public platform::StatusBar {
 public:
  explicit NoStatusBar(MissingLog log) : log_(std::move(log)) {}
  std::shared_ptr<platform::StatusItem> statusItemWithLength(double) override {
    // Logged on every request, unlike audio and keychain, which log once per object.
    log_("this program has no interface: its status item is not shown");
    return std::make_shared<InertStatusItem>();
  }

 private:
  MissingLog log_;
};

class InertAlert : public platform::Alert {
 public:
  explicit InertAlert(MissingLog log) : log_(std::move(log)) {}
  void setMessageText(const std::string& text) override { message_ = text; }
  void setInformativeText(const std::string&) override {}
  void addButtonWithTitle(const std::string& title) override { buttons_.push_back(title); }
  void setAccessoryView(const std::shared_ptr<platform::View>&) override {}
  void setTitlebarAppearsTransparent(bool) override {}
  bool makeFirstResponder(platform::View*) override { return false; }
  std::int64_t runModal() override {
    log_("this program has no interface: the alert \"" + message_ + "\" is answered as cancelled");
    // As Escape would: the button titled "Cancel", else the last one.
    std::size_t answer = buttons_.empty() ? 0 : buttons_.size() - 1;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i] == "Cancel") answer = i;
    return platform::kAlertFirstButtonReturn + static_cast<std::int64_t>(answer);
  }

 private:
  MissingLog log_;
  std::string message_;
  std::vector<std::string> buttons_;
};

class RefusingBuilder : public platform::InterfaceBuilder {
 public:
  std::shared_ptr<platform::Object> makeObject(const platform::ObjectSpec& spec,
                                               const std::shared_ptr<platform::Object>&) override {
    // The message names the description's line and the object's name so the failing entry can be
    // found.
    throw platform::InterfaceError("line " + std::to_string(spec.line) + ": object \"" + spec.name +
                                   "\": this program has no interface");
  }
};

}  // namespace

std::unique_ptr<platform::AudioHardware> missingAudioHardware(MissingLog log) { return std::make_unique<NoAudio>(std::move(log)); }
std::unique_ptr<platform::Keychain> missingKeychain(MissingLog log) { return std::make_unique<NoKeychain>(std::move(log)); }
std::unique_ptr<platform::StatusBar> missingStatusBar(MissingLog log) { return std::make_unique<NoStatusBar>(std::move(log)); }
// Alerts and menus come back as shared pointers, matching the return types of makeAlert and
// makeMenu in Interface.
std::shared_ptr<platform::Alert> missingAlert(MissingLog log) { return std::make_shared<InertAlert>(std::move(log)); }
std::shared_ptr<platform::Menu> missingMenu() { return std::make_shared<InertMenu>(); }
std::unique_ptr<platform::InterfaceBuilder> missingInterfaceBuilder() { return std::make_unique<RefusingBuilder>(); }

}  // namespace desktop
