// The keychain under test: the simulated machine's, or the desktop's Secret
// Service inside a private session (gnome-keyring, its login collection
// unlocked with a non-empty password).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/keychain/secret_service_keychain.h"
#include "platform/keychain.h"
#include "sim/keychain_store.h"

namespace desktop::testing {

inline platform::Bytes bytesOf(const std::string& text) { return platform::Bytes(text.begin(), text.end()); }

// A query as the password store builds it, with a service of the test's own
// so that tests never see each other's items.
inline platform::KeychainQuery passwordQuery(const std::string& service, const std::string& identifier = "com.quorvel.Calmora-pro") {
  platform::KeychainQuery query;
  query.secClass = platform::kSecClassGenericPassword;
  query.attrGeneric = bytesOf(identifier);
  query.attrAccount = bytesOf(identifier);
  query.attrService = service;
  return query;
}

inline platform::KeychainQuery withData(platform::KeychainQuery query, platform::Bytes data) {
  query.valueData = std::move(data);
  return query;
}

inline platform::KeychainQuery forReading(platform::KeychainQuery query) {
  query.matchLimitOne = true;
  query.returnData = true;
  return query;
}

inline void requireKeyringSession() {
  const char* password = std::getenv("CALMORA_KEYRING_PASSWORD");
  ASSERT_TRUE(password != nullptr && *password != '\0')
      << "run this suite inside scripts/desktop-session.sh (it starts and unlocks gnome-keyring)";
}

inline std::string uniqueService() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("com.quorvel.test.") + test->test_suite_name() + "." + test->name();
  for (char& c : name)
    if (c == '/') c = '.';
  return name;
}

}  // namespace desktop::testing
