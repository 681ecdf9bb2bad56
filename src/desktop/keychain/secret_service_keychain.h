// Generic-password items in the desktop's Secret Service (gnome-keyring,
// KWallet, KeePassXC …) through libsecret, under a schema of our own whose
// attributes are the item's class, generic attribute, account and service.
//
// Reads never unlock and never prompt: an item found only in a locked
// collection is errSecInteractionNotAllowed, never "not found" (a locked
// keyring must not look like a keyring without a password). Writes never
// unlock either. Every call may run on any thread and gives up after a
// second with errSecNotAvailable.
#pragma once

#include <memory>

#include "desktop/keychain/secret_worker.h"
#include "platform/keychain.h"

namespace desktop::keychain {

// "No keychain is available": the Secret Service is missing or did not
// answer in time.
constexpr platform::OSStatus errSecNotAvailable = -25291;

class SecretServiceKeychain : public platform::Keychain {
 public:
  static constexpr std::chrono::milliseconds kCallBudget{950};

  platform::OSStatus copyMatching(const platform::KeychainQuery& query, std::optional<platform::Bytes>* result) override;
  platform::OSStatus add(const platform::KeychainQuery& attributes) override;
  platform::OSStatus update(const platform::KeychainQuery& query, const platform::KeychainQuery& changes) override;
  platform::OSStatus remove(const platform::KeychainQuery& query) override;

 private:
  platform::OSStatus run(SecretWork work);

  SecretWorker worker_;
};

std::unique_ptr<platform::Keychain> makeKeychain();

}  // namespace desktop::keychain
