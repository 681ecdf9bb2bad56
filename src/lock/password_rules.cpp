#include "lock/password_rules.h"

#include "shell/AppDelegate.h"

namespace calmora {

bool holdsPassword(const StoredPassword& stored) {
  return stored.found == StoredPassword::Found::text && !stored.text.empty();
}

bool matchesPassword(const std::string& typed, const StoredPassword& stored) {
  const bool comparable = stored.found == StoredPassword::Found::text || stored.found == StoredPassword::Found::noItem;
  return comparable && typed == stored.text;
}

void storePassword(AppDelegate& delegate, const std::string& password) {
  const StoredPassword stored = delegate.searchKeychainCopyMatching(kPasswordIdentifier);
  // An unreadable keychain goes to update too: the item most likely exists
  // behind it, and a failed update is logged rather than meeting a duplicate.
  if (stored.found == StoredPassword::Found::noItem) {
    delegate.createKeychainValue(password, kPasswordIdentifier);
  } else {
    delegate.updateKeychainValue(password, kPasswordIdentifier);
  }
}

}  // namespace calmora
