// The support example a newcomer runs must keep working and keep showing
// every link the Support menu hands to the system.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/support_links.h"
#include "support_scenarios.h"

namespace calmora_test::support {
namespace {

namespace links = calmora::support;

TEST(SupportExample, OpensTheTipsAtFirstStartAndShowsEverySupportLink) {
  // The example script is read whole and run as one scenario, the same text a newcomer would run.
  std::ifstream in(std::string(CALMORA_EXAMPLES_DIR) + "/support.scn");
  ASSERT_TRUE(in) << "examples/support.scn is missing";
  std::ostringstream script;
  script << in.rdbuf();
  Scenario run(script.str());
  ASSERT_EQ(run.status(), 0) << run.error();

  // These checks pin the first-start state: the tips window in front on its last picture, the
  // autostart alert, policy 0 and a stored dock setting of 1.
  EXPECT_TRUE(run.has("main ui tipWindow front"));
  EXPECT_TRUE(run.has("main ui picCount text \"8 of 8\""));
  EXPECT_TRUE(run.has("main alert \"Tips for 'Auto open at login'\""));
  EXPECT_TRUE(run.has("main policy 0"));
  EXPECT_TRUE(run.has("main defaults iDock 1"));

  const auto opened = run.eventsWith("main open-url");
  // Order is pinned: store and maker search first, the support mail third, six links from the tag,
  // promo and fixed tables, the feature mail tenth and maker search last, eleven in all.
  ASSERT_EQ(opened.size(), 11u) << run.dump();
  const std::vector<std::string> expectedStart = {
      openUrl(links::productStoreLink()), openUrl(links::makerSearchLink())};
  EXPECT_EQ(std::vector<std::string>(opened.begin(), opened.begin() + 2), expectedStart);
  // The mail links are matched by substring, so only the mailto scheme and the words of each
  // subject are checked, not the full body.
  EXPECT_NE(opened[2].find("mailto:"), std::string::npos);
  EXPECT_NE(opened[2].find("support%20request"), std::string::npos);
  const std::vector<std::string> expectedMiddle = {
      openUrl(links::tagLinks()[0]),      openUrl(links::tagLinks()[1]),     openUrl(links::tagLinks()[66]),
      openUrl(links::promoLinks()[4]),    openUrl(links::makerSearchLink()), openUrl(links::productStoreLink())};
  EXPECT_EQ(std::vector<std::string>(opened.begin() + 3, opened.begin() + 9), expectedMiddle);
  EXPECT_NE(opened[9].find("frature%20request"), std::string::npos);
  EXPECT_EQ(opened[10], openUrl(links::makerSearchLink()));
}

}  // namespace
}  // namespace calmora_test::support
