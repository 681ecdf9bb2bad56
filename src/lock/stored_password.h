// What a search of the password item found.
#pragma once

#include <string>

#include "platform/keychain.h"

namespace calmora {

// Only a search that finds no item, or an item with empty data, means "no
// password stored". A keychain that cannot be read (locked, access refused,
// any other failure) is never taken for an empty password: the lock fails
// closed until it can be read again.
struct StoredPassword {
  enum class Found { text, noItem, undecodable, unreadable };
  Found found = Found::noItem;
  std::string text;  // the password; "" for no item or an item with empty data
  platform::OSStatus status = platform::errSecSuccess;  // of the search
};

}  // namespace calmora
