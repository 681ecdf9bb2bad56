/*
 * Converts keychain attribute bytes to Secret Service text and back. attributeText keeps valid
 * UTF-8 as it is and hex-encodes everything else behind the marker. attributeBytes reverses this
 * and rejects malformed hex with nullopt.
 */
#include "desktop/keychain/attribute_text.h"

#include <glib.h>

namespace desktop::keychain {
namespace {

constexpr const char* kHexMarker = "hex:";

bool isPlainText(const platform::Bytes& bytes) {
  const auto* text = reinterpret_cast<const gchar*>(bytes.data());
  // With an explicit length, a NUL byte makes the check fail, as it must: it
  // could not travel as a C string.
  if (!bytes.empty() && !g_utf8_validate(text, static_cast<gssize>(bytes.size()), nullptr)) return false;
  // Empty bytes pass as plain text and give "". Text that starts with the marker is encoded
  // instead, e.g. "hex:1" becomes "hex:6865783a31", so decoding cannot mistake it for hex.
  return std::string(text, bytes.size()).rfind(kHexMarker, 0) != 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Only lowercase digits are accepted, as attributeText writes them, so "hex:AB" is rejected.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string attributeText(const platform::Bytes& bytes) {
  if (isPlainText(bytes)) return std::string(bytes.begin(), bytes.end());
  static const char* digits = "0123456789abcdef";
  std::string text = kHexMarker;
  for (std::uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

std::optional<platform::Bytes> attributeBytes(const std::string& text) {
  if (text.rfind(kHexMarker, 0) != 0) return platform::Bytes(text.begin(), text.end());
  const std::string digits = text.substr(std::char_traits<char>::length(kHexMarker));
  // An odd digit count, e.g. "hex:abc", cannot form whole bytes.
  if (digits.size() % 2 != 0) return std::nullopt;
  platform::Bytes bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const int high = hexValue(digits[i]), low = hexValue(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

}  // namespace desktop::keychain
