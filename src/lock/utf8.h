// Whether stored password bytes decode as UTF-8 text.
#pragma once

#include "platform/keychain.h"

namespace calmora {

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no cut-off sequence. Text decoding refuses exactly
// these, so the password store reports them as unreadable (null).
bool isWellFormedUtf8(const platform::Bytes& bytes);

}  // namespace calmora
