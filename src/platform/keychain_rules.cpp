/*
 * Decides how stored generic-password items relate to a query: which items a lookup finds, which
 * items an add would duplicate, and what an add stores.
 */
#include "platform/keychain_rules.h"

namespace platform {

bool keychainItemMatches(const KeychainItemAttributes& item, const KeychainQuery& query) {
  if (query.secClass && *query.secClass != item.secClass) return false;
  if (query.attrGeneric && *query.attrGeneric != item.generic) return false;
  if (query.attrAccount && *query.attrAccount != item.account) return false;
  if (query.attrService && *query.attrService != item.service) return false;
  return true;
}

bool keychainAddDuplicates(const KeychainItemAttributes& existing, const KeychainQuery& attributes) {
  // The generic attribute is not compared, so an add that differs from an existing item only in
  // generic is still a duplicate; without secClass the add is never a duplicate.
  return attributes.secClass && existing.secClass == *attributes.secClass &&
         existing.account == attributes.attrAccount.value_or(Bytes{}) &&
         existing.service == attributes.attrService.value_or(std::string{});
}

KeychainItemAttributes keychainAttributesOf(const KeychainQuery& attributes) {
  return KeychainItemAttributes{attributes.secClass.value_or(std::string{}), attributes.attrGeneric.value_or(Bytes{}),
                                attributes.attrAccount.value_or(Bytes{}), attributes.attrService.value_or(std::string{})};
}

}  // namespace platform
