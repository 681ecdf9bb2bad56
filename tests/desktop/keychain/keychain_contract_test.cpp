// What the password store relies on of the keychain, checked alike on the
// simulated machine's keychain and on the desktop's Secret Service.
#include <functional>

#include "keychain_fixture.h"

namespace desktop::testing {
namespace {

using namespace platform;

struct Backend {
  std::string name;
  std::function<std::unique_ptr<Keychain>(sim::KeychainState&)> make;
};

class KeychainContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam().name == "desktop") requireKeyringSession();
    keychain_ = GetParam().make(simState_);
  }
  void TearDown() override {
    KeychainQuery everything;
    everything.attrService = service_;
    while (keychain_->remove(everything) == errSecSuccess) {
    }
  }

  OSStatus read(const KeychainQuery& query, std::optional<Bytes>& data) {
    data.reset();
    return keychain_->copyMatching(forReading(query), &data);
  }

  sim::KeychainState simState_;
  std::unique_ptr<Keychain> keychain_;
  const std::string service_ = uniqueService();
};

TEST_P(KeychainContract, StatusesThroughAnItemsLife) {
  const KeychainQuery query = passwordQuery(service_);
  std::optional<Bytes> data;
  EXPECT_EQ(read(query, data), errSecItemNotFound);
  EXPECT_FALSE(data.has_value());
  EXPECT_EQ(keychain_->update(query, withData({}, bytesOf("x"))), errSecItemNotFound);
  EXPECT_EQ(keychain_->remove(query), errSecItemNotFound);

  ASSERT_EQ(keychain_->add(withData(query, bytesOf("first"))), errSecSuccess);
  ASSERT_EQ(read(query, data), errSecSuccess);
  EXPECT_EQ(data, bytesOf("first"));
  EXPECT_EQ(keychain_->add(withData(query, bytesOf("second"))), errSecDuplicateItem);
  ASSERT_EQ(read(query, data), errSecSuccess);
  EXPECT_EQ(data, bytesOf("first")) << "a refused add changed the item";

  ASSERT_EQ(keychain_->update(query, withData({}, bytesOf("plimsorb"))), errSecSuccess);
  ASSERT_EQ(read(query, data), errSecSuccess);
  EXPECT_EQ(data, bytesOf("plimsorb"));

  ASSERT_EQ(keychain_->remove(query), errSecSuccess);
  EXPECT_EQ(read(query, data), errSecItemNotFound);
}

TEST_P(KeychainContract, EveryAttributeMustMatch) {
  ASSERT_EQ(keychain_->add(withData(passwordQuery(service_), bytesOf("secret"))), errSecSuccess);
  std::optional<Bytes> data;

  KeychainQuery otherGeneric = passwordQuery(service_);
  otherGeneric.attrGeneric = bytesOf("com.quorvel.other");
  EXPECT_EQ(read(otherGeneric, data), errSecItemNotFound);
  EXPECT_EQ(keychain_->update(otherGeneric, withData({}, bytesOf("x"))), errSecItemNotFound);
  EXPECT_EQ(keychain_->remove(otherGeneric), errSecItemNotFound);
  // One generic password per account and service, whatever the generic attribute.
  EXPECT_EQ(keychain_->add(withData(otherGeneric, bytesOf("x"))), errSecDuplicateItem);

  EXPECT_EQ(read(passwordQuery(service_ + ".renamed"), data), errSecItemNotFound);
  EXPECT_EQ(read(passwordQuery(service_, "com.quorvel.Calmora-pro "), data), errSecItemNotFound);
  KeychainQuery otherClass = passwordQuery(service_);
  otherClass.secClass = "inet";
  EXPECT_EQ(read(otherClass, data), errSecItemNotFound);

  ASSERT_EQ(read(passwordQuery(service_), data), errSecSuccess);
  EXPECT_EQ(data, bytesOf("secret"));
}

TEST_P(KeychainContract, StoredBytesComeBackAsBytes) {
  const std::pair<const char*, Bytes> payloads[] = {
      {"not UTF-8", {0xFF, 0xFE, 0x80}},
      {"with NUL", {'a', 0x00, 'b', 0x00}},
      {"empty", {}},
      {"non-ASCII text", bytesOf("pässwörd ✓")},
  };
  for (const auto& [what, payload] : payloads) {
    const KeychainQuery query = passwordQuery(service_, what);
    ASSERT_EQ(keychain_->add(withData(query, payload)), errSecSuccess) << what;
    std::optional<Bytes> data;
    ASSERT_EQ(read(query, data), errSecSuccess) << what;
    EXPECT_EQ(data, payload) << what;
  }
  // Attributes that are not UTF-8 match exactly too.
  KeychainQuery binary = passwordQuery(service_);
  binary.attrAccount = Bytes{0xC3, 0x28};
  binary.attrGeneric = Bytes{0xC3, 0x28};
  ASSERT_EQ(keychain_->add(withData(binary, bytesOf("b"))), errSecSuccess);
  std::optional<Bytes> data;
  ASSERT_EQ(read(binary, data), errSecSuccess);
  EXPECT_EQ(data, bytesOf("b"));
  binary.attrAccount = Bytes{0xC3, 0x29};
  EXPECT_EQ(read(binary, data), errSecItemNotFound);
}

TEST_P(KeychainContract, AnAddWithoutAClassIsRefused) {
  KeychainQuery query = withData(passwordQuery(service_), bytesOf("x"));
  query.secClass.reset();
  EXPECT_EQ(keychain_->add(query), errSecParam);
  std::optional<Bytes> data;
  EXPECT_EQ(read(passwordQuery(service_), data), errSecItemNotFound);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, KeychainContract,
    ::testing::Values(Backend{"sim",
                              [](sim::KeychainState& state) -> std::unique_ptr<Keychain> {
                                return std::make_unique<sim::SimKeychain>(state, [](const std::string&) {});
                              }},
                      Backend{"desktop", [](sim::KeychainState&) { return keychain::makeKeychain(); }}),
    [](const ::testing::TestParamInfo<Backend>& backend) { return backend.param.name; });

}  // namespace
}  // namespace desktop::testing
