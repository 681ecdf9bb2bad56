/*
 * Implements the keychain calls on the secret_items helpers, each as one job on the worker thread
 * under the call budget. Each job connects afresh, searches, and maps the result to a status.
 * Unlocked matches are acted on; locked matches give errSecInteractionNotAllowed; no match is
 * settled by nothingMatched from the default collection's state. Inputs are turned into attribute
 * maps before the job and captured by value, because a job past its deadline may still run after
 * the call has returned.
 */
#include "desktop/keychain/secret_service_keychain.h"

#include "desktop/keychain/secret_items.h"

namespace desktop::keychain {
namespace {

using platform::OSStatus;

// Nothing we may touch matched: whether that is "not found" depends on where a
// new item would go. A locked default collection might hold it unseen (not
// every Secret Service lists a locked collection's items), so it answers
// "locked", never "no such item".
OSStatus nothingMatched(SecretService* service, GCancellable* cancellable) {
  GObjectPtr<SecretCollection> collection;
  // A missing default collection gives "not found", as there is nowhere an unseen item could be; a
  // failed lookup gives errSecNotAvailable rather than a guess.
  switch (defaultCollection(service, cancellable, collection)) {
    case CollectionState::locked:
      return platform::errSecInteractionNotAllowed;
    case CollectionState::failed:
      return errSecNotAvailable;
    case CollectionState::unlocked:
    case CollectionState::missing:
      break;
  }
  return platform::errSecItemNotFound;
}

}  // namespace

OSStatus SecretServiceKeychain::run(SecretWork work) {
  // A job that has not finished within kCallBudget (950 ms) answers errSecNotAvailable.
  return worker_.run(std::move(work), Clock::now() + kCallBudget, errSecNotAvailable);
}

OSStatus SecretServiceKeychain::copyMatching(const platform::KeychainQuery& query, std::optional<platform::Bytes>* result) {
  // Held by shared_ptr so the bytes outlive this call if the job is given up on and finishes
  // later.
  auto found = std::make_shared<platform::Bytes>();
  const Attributes attributes = attributesOf(query);
  // With no result pointer, the search skips loading secrets.
  const bool wantData = query.returnData && result != nullptr;
  const OSStatus status = run([found, attributes, wantData](GCancellable* cancellable) -> OSStatus {
    GObjectPtr<SecretService> service;
    if (!connectService(service, cancellable)) return errSecNotAvailable;
    Matches matches;
    if (!findItems(service.get(), attributes, wantData, cancellable, matches)) return errSecNotAvailable;
    if (!matches.unlocked.empty()) {
      // Several unlocked matches are accepted; only the first one's data is returned.
      if (wantData && !itemData(matches.unlocked.front().get(), *found)) return errSecNotAvailable;
      return platform::errSecSuccess;
    }
    if (!matches.locked.empty()) return platform::errSecInteractionNotAllowed;
    return nothingMatched(service.get(), cancellable);
  });
  // *result is written only on success with data wanted; on any other status it keeps its prior
  // value.
  if (status == platform::errSecSuccess && wantData) *result = *found;
  return status;
}

OSStatus SecretServiceKeychain::add(const platform::KeychainQuery& attributes) {
  // The class is the one attribute an item cannot be created without.
  if (!attributes.secClass) return platform::errSecParam;
  const Attributes item = itemAttributesOf(attributes);
  // A generic password is one per class, account and service, whatever its
  // generic attribute says.
  Attributes identity = item;
  // Example: an existing item with the same class, account and service but a different generic
  // attribute makes add return errSecDuplicateItem.
  identity.erase("generic");
  const platform::Bytes data = attributes.valueData.value_or(platform::Bytes{});
  // Without a service, the item gets a fixed default label.
  const std::string label = attributes.attrService.value_or(std::string("Calmora pro"));
  return run([item, identity, data, label](GCancellable* cancellable) -> OSStatus {
    GObjectPtr<SecretService> service;
    if (!connectService(service, cancellable)) return errSecNotAvailable;
    Matches matches;
    // The search skips secrets, since only existence matters here.
    if (!findItems(service.get(), identity, false, cancellable, matches)) return errSecNotAvailable;
    if (!matches.unlocked.empty()) return platform::errSecDuplicateItem;
    if (!matches.locked.empty()) return platform::errSecInteractionNotAllowed;
    GObjectPtr<SecretCollection> collection;
    switch (defaultCollection(service.get(), cancellable, collection)) {
      case CollectionState::locked:
        return platform::errSecInteractionNotAllowed;  // creating would prompt for the password
      case CollectionState::missing:
      case CollectionState::failed:
        return errSecNotAvailable;
      case CollectionState::unlocked:
        break;
    }
    return createItem(collection.get(), item, label, data, cancellable) ? platform::errSecSuccess : errSecNotAvailable;
  });
}

OSStatus SecretServiceKeychain::update(const platform::KeychainQuery& query, const platform::KeychainQuery& changes) {
  const Attributes attributes = attributesOf(query);
  // Only the new data is taken from `changes`; any other attributes it sets are not applied.
  const std::optional<platform::Bytes> data = changes.valueData;
  return run([attributes, data](GCancellable* cancellable) -> OSStatus {
    GObjectPtr<SecretService> service;
    if (!connectService(service, cancellable)) return errSecNotAvailable;
    Matches matches;
    if (!findItems(service.get(), attributes, false, cancellable, matches)) return errSecNotAvailable;
    // All or nothing: a match we cannot change would keep the old value.
    if (!matches.locked.empty()) return platform::errSecInteractionNotAllowed;
    if (matches.unlocked.empty()) return nothingMatched(service.get(), cancellable);
    // With no new data, the call succeeds once a match is confirmed, without writing anything.
    if (!data) return platform::errSecSuccess;
    for (const auto& item : matches.unlocked)
      if (!setItemData(item.get(), *data, cancellable)) return errSecNotAvailable;
    return platform::errSecSuccess;
  });
}

OSStatus SecretServiceKeychain::remove(const platform::KeychainQuery& query) {
  // A query with no attributes matches every item under the schema, so all of them are deleted.
  const Attributes attributes = attributesOf(query);
  return run([attributes](GCancellable* cancellable) -> OSStatus {
    GObjectPtr<SecretService> service;
    if (!connectService(service, cancellable)) return errSecNotAvailable;
    Matches matches;
    if (!findItems(service.get(), attributes, false, cancellable, matches)) return errSecNotAvailable;
    if (!matches.locked.empty()) return platform::errSecInteractionNotAllowed;
    if (matches.unlocked.empty()) return nothingMatched(service.get(), cancellable);
    for (const auto& item : matches.unlocked)
      if (!deleteItem(item.get(), cancellable)) return errSecNotAvailable;
    return platform::errSecSuccess;
  });
}

std::unique_ptr<platform::Keychain> makeKeychain() { return std::make_unique<SecretServiceKeychain>(); }

}  // namespace desktop::keychain
