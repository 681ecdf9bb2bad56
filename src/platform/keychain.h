// Generic-password keychain items, found by all of their attributes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"  // OSStatus

namespace platform {

using Bytes = std::vector<std::uint8_t>;

constexpr OSStatus errSecSuccess = 0;
constexpr OSStatus errSecItemNotFound = -25300;
constexpr OSStatus errSecDuplicateItem = -25299;
constexpr OSStatus errSecInteractionNotAllowed = -25308;
constexpr OSStatus errSecParam = -50;

inline const std::string kSecClassGenericPassword = "genp";

// The dictionary a keychain call takes: the item's attributes, and for some
// calls the payload (kSecValueData) and the search options.
struct KeychainQuery {
  std::optional<std::string> secClass;         // kSecClass
  std::optional<Bytes> attrGeneric;            // kSecAttrGeneric
  std::optional<Bytes> attrAccount;            // kSecAttrAccount
  std::optional<std::string> attrService;      // kSecAttrService
  std::optional<Bytes> valueData;              // kSecValueData
  bool matchLimitOne = false;                  // kSecMatchLimit = kSecMatchLimitOne
  bool returnData = false;                     // kSecReturnData = true
};

class Keychain {
 public:
  virtual ~Keychain() = default;
  // SecItemCopyMatching; with returnData the matching item's data goes to *result.
  virtual OSStatus copyMatching(const KeychainQuery& query, std::optional<Bytes>* result) = 0;
  virtual OSStatus add(const KeychainQuery& attributes) = 0;                           // SecItemAdd
  virtual OSStatus update(const KeychainQuery& query, const KeychainQuery& changes) = 0; // SecItemUpdate
  virtual OSStatus remove(const KeychainQuery& query) = 0;                             // SecItemDelete
};

}  // namespace platform
