// The keychain's rules every backend keeps: which items a query finds, and
// which items an add would duplicate.
#pragma once

#include <string>

#include "platform/keychain.h"

namespace platform {

// The attributes a generic-password item is stored with.
struct KeychainItemAttributes {
  std::string secClass;
  Bytes generic;
  Bytes account;
  std::string service;
};

// A query finds an item when every attribute it names equals the item's; the
// attributes it leaves out match anything.
bool keychainItemMatches(const KeychainItemAttributes& item, const KeychainQuery& query);

// A generic password is unique by class, account and service: adding these
// attributes next to `existing` fails with errSecDuplicateItem. An attribute
// the add leaves out counts as empty.
bool keychainAddDuplicates(const KeychainItemAttributes& existing, const KeychainQuery& attributes);

// The attributes an add stores (missing ones empty). Needs attributes.secClass.
KeychainItemAttributes keychainAttributesOf(const KeychainQuery& attributes);

}  // namespace platform
