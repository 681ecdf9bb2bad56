/*
 * Holds the Support menu's fixed store links and builds links from them. Each table is a
 * function-local static, built on its first call and returned by reference, so every caller shares
 * one copy and static initialisation order does not matter. promoLinkFor finds a title in
 * promoTitles and returns the entry at the same index in promoLinks. tagLink indexes tagLinks
 * directly by a menu tag, and mailLink joins three percent-encoded fields into a mailto: link.
 */
#include "support/support_links.h"

#include "platform/format.h"
#include "support/url_encoding.h"

namespace calmora::support {

const std::vector<std::string>& promoTitles() {
  // Twelve titles. Each position must match the store page at the same position in promoLinks,
  // since promoLinkFor pairs them by index alone.
  static const std::vector<std::string> titles = {
      "Snapmeadow", "Tallyloom", "Quietfern",  "Brightwick", "Paperkite",  "Slatebay",
      "Driftnote",  "Lumenpatch", "Hushgate", "Cinderleaf", "Marrowtide", "Foxglint",
  };
  return titles;
}

const std::vector<std::string>& promoLinks() {
  // Entries 1 to 12 of tagLinks repeat these pages in the same order, so changing one table
  // generally means changing the other.
  static const std::vector<std::string> links = {
      "https://apps.store.example/app/snapmeadow/id1600000101",
      "https://apps.store.example/app/tallyloom/id1600000102",
      "https://apps.store.example/app/quietfern/id1600000103",
      "https://apps.store.example/app/brightwick/id1600000104",
      "https://apps.store.example/app/paperkite/id1600000105",
      "https://apps.store.example/app/slatebay/id1600000106",
      "https://apps.store.example/app/driftnote/id1600000107",
      "https://apps.store.example/app/lumenpatch/id1600000108",
      "https://apps.store.example/app/hushgate/id1600000109",
      "https://apps.store.example/app/cinderleaf/id1600000110",
      "https://apps.store.example/app/marrowtide/id1600000111",
      "https://apps.store.example/app/foxglint/id1600000112",
  };
  return links;
}

// The array size is fixed at kTagLinkCount. A shorter initialiser would leave the trailing entries
// as empty strings, which tagLink would return and callers would treat as no link.
const std::array<std::string, kTagLinkCount>& tagLinks() {
  static const std::array<std::string, kTagLinkCount> links = {
      "https://apps.store.example/developer/quorvel/id1600000100",  // 0: the maker
      "https://apps.store.example/app/snapmeadow/id1600000101",  // 1
      "https://apps.store.example/app/tallyloom/id1600000102",  // 2
      "https://apps.store.example/app/quietfern/id1600000103",  // 3
      "https://apps.store.example/app/brightwick/id1600000104",  // 4
      "https://apps.store.example/app/paperkite/id1600000105",  // 5
      "https://apps.store.example/app/slatebay/id1600000106",  // 6
      "https://apps.store.example/app/driftnote/id1600000107",  // 7
      "https://apps.store.example/app/lumenpatch/id1600000108",  // 8
      "https://apps.store.example/app/hushgate/id1600000109",  // 9
      "https://apps.store.example/app/cinderleaf/id1600000110",  // 10
      "https://apps.store.example/app/marrowtide/id1600000111",  // 11
      "https://apps.store.example/app/foxglint/id1600000112",  // 12
      "https://apps.store.example/app/pebblecast/id1600000113",  // 13
      "https://apps.store.example/app/wrenfold/id1600000114",  // 14
      "https://apps.store.example/app/mossledger/id1600000115",  // 15
      "https://apps.store.example/app/glowmarsh/id1600000116",  // 16
      "https://apps.store.example/app/emberquill/id1600000117",  // 17
      "https://apps.store.example/app/nightcairn/id1600000118",  // 18
      "https://apps.store.example/app/saltwhistle/id1600000119",  // 19
      "https://apps.store.example/app/copperlane/id1600000120",  // 20
      "https://apps.store.example/app/ravenmint/id1600000121",  // 21
      "https://apps.store.example/app/dewpoint-notes/id1600000122",  // 22
      "https://apps.store.example/app/thistledown/id1600000123",  // 23
      "https://apps.store.example/app/orbitmoss/id1600000124",  // 24
      "https://apps.store.example/app/hollowbeam/id1600000125",  // 25
      "https://apps.store.example/app/quillharbor/id1600000126",  // 26
      "https://apps.store.example/app/starling-clip/id1600000127",  // 27
      "https://apps.store.example/app/brambleframe/id1600000128",  // 28
      "https://apps.store.example/app/flintpath/id1600000129",  // 29
      "https://apps.store.example/app/mistvale/id1600000130",  // 30
      "https://apps.store.example/app/juniper-dock/id1600000131",  // 31
      "https://apps.store.example/app/lanternfly/id1600000132",  // 32
      "https://apps.store.example/app/gravelsong/id1600000133",  // 33
      "https://apps.store.example/app/tidemark/id1600000134",  // 34
      "https://apps.store.example/app/ashgrove/id1600000135",  // 35
      "https://apps.store.example/app/pinecrest-timer/id1600000136",  // 36
      "https://apps.store.example/app/velvetroot/id1600000137",  // 37
      "https://apps.store.example/app/sparrowdesk/id1600000138",  // 38
      "https://apps.store.example/app/coldbrook/id1600000139",  // 39
      "https://apps.store.example/app/ironpetal/id1600000140",  // 40
      "https://apps.store.example/app/wispfield/id1600000141",  // 41
      "https://apps.store.example/app/harborlight/id1600000142",  // 42
      "https://apps.store.example/app/cloverstack/id1600000143",  // 43
      "https://apps.store.example/app/duskwell/id1600000144",  // 44
      "https://apps.store.example/app/fernhollow/id1600000145",  // 45
      "https://apps.store.example/app/gildpine/id1600000146",  // 46
      "https://apps.store.example/app/kestrel-keys/id1600000147",  // 47
      "https://apps.store.example/app/larkspin/id1600000148",  // 48
      "https://apps.store.example/app/mirebloom/id1600000149",  // 49
      "https://apps.store.example/app/nettlecove/id1600000150",  // 50
      "https://apps.store.example/app/oakhush/id1600000151",  // 51
      "https://apps.store.example/app/plumstone/id1600000152",  // 52
      "https://apps.store.example/app/quarrymint/id1600000153",  // 53
      "https://apps.store.example/app/rushlight/id1600000154",  // 54
      "https://apps.store.example/app/sagebrook/id1600000155",  // 55
      "https://apps.store.example/app/tansyglow/id1600000156",  // 56
      "https://apps.store.example/app/umberline/id1600000157",  // 57
      "https://apps.store.example/app/vesperleaf/id1600000158",  // 58
      "https://apps.store.example/app/willowcast/id1600000159",  // 59
      "https://apps.store.example/app/yarrowdesk/id1600000160",  // 60
      "https://apps.store.example/app/zephyrnote/id1600000161",  // 61
      "https://apps.store.example/app/amberwick/id1600000162",  // 62
      "https://apps.store.example/app/birchpulse/id1600000163",  // 63
      "https://apps.store.example/app/cobaltmoor/id1600000164",  // 64
      "https://apps.store.example/app/dapplewave/id1600000165",  // 65
      "https://apps.store.example/app/elmshade/id1600000166",  // 66
  };
  return links;
}

const std::string& productStoreLink() {
  static const std::string link = "https://apps.store.example/app/calmora-pro/id1600000099";
  return link;
}

// Also the fallback in promoLinkFor for an absent or unknown title.
const std::string& makerSearchLink() {
  static const std::string link = "https://apps.store.example/search?term=quorvel";
  return link;
}

const std::string& supportAddress() {
  static const std::string address = "support@quorvel.example";
  return address;
}

std::string tagLink(std::int64_t tag) {
  // Negative tags wrap to huge unsigned values and so fail the bound check.
  const auto index = static_cast<std::uint64_t>(tag);
  // An index equal to the count is already past the end. With 67 entries, tag 66 is the last one
  // that yields a link, and tag 67 returns an empty string.
  if (index >= kTagLinkCount) {
    // An empty result means no link; callers check for it before opening anything.
    return {};
  }
  return tagLinks()[static_cast<std::size_t>(index)];
}

std::string promoLinkFor(const std::optional<std::string>& representedObject) {
  // An item without a represented object falls back to the search listing rather than opening
  // nothing.
  if (!representedObject) {
    return makerSearchLink();
  }
  const auto& titles = promoTitles();
  // A linear scan with exact, case-sensitive comparison; if a title appears twice, the first match
  // wins.
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (titles[i] == *representedObject) {
      // The index comes from the titles list, so promoLinks must have at least as many entries as
      // promoTitles.
      return promoLinks()[i];
    }
  }
  // An unknown title also lands here, so this function never returns an empty string.
  return makerSearchLink();
}

std::string mailLink(const std::string& subject, const std::string& body,
                     const std::string& address) {
  // Only the values are encoded; the SUBJECT= and BODY= names are added around the encoded text.
  const std::string subjectField = platform::stringWithFormat("SUBJECT=%@", percentEncodeHostAllowed(subject));
  const std::string bodyField = platform::stringWithFormat("BODY=%@", percentEncodeHostAllowed(body));
  // The address is encoded with the same set as the other two fields. The query always lists the
  // subject first, then the body.
  return platform::stringWithFormat("mailto:%@?%@&%@", percentEncodeHostAllowed(address), subjectField, bodyField);
}

}  // namespace calmora::support
