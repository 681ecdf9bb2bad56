// Text from bytes: decoding UTF-8 as the platform's string object does.
#pragma once

#include <optional>
#include <string>

#include "platform/keychain.h"  // Bytes

namespace platform {

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut-off sequence.
bool isWellFormedUtf8(const Bytes& bytes);

// The text the bytes encode as UTF-8; none (null) when they are not UTF-8.
std::optional<std::string> stringWithUTF8Bytes(const Bytes& bytes);

}  // namespace platform
