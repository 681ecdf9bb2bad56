// The support and tips controller: the version label, the tips window and the
// Support menu's commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/controller.h"

namespace calmora {

// Controller behind the tips window and the Support menu. Its interface members are bound by name
// in the constructor, and each command receives the platform sender.
class quorvelpanel : public platform::Controller {
 public:
  explicit quorvelpanel(platform::Application& app);

  // tips window
  void awakeFromNib() override;
  void showEasyStartTip(platform::Sender sender);
  void tipNext(platform::Sender sender);
  void tipPreverious(platform::Sender sender);
  void changePictures(platform::Sender sender);
  void tipButtonChanged(platform::Sender sender);
  void windowWillClose(platform::Sender notification) override;

  // Support menu
  void rateMe(platform::Sender sender);
  void tipsForAutostart(platform::Sender sender);
  void sendEmailtoMe(platform::Sender sender);
  void featureRequest(platform::Sender sender);
  void moreBYquorvel(platform::Sender sender);
  // Opens the link for the sender's tag. A nil sender counts as tag 0, and a tag outside the link
  // table opens nothing.
  void quorvel(platform::Sender sender);
  void dockIconSwitching(platform::Sender sender);
  // Fills all three promotion submenus with one item per title. Each item carries its title as the
  // represented object, which excuteMyPromo looks up.
  void addingPromoAppsOfquorvel(const std::vector<std::string>& titles);
  // Opens the store page for the sender's represented title, or the maker's search listing when
  // there is no title or it is not a known one.
  void excuteMyPromo(platform::Sender sender);

 private:
  // Not owned: the application must outlive this controller. The work item queued by
  // dockIconSwitching captures this and relies on the same lifetime.
  platform::Application& app_;

  std::shared_ptr<platform::TextField> versionLabel;
  std::shared_ptr<platform::View> tipView;
  // Its state chooses between regular and accessory activation and is saved under "iDock" in the
  // user defaults.
  std::shared_ptr<platform::Button> dockButton;
  std::shared_ptr<platform::Menu> sMenu;
  std::shared_ptr<platform::Window> mainWindow;
  std::shared_ptr<platform::MenuItem> quorvelSubmenuS;
  std::shared_ptr<platform::MenuItem> quorvelSubmenuD;
  std::shared_ptr<platform::MenuItem> quorvelSubmenuM;
  std::shared_ptr<platform::Button> tipButton;
  std::shared_ptr<platform::Window> tipWindow;
  std::shared_ptr<platform::ImageView> tipImage;
  std::shared_ptr<platform::TextField> tipText;
  std::shared_ptr<platform::TextField> picCount;
  std::int64_t neverTip = 0;
  std::int32_t demoCount = 1;
  // Formatted into the autostart tip text and into the subjects of both support mails.
  std::string appVersion;
};

}  // namespace calmora
