#include "lock/password_rules.h"

#include "shell/AppDelegate.h"

namespace calmora {

bool holdsPassword(const std::optional<std::string>& stored) { return stored.has_value() && !stored->empty(); }

bool matchesPassword(const std::string& typed, const std::optional<std::string>& stored) {
  return stored.has_value() && typed == *stored;
}

void storePassword(AppDelegate& delegate, const std::string& password) {
  const std::optional<std::string> stored = delegate.searchKeychainCopyMatching(kPasswordIdentifier);
  if (stored.has_value() && stored->empty()) {
    delegate.createKeychainValue(password, kPasswordIdentifier);
  } else {
    delegate.updateKeychainValue(password, kPasswordIdentifier);
  }
}

}  // namespace calmora
