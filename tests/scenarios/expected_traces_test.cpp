// Every scenario under tests/scenarios/NAME.scn runs on a fresh machine and
// must print exactly NAME.trace (regenerate one by running calmora-sim on it
// and reading the result carefully before committing it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario_fixture.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::filesystem::path> scenarioFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(CALMORA_SCENARIO_DIR))
    if (entry.path().extension() == ".scn") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class ExpectedTrace : public ::testing::TestWithParam<std::filesystem::path> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ExpectedTrace);

TEST_P(ExpectedTrace, MatchesTheRecordedTrace) {
  const auto script = GetParam();
  auto expectedPath = script;
  expectedPath.replace_extension(".trace");
  ASSERT_TRUE(std::filesystem::exists(expectedPath)) << expectedPath << " is missing";
  calmora_test::Scenario run(readFile(script));
  ASSERT_EQ(run.status(), 0) << run.error();
  std::string actual;
  for (const auto& line : run.trace()) actual += line + "\n";
  EXPECT_EQ(actual, readFile(expectedPath)) << "scenario " << script.filename();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ExpectedTrace, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& param) {
                           std::string name = param.param.stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
