// The machine's keychain: generic-password items, found by all of the
// attributes a query names, with the platform's statuses.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keychain.h"
#include "platform/keychain_rules.h"

namespace sim {

struct KeychainItem : platform::KeychainItemAttributes {
  platform::Bytes data;
};

struct KeychainState {
  std::vector<KeychainItem> items;
  // Every read fails with this status while it is not success, as when the
  // keychain is locked (errSecInteractionNotAllowed) or access is refused.
  platform::OSStatus readFailure = platform::errSecSuccess;
};

// One program's view of the keychain; every write is reported to `traceWrite`
// ("add ACCOUNT VALUE", with " status=N" when it fails).
class SimKeychain : public platform::Keychain {
 public:
  SimKeychain(KeychainState& state, std::function<void(const std::string&)> traceWrite)
      : state_(state), traceWrite_(std::move(traceWrite)) {}

  platform::OSStatus copyMatching(const platform::KeychainQuery& query, std::optional<platform::Bytes>* result) override;
  platform::OSStatus add(const platform::KeychainQuery& attributes) override;
  platform::OSStatus update(const platform::KeychainQuery& query, const platform::KeychainQuery& changes) override;
  platform::OSStatus remove(const platform::KeychainQuery& query) override;

 private:
  std::vector<KeychainItem>::iterator findMatch(const platform::KeychainQuery& query);
  void traceWrite(const std::string& verb, const platform::KeychainQuery& query, const std::optional<platform::Bytes>& value,
                  platform::OSStatus status);

  KeychainState& state_;
  std::function<void(const std::string&)> traceWrite_;
};

// The keychain's bytes as the trace shows them: quoted text when they are
// UTF-8, else hex:…
std::string keychainBytesText(const platform::Bytes& bytes);

}  // namespace sim
