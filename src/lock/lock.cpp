#include "shell/AppDelegate.h"

namespace calmora {

platform::KeychainQuery AppDelegate::queryDictionary(const std::string&) { return {}; }
std::optional<std::string> AppDelegate::searchKeychainCopyMatching(const std::string&) { return std::string(); }
void AppDelegate::createKeychainValue(const std::string&, const std::string&) {}
void AppDelegate::updateKeychainValue(const std::string&, const std::string&) {}
void AppDelegate::deleteKeychainValue(const std::string&) {}

void AppDelegate::applicationDidFinishLaunching(platform::Sender) {}
void AppDelegate::lockApp(platform::Sender) {}
void AppDelegate::unlockApp(platform::Sender) {}
void AppDelegate::newPassword() {}
void AppDelegate::fakeQuit(platform::Sender) {}
void AppDelegate::p6Ok(platform::Sender) {}
void AppDelegate::p6Cancel(platform::Sender) {}
void AppDelegate::fakeQuitORG(platform::Sender) {}
void AppDelegate::resetPassword(platform::Sender) {}

}  // namespace calmora
