// The Secret Service operations the keychain is made of, run on the secret
// worker's thread with a cancellable. Nothing here unlocks or prompts.
#pragma once

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/keychain.h"

namespace desktop::keychain {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Attribute name → text, as stored under our schema.
using Attributes = std::map<std::string, std::string>;

// The attributes a query names (absent ones match anything).
Attributes attributesOf(const platform::KeychainQuery& query);
// All four attributes of a new item, absent ones empty (needs the class).
Attributes itemAttributesOf(const platform::KeychainQuery& query);

const SecretSchema* calmoraSchema();

struct Matches {
  std::vector<GObjectPtr<SecretItem>> unlocked;
  std::vector<GObjectPtr<SecretItem>> locked;
};

// Sets `service`; false when no Secret Service answers.
bool connectService(GObjectPtr<SecretService>& service, GCancellable* cancellable);
// Every item of our schema with these attributes, locked ones included;
// false when the search failed.
bool findItems(SecretService* service, const Attributes& attributes, bool loadSecrets, GCancellable* cancellable,
               Matches& matches);

enum class CollectionState { unlocked, locked, missing, failed };
// The collection new items go to.
CollectionState defaultCollection(SecretService* service, GCancellable* cancellable,
                                  GObjectPtr<SecretCollection>& collection);

bool createItem(SecretCollection* collection, const Attributes& attributes, const std::string& label,
                const platform::Bytes& data, GCancellable* cancellable);
bool setItemData(SecretItem* item, const platform::Bytes& data, GCancellable* cancellable);
bool deleteItem(SecretItem* item, GCancellable* cancellable);
// An unlocked item's stored bytes; false when they were not loaded.
bool itemData(SecretItem* item, platform::Bytes& data);

}  // namespace desktop::keychain
