// The fixed links of the Support menu: the promoted applications, the links
// behind the tagged "more by quorvel" items, the product's own store page and
// the support address.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace calmora::support {

// The product's name as the support texts, mails and the version label show it.
inline constexpr const char* kDisplayName = "Calmora pro";

inline constexpr std::size_t kTagLinkCount = 67;

// Titles of the promoted applications, in menu order.
const std::vector<std::string>& promoTitles();
// Store pages of the promoted applications, parallel to promoTitles().
const std::vector<std::string>& promoLinks();

// Index 0 is the maker's page in the store; 1..66 are single applications.
const std::array<std::string, kTagLinkCount>& tagLinks();

const std::string& productStoreLink();
const std::string& makerSearchLink();
const std::string& supportAddress();

// The link for a menu item's tag, or "" when the tag is out of range. The tag
// is compared as an unsigned number, so a negative tag is out of range too.
std::string tagLink(std::int64_t tag);

// The store page of the promoted application with this title; the maker's
// search listing when the title is absent or not one of promoTitles().
std::string promoLinkFor(const std::optional<std::string>& representedObject);

// A mailto: link whose address, subject and body are each percent-encoded
// with the host-allowed set. That set keeps "&" and "=", so those characters
// in a field pass through unencoded and a mail client may read them as the
// start of another header field.
std::string mailLink(const std::string& subject, const std::string& body,
                     const std::string& address);

}  // namespace calmora::support
