/*
 * Implements the keychain calls over a shared KeychainState. copyMatching reads the first item
 * that matches a query. add appends an item unless the platform's duplicate rule finds a clash.
 * update rewrites the data of every matching item, and remove erases all of them. The matching and
 * duplicate rules come from the platform's keychain rules; this file only applies them and picks
 * the status. Each write, failed or not, emits one trace line, while reads are not traced.
 */
#include "sim/keychain_store.h"

#include <algorithm>

#include "platform/text.h"
#include "sim/trace.h"

namespace sim {
namespace {

bool matches(const KeychainItem& item, const platform::KeychainQuery& query) {
  return platform::keychainItemMatches(item, query);
}

}  // namespace

std::string keychainBytesText(const platform::Bytes& bytes) {
  // Bytes that decode as UTF-8 print quoted. Otherwise each byte becomes two lowercase hex digits,
  // high nibble first: bytes 0xC3 0x28 print as hex:c328.
  if (const auto text = platform::stringWithUTF8Bytes(bytes)) return quoted(*text);
  static const char* digits = "0123456789abcdef";
  std::string hex = "hex:";
  for (unsigned char byte : bytes) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0FU];
  }
  return hex;
}

std::vector<KeychainItem>::iterator SimKeychain::findMatch(const platform::KeychainQuery& query) {
  return std::find_if(state_.items.begin(), state_.items.end(),
                      [&](const KeychainItem& item) { return matches(item, query); });
}

void SimKeychain::traceWrite(const std::string& verb, const platform::KeychainQuery& query,
                             const std::optional<platform::Bytes>& value, platform::OSStatus status) {
  // Appended piece by piece: GCC 12 at -O3 takes `" " + text` (an insert at
  // the front of a temporary) for an overlapping copy and warns (-Wrestrict).
  std::string event = verb;
  event += ' ';
  // A query with no account traces as an empty byte run, so the account field always appears in
  // the line.
  event += keychainBytesText(query.attrAccount.value_or(platform::Bytes{}));
  if (value) {
    event += ' ';
    event += keychainBytesText(*value);
  }
  // The status is appended only on failure, so a successful write ends with its value.
  if (status != platform::errSecSuccess) {
    event += " status=";
    event += std::to_string(status);
  }
  traceWrite_(event);
}

platform::OSStatus SimKeychain::copyMatching(const platform::KeychainQuery& query, std::optional<platform::Bytes>* result) {
  // A set readFailure wins over everything, even a query that would match, so every read fails
  // alike while it is set.
  if (state_.readFailure != platform::errSecSuccess) return state_.readFailure;
  auto found = findMatch(query);
  if (found == state_.items.end()) return platform::errSecItemNotFound;
  // Data is copied out only when the query asks for it and a result slot is given. A match without
  // returnData still succeeds and leaves result untouched.
  if (query.returnData && result != nullptr) *result = found->data;
  return platform::errSecSuccess;
}

platform::OSStatus SimKeychain::add(const platform::KeychainQuery& attributes) {
  platform::OSStatus status = platform::errSecSuccess;
  // An add without a class is refused before the duplicate check, and is still traced below with
  // errSecParam.
  if (!attributes.secClass) {
    status = platform::errSecParam;
  } else {
    const bool duplicate = std::any_of(state_.items.begin(), state_.items.end(), [&](const KeychainItem& item) {
      return platform::keychainAddDuplicates(item, attributes);
    });
    if (duplicate) {
      status = platform::errSecDuplicateItem;
    } else {
      // A missing value is stored as empty bytes. The item keeps only the attributes
      // keychainAttributesOf takes from the query.
      state_.items.push_back(
          KeychainItem{platform::keychainAttributesOf(attributes), attributes.valueData.value_or(platform::Bytes{})});
    }
  }
  traceWrite("add", attributes, attributes.valueData.value_or(platform::Bytes{}), status);
  return status;
}

platform::OSStatus SimKeychain::update(const platform::KeychainQuery& query, const platform::KeychainQuery& changes) {
  platform::OSStatus status = platform::errSecSuccess;
  bool any = false;
  for (auto& item : state_.items) {
    if (!matches(item, query)) continue;
    any = true;
    // Only the data changes; every matching item is rewritten, not just the first.
    if (changes.valueData) item.data = *changes.valueData;
  }
  if (!any) status = platform::errSecItemNotFound;
  traceWrite("update", query, changes.valueData.value_or(platform::Bytes{}), status);
  return status;
}

platform::OSStatus SimKeychain::remove(const platform::KeychainQuery& query) {
  const auto before = state_.items.size();
  state_.items.erase(std::remove_if(state_.items.begin(), state_.items.end(),
                                    [&](const KeychainItem& item) { return matches(item, query); }),
                     state_.items.end());
  // Nothing erased means not found; any number of erased items means success.
  const platform::OSStatus status = state_.items.size() == before ? platform::errSecItemNotFound : platform::errSecSuccess;
  // Deletes carry no value, so the line holds only the account and any failure status.
  traceWrite("delete", query, std::nullopt, status);
  return status;
}

}  // namespace sim
