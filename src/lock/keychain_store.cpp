// The password's keychain item: its query, the synchronous read and the three
// fire-and-forget writes.
#include "platform/format.h"
#include "platform/text.h"
#include "shell/AppDelegate.h"

namespace calmora {
namespace {

platform::Bytes utf8Bytes(const std::string& text) { return platform::Bytes(text.begin(), text.end()); }

// Writes are never waited for, but a failed one must not vanish without a
// trace: the item keeps its old value and only the log can say why.
void logIfFailed(platform::Application& app, const char* what, platform::OSStatus status) {
  if (status != platform::errSecSuccess) app.log(platform::stringWithFormat("keychain %@ failed: status %d", std::string(what), status));
}

}  // namespace

platform::KeychainQuery AppDelegate::queryDictionary(const std::string& identifier) {
  platform::KeychainQuery query;
  query.secClass = platform::kSecClassGenericPassword;
  const platform::Bytes encoded = utf8Bytes(identifier);
  query.attrGeneric = encoded;
  query.attrAccount = encoded;
  // Read on every call, so the item always belongs to the bundle that runs.
  // A bundle without an identifier gets an empty service rather than none:
  // leaving the attribute out would match the items of every service.
  query.attrService = app_.mainBundle().bundleIdentifier().value_or(std::string());
  return query;
}

StoredPassword AppDelegate::searchKeychainCopyMatching(const std::string& identifier) {
  platform::KeychainQuery query = queryDictionary(identifier);
  query.matchLimitOne = true;
  query.returnData = true;
  std::optional<platform::Bytes> data;
  StoredPassword stored;
  stored.status = app_.keychain().copyMatching(query, &data);
  if (stored.status == platform::errSecItemNotFound) {
    stored.found = StoredPassword::Found::noItem;
    return stored;
  }
  if (stored.status != platform::errSecSuccess) {
    // Locked, access refused, anything else: not "no password". The lock
    // stays shut, and the log tells the administrator why.
    app_.log(platform::stringWithFormat("keychain read failed: status %d", stored.status));
    stored.found = StoredPassword::Found::unreadable;
    return stored;
  }
  const auto text = platform::stringWithUTF8Bytes(data.value_or(platform::Bytes{}));
  stored.found = text ? StoredPassword::Found::text : StoredPassword::Found::undecodable;
  stored.text = text.value_or(std::string());
  return stored;
}

void AppDelegate::createKeychainValue(const std::string& password, const std::string& identifier) {
  platform::KeychainQuery attributes = queryDictionary(identifier);
  attributes.valueData = utf8Bytes(password);
  platform::Application& app = app_;
  app_.globalQueue().async([&app, attributes] { logIfFailed(app, "add", app.keychain().add(attributes)); });
}

void AppDelegate::updateKeychainValue(const std::string& password, const std::string& identifier) {
  // The plain query: an update changes every match, so no match limit.
  const platform::KeychainQuery query = queryDictionary(identifier);
  platform::KeychainQuery changes;
  changes.valueData = utf8Bytes(password);
  platform::Application& app = app_;
  app_.globalQueue().async([&app, query, changes] { logIfFailed(app, "update", app.keychain().update(query, changes)); });
}

void AppDelegate::deleteKeychainValue(const std::string& identifier) {
  const platform::KeychainQuery query = queryDictionary(identifier);
  platform::Application& app = app_;
  app_.globalQueue().async([&app, query] { logIfFailed(app, "delete", app.keychain().remove(query)); });
}

}  // namespace calmora
