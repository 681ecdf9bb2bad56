// Every scenario under tests/scenarios/NAME.scn runs on a fresh machine and
// must print exactly NAME.trace; so must every examples/NAME.scn that has a
// tests/scenarios/example-NAME.trace. Regenerate one by running calmora-sim on
// it and reading the result carefully before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario_fixture.h"

namespace {

// Reads the whole file into one string through its stream buffer.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Recorded {
  std::filesystem::path script;
  std::filesystem::path trace;
};

// Pairs each .scn in the scenario directory with the .trace of the same stem whether or not that
// file exists, so a missing one fails the test. An example .scn is taken only when its
// example-NAME.trace exists.
std::vector<Recorded> scenarioFiles() {
  std::vector<Recorded> files;
  const std::filesystem::path recorded = CALMORA_SCENARIO_DIR;
  for (const auto& entry : std::filesystem::directory_iterator(recorded))
    if (entry.path().extension() == ".scn")
      files.push_back({entry.path(), std::filesystem::path(entry.path()).replace_extension(".trace")});
  for (const auto& entry : std::filesystem::directory_iterator(CALMORA_EXAMPLES_DIR)) {
    const auto trace = recorded / ("example-" + entry.path().stem().string() + ".trace");
    if (entry.path().extension() == ".scn" && std::filesystem::exists(trace)) files.push_back({entry.path(), trace});
  }
  // directory_iterator gives no fixed order, so the pairs are sorted by trace path to keep the
  // test list stable.
  std::sort(files.begin(), files.end(), [](const Recorded& a, const Recorded& b) { return a.trace < b.trace; });
  return files;
}

class ExpectedTrace : public ::testing::TestWithParam<Recorded> {};
// With no scenario files the suite has no instances, and this stops gtest from reporting that as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ExpectedTrace);

TEST_P(ExpectedTrace, MatchesTheRecordedTrace) {
  const auto script = GetParam().script;
  const auto expectedPath = GetParam().trace;
  ASSERT_TRUE(std::filesystem::exists(expectedPath)) << expectedPath << " is missing";
  calmora_test::Scenario run(readFile(script));
  ASSERT_EQ(run.status(), 0) << run.error();
  std::string actual;
  // Every line gets a newline, so a recorded trace must end with one after its last line.
  for (const auto& line : run.trace()) actual += line + "\n";
  EXPECT_EQ(actual, readFile(expectedPath)) << "scenario " << script.filename();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ExpectedTrace, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<Recorded>& param) {
                           // Test names come from the trace stem with each non-alphanumeric
                           // character turned into '_', so example-NAME becomes example_NAME.
                           std::string name = param.param.trace.stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
