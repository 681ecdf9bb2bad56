/*
 * Checks the support link helpers on their own, without the simulated machine. Mail links are
 * built by percent-escaping the address, subject and body per UTF-8 byte and joining them as a
 * mailto link with SUBJECT and BODY fields. The tag table is indexed by a signed 64-bit tag,
 * giving an empty string out of range. The promo title and link tables are parallel arrays whose
 * lookup falls back to the maker search link, and the fixed store, search and address values are
 * checked for shape only.
 */
#include "support/support_links.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>

namespace calmora::support {
namespace {

// compare clamps the length to the text, so a text shorter than the prefix gives nonzero instead
// of throwing.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(MailLink, EncodesSubjectBodyAndAddressForVersion142) {
  const std::string subject = "Calmora pro v1.4.2 - support request";
  const std::string body = "Hi Quorvel,\n\nApp version: 1.4.2\nProblem: ";
  const std::string link = mailLink(subject, body, "help@quorvel.example");

  // Spaces, newlines and the at sign are escaped as %20, %0A and %40, while commas, colons, dots
  // and hyphens pass through unchanged.
  EXPECT_EQ(link,
            "mailto:help%40quorvel.example"
            "?SUBJECT=Calmora%20pro%20v1.4.2%20-%20support%20request"
            "&BODY=Hi%20Quorvel,%0A%0AApp%20version:%201.4.2%0AProblem:%20");
}

TEST(MailLink, UsesTheSupportAddressWithItsAtSignEscaped) {
  const std::string link = mailLink("s", "b", supportAddress());
  const auto at = supportAddress().find('@');
  ASSERT_NE(at, std::string::npos);
  // Built from the one at sign found above, so the test holds whatever the configured address is.
  const std::string expectedAddress =
      supportAddress().substr(0, at) + "%40" + supportAddress().substr(at + 1);
  EXPECT_EQ(link, "mailto:" + expectedAddress + "?SUBJECT=s&BODY=b");
}

// "&" and "=" belong to the host-allowed set, so they reach the link as they
// are, while "?" and "#" in a field are still escaped.
TEST(MailLink, PassesAmpersandAndEqualsThroughButEscapesQueryAndFragmentMarks) {
  EXPECT_EQ(mailLink("a=1&b=2", "x?y#z", "me@host"),
            "mailto:me%40host?SUBJECT=a=1&b=2&BODY=x%3Fy%23z");
}

TEST(MailLink, EncodesNonAsciiTextPerUtf8Byte) {
  // é is the two bytes C3 A9 and the emoji four bytes, each escaped separately.
  EXPECT_EQ(mailLink("Caf\xC3\xA9", "\xF0\x9F\x98\x80", "a@b"),
            "mailto:a%40b?SUBJECT=Caf%C3%A9&BODY=%F0%9F%98%80");
}

TEST(TagLinks, AreSixtySevenDistinctWebLinks) {
  const auto& links = tagLinks();
  ASSERT_EQ(links.size(), 67u);
  const std::set<std::string> distinct(links.begin(), links.end());
  EXPECT_EQ(distinct.size(), links.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    EXPECT_TRUE(startsWith(links[i], "https://")) << "tag " << i << ": " << links[i];
  }
}

TEST(TagLink, ReturnsTheEntryInRangeAndEmptyOutsideIt) {
  EXPECT_EQ(tagLink(0), tagLinks()[0]);
  EXPECT_EQ(tagLink(1), tagLinks()[1]);
  EXPECT_EQ(tagLink(66), tagLinks()[66]);
  EXPECT_FALSE(tagLink(0).empty());
  EXPECT_FALSE(tagLink(66).empty());

  // Valid tags are 0 to 66; negative values and both int64 extremes are included, so the lookup
  // must reject the tag before it is used as an index.
  for (const std::int64_t tag : {std::int64_t{67}, std::int64_t{-1}, std::int64_t{1000},
                                 std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_EQ(tagLink(tag), "") << "tag " << tag;
  }
}

TEST(PromoTables, ListTheTwelveTitlesInMenuOrderWithTheirOwnLinks) {
  const std::vector<std::string> expectedTitles = {
      "Snapmeadow", "Tallyloom", "Quietfern",  "Brightwick", "Paperkite",  "Slatebay",
      "Driftnote",  "Lumenpatch", "Hushgate", "Cinderleaf", "Marrowtide", "Foxglint",
  };
  EXPECT_EQ(promoTitles(), expectedTitles);

  const auto& links = promoLinks();
  ASSERT_EQ(links.size(), promoTitles().size());
  const std::set<std::string> distinct(links.begin(), links.end());
  EXPECT_EQ(distinct.size(), links.size());
  for (const auto& link : links) {
    EXPECT_TRUE(startsWith(link, "https://")) << link;
    // No promo link may equal the maker search link, or a fallback could not be told from a match.
    EXPECT_NE(link, makerSearchLink());
  }
}

TEST(PromoLinkFor, MapsEachTitleToTheLinkAtTheSamePosition) {
  EXPECT_EQ(promoLinkFor(std::string("Paperkite")), promoLinks()[4]);
  for (std::size_t i = 0; i < promoTitles().size(); ++i) {
    EXPECT_EQ(promoLinkFor(promoTitles()[i]), promoLinks()[i]) << promoTitles()[i];
  }
}

// Matching is exact: a lowercase title or one with a trailing space falls back like an unknown,
// empty or absent one.
TEST(PromoLinkFor, FallsBackToTheMakerSearchForMissingOrUnknownTitles) {
  const std::optional<std::string> cases[] = {
      std::nullopt, std::string("Unknown app"), std::string(""), std::string("paperkite"),
      std::string("Paperkite ")};
  for (const auto& represented : cases) {
    EXPECT_EQ(promoLinkFor(represented), makerSearchLink())
        << (represented ? "\"" + *represented + "\"" : std::string("nullopt"));
  }
}

TEST(FixedLinks, AreWellFormedAndDistinct) {
  EXPECT_TRUE(startsWith(productStoreLink(), "https://")) << productStoreLink();
  EXPECT_TRUE(startsWith(makerSearchLink(), "https://")) << makerSearchLink();
  EXPECT_NE(productStoreLink(), makerSearchLink());

  const auto& address = supportAddress();
  const auto at = address.find('@');
  ASSERT_NE(at, std::string::npos) << address;
  // The at sign must not be first, must be the only one, and must have a dot somewhere after it.
  EXPECT_GT(at, 0u);
  EXPECT_EQ(address.find('@', at + 1), std::string::npos) << address;
  EXPECT_NE(address.find('.', at), std::string::npos) << address;
}

}  // namespace
}  // namespace calmora::support
