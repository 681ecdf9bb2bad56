/*
 * Wraps the synchronous libsecret calls the keychain needs: connect, search under one fixed
 * schema, look up the default collection, and create, update, delete or read items. Query
 * attributes become a string map, then a GHashTable that lives only for the one call it is passed
 * to. GLib errors are freed at once and reduced to a boolean or a CollectionState. Returned
 * GObjects are held in GObjectPtr, so their references drop on every path.
 */
#include "desktop/keychain/secret_items.h"

#include "desktop/keychain/attribute_text.h"
#include "platform/keychain_rules.h"

namespace desktop::keychain {
namespace {

constexpr const char* kClass = "class";
constexpr const char* kGeneric = "generic";
constexpr const char* kAccount = "account";
constexpr const char* kService = "service";

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

std::unique_ptr<GHashTable, HashTableUnref> hashTableOf(const Attributes& attributes) {
  // Keys and values are g_strdup copies that the table frees itself. Callers pass
  // hashTableOf(...).get() inside the call expression, and that temporary lives until the call
  // returns.
  std::unique_ptr<GHashTable, HashTableUnref> table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
  for (const auto& [name, value] : attributes) g_hash_table_insert(table.get(), g_strdup(name.c_str()), g_strdup(value.c_str()));
  return table;
}

// Returns a new reference that the caller must drop with secret_value_unref. For empty data an
// empty literal is passed with length 0, since an empty vector's data() may be null.
SecretValue* valueOf(const platform::Bytes& data) {
  // Bytes, not text: the stored password may be anything (not UTF-8 included).
  return secret_value_new(data.empty() ? "" : reinterpret_cast<const gchar*>(data.data()), static_cast<gssize>(data.size()),
                          "application/octet-stream");
}

// Frees any error it is given, so callers learn only whether the call succeeded, never the cause.
bool succeeded(GError* error) {
  if (error == nullptr) return true;
  g_error_free(error);
  return false;
}

}  // namespace

Attributes attributesOf(const platform::KeychainQuery& query) {
  Attributes attributes;
  // Only the fields the query sets become attributes. Generic and account pass through
  // attributeText because they are bytes; class and service are stored as given.
  if (query.secClass) attributes[kClass] = *query.secClass;
  if (query.attrGeneric) attributes[kGeneric] = attributeText(*query.attrGeneric);
  if (query.attrAccount) attributes[kAccount] = attributeText(*query.attrAccount);
  if (query.attrService) attributes[kService] = *query.attrService;
  return attributes;
}

Attributes itemAttributesOf(const platform::KeychainQuery& query) {
  const platform::KeychainItemAttributes item = platform::keychainAttributesOf(query);
  // Always four keys, empty text for absent bytes, so a created item carries every attribute and a
  // later search on any of them can match it.
  return {{kClass, item.secClass},
          {kGeneric, attributeText(item.generic)},
          {kAccount, attributeText(item.account)},
          {kService, item.service}};
}

const SecretSchema* calmoraSchema() {
  static const SecretSchema schema = [] {
    // Value-initialised, so the attribute slots after the fourth have null names, which end
    // libsecret's attribute list. SECRET_SCHEMA_NONE keeps the schema name part of every search,
    // so only items stored under this schema are found.
    SecretSchema s{};
    s.name = "com.quorvel.Calmora.GenericPassword";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {kClass, SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {kGeneric, SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {kAccount, SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[3] = {kService, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

bool connectService(GObjectPtr<SecretService>& service, GCancellable* cancellable) {
  GError* error = nullptr;
  // reset takes ownership of the returned reference. A null service without an error still counts
  // as failure.
  service.reset(secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, &error));
  return succeeded(error) && service != nullptr;
}

bool findItems(SecretService* service, const Attributes& attributes, bool loadSecrets, GCancellable* cancellable,
               Matches& matches) {
  GError* error = nullptr;
  // No SECRET_SEARCH_UNLOCK: a search that unlocks would prompt.
  const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
  GList* items = secret_service_search_sync(service, calmoraSchema(), hashTableOf(attributes).get(), flags, cancellable, &error);
  if (!succeeded(error)) return false;
  for (GList* entry = items; entry != nullptr; entry = entry->next) {
    auto* item = static_cast<SecretItem*>(entry->data);
    (secret_item_get_locked(item) ? matches.locked : matches.unlocked).emplace_back(item);
  }
  g_list_free(items);  // the items' references moved into `matches`
  return true;
}

CollectionState defaultCollection(SecretService* service, GCancellable* cancellable,
                                  GObjectPtr<SecretCollection>& collection) {
  GError* error = nullptr;
  collection.reset(secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                                    cancellable, &error));
  if (!succeeded(error)) return CollectionState::failed;
  // A null collection with no error means no default alias resolves: missing, not failed.
  if (collection == nullptr) return CollectionState::missing;
  return secret_collection_get_locked(collection.get()) ? CollectionState::locked : CollectionState::unlocked;
}

bool createItem(SecretCollection* collection, const Attributes& attributes, const std::string& label,
                const platform::Bytes& data, GCancellable* cancellable) {
  GError* error = nullptr;
  SecretValue* value = valueOf(data);
  GObjectPtr<SecretItem> item(secret_item_create_sync(collection, calmoraSchema(), hashTableOf(attributes).get(),
                                                      label.c_str(), value, SECRET_ITEM_CREATE_NONE, cancellable, &error));
  // The value is released right after the call in either outcome; the created item is only checked
  // and then released.
  secret_value_unref(value);
  return succeeded(error) && item != nullptr;
}

bool setItemData(SecretItem* item, const platform::Bytes& data, GCancellable* cancellable) {
  GError* error = nullptr;
  SecretValue* value = valueOf(data);
  const gboolean ok = secret_item_set_secret_sync(item, value, cancellable, &error);
  secret_value_unref(value);
  return succeeded(error) && ok;
}

bool deleteItem(SecretItem* item, GCancellable* cancellable) {
  GError* error = nullptr;
  const gboolean ok = secret_item_delete_sync(item, cancellable, &error);
  return succeeded(error) && ok;
}

bool itemData(SecretItem* item, platform::Bytes& data) {
  SecretValue* value = secret_item_get_secret(item);
  // Null when the item's secret was not loaded, e.g. when the search ran without loadSecrets.
  if (value == nullptr) return false;
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  // `bytes` points into `value`, so it is copied into `data` before the reference is dropped.
  data.assign(reinterpret_cast<const std::uint8_t*>(bytes), reinterpret_cast<const std::uint8_t*>(bytes) + length);
  secret_value_unref(value);
  return true;
}

}  // namespace desktop::keychain
