// How the lock reads the result of a password search and writes a new
// password. Shared by the lock sequence, the password dialog and the quit guard.
#pragma once

#include <string>

#include "lock/stored_password.h"

namespace calmora {

class AppDelegate;

// The one keychain item the lock keeps, whatever the bundle is called.
inline const std::string kPasswordIdentifier = "com.quorvel.Calmora-pro";
// What a reset leaves in the item until a new password is set.
inline const std::string kResetPlaceholder = "plimsorb";

// A search result with text in it. No item, empty data and undecodable bytes
// all mean that a new password has to be asked for; an unreadable keychain
// does not hold one either, but asking then would replace a password that
// merely cannot be read, so callers handle that case first.
bool holdsPassword(const StoredPassword& stored);

// Exact, case-sensitive equality with the stored text ("" when no item
// exists). Undecodable bytes and an unreadable keychain equal no text.
bool matchesPassword(const std::string& typed, const StoredPassword& stored);

// Searches, then creates the item when there is none or updates it when it
// exists (also with empty data or undecodable bytes: a create would meet that
// item and change nothing).
void storePassword(AppDelegate& delegate, const std::string& password);

}  // namespace calmora
