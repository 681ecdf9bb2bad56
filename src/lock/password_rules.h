// How the lock reads the result of a password search and writes a new
// password. Shared by the lock sequence, the password dialog and the quit guard.
#pragma once

#include <optional>
#include <string>

namespace calmora {

class AppDelegate;

// The one keychain item the lock keeps, whatever the bundle is called.
inline const std::string kPasswordIdentifier = "com.quorvel.Calmora-pro";
// What a reset leaves in the item until a new password is set.
inline const std::string kResetPlaceholder = "plimsorb";

// A search result with text in it. Empty, unreadable and undecodable (null)
// results all mean that a new password has to be asked for.
bool holdsPassword(const std::optional<std::string>& stored);

// Exact, case-sensitive equality. Undecodable bytes (null) equal no text.
bool matchesPassword(const std::string& typed, const std::optional<std::string>& stored);

// Searches, then creates the item when there is none or updates it when it
// exists. Undecodable bytes (null) mean the item does exist, so it is updated:
// a create would meet that item and change nothing.
void storePassword(AppDelegate& delegate, const std::string& password);

}  // namespace calmora
