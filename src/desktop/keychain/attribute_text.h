// Keychain attributes are bytes; Secret Service attributes are text. Bytes
// that are UTF-8 (without NUL) are stored as that text, so a person finds the
// item by name in the desktop's keyring viewer; any other bytes, and text that
// itself begins with the marker, as "hex:" and their hexadecimal digits. The
// mapping is one to one, so an exact attribute match stays exact.
#pragma once

#include <optional>
#include <string>

#include "platform/keychain.h"

namespace desktop::keychain {

std::string attributeText(const platform::Bytes& bytes);
std::optional<platform::Bytes> attributeBytes(const std::string& text);

}  // namespace desktop::keychain
