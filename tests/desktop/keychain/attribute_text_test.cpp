#include <gtest/gtest.h>

#include "desktop/keychain/attribute_text.h"

namespace desktop::keychain {
namespace {

platform::Bytes bytes(const std::string& text) { return platform::Bytes(text.begin(), text.end()); }

TEST(AttributeText, TextStaysReadableOtherBytesGoHexAndEveryValueComesBack) {
  const std::pair<platform::Bytes, std::string> cases[] = {
      {bytes("com.quorvel.Calmora-pro"), "com.quorvel.Calmora-pro"},
      {bytes("Grüße"), "Grüße"},
      {{}, ""},
      {{0xC3, 0x28}, "hex:c328"},              // not UTF-8
      {{'a', 0x00, 'b'}, "hex:610062"},        // NUL cannot travel as text
      {bytes("hex:41"), "hex:6865783a3431"},  // text that looks encoded is encoded
      {{0xFF}, "hex:ff"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(attributeText(value), text);
    EXPECT_EQ(attributeBytes(text), value) << text;
  }
  EXPECT_EQ(attributeBytes("hex:4"), std::nullopt);
  EXPECT_EQ(attributeBytes("hex:zz"), std::nullopt);
  EXPECT_EQ(attributeBytes("hex:4A"), std::nullopt);  // only what attributeText writes
}

}  // namespace
}  // namespace desktop::keychain
