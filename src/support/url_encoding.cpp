#include "support/url_encoding.h"

#include <string_view>

namespace calmora {

namespace {

// Punctuation the host-allowed set keeps; note "&" and "=" are among them,
// so query separators inside an encoded field are passed through unchanged.
constexpr std::string_view kKeptPunctuation = "-._~!$&'()*+,;=:[]";

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

bool isHostAllowed(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
      (byte >= '0' && byte <= '9')) {
    return true;
  }
  // Bytes of 0x80 and above are never kept; the cast below is only reached
  // for ASCII, where char and unsigned char agree.
  if (byte >= 0x80) {
    return false;
  }
  return kKeptPunctuation.find(static_cast<char>(byte)) != std::string_view::npos;
}

std::string percentEncodeHostAllowed(const std::string& utf8) {
  std::string encoded;
  encoded.reserve(utf8.size());
  for (const char ch : utf8) {
    const auto byte = static_cast<unsigned char>(ch);
    if (isHostAllowed(byte)) {
      encoded.push_back(ch);
      continue;
    }
    encoded.push_back('%');
    encoded.push_back(kHexDigits[byte >> 4]);
    encoded.push_back(kHexDigits[byte & 0x0F]);
  }
  return encoded;
}

}  // namespace calmora
