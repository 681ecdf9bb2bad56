// Stored defaults are checked where they are read: a value that does not fit
// what the program asks for reads as a missing key does, so it never reaches
// an integer cast that overflows or the audio device as NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "lock/lock_scripts.h"
#include "platform/defaults_values.h"
#include "scenario_fixture.h"

namespace {

using calmora_test::Scenario;
using platform::DefaultsValue;

// Each case pairs one stored value with what the integer read and the float read must give; 0 is
// the expected read wherever the value has to count as missing.
struct StoredValue {
  const char* name;
  DefaultsValue value;
  std::int64_t asInteger;
  float asFloat;
};

// Googletest calls this to print a parameter, so a failing case shows its name instead of the
// bytes of the struct.
void PrintTo(const StoredValue& c, std::ostream* out) { *out << c.name; }

class ReadingAStoredValue : public ::testing::TestWithParam<StoredValue> {};

TEST_P(ReadingAStoredValue, GivesAUsableNumberOrWhatAMissingKeyGives) {
  const auto& c = GetParam();
  EXPECT_EQ(platform::defaultsInteger(c.value), c.asInteger);
  const float read = platform::defaultsFloat(c.value);
  // Asserted before the comparison so a NaN or infinite read stops the case with its own failure
  // rather than as a float mismatch.
  ASSERT_TRUE(std::isfinite(read));
  EXPECT_FLOAT_EQ(read, c.asFloat);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Worked cases: 2^63 is one past the largest int64, so the integer read is 0 while the float keeps
// it; -2^63 is exactly the lowest int64 and survives; 1e300 is past the float range, so both reads
// give 0; text reads its leading digits, so 12abc gives 12 and 1e400 gives integer 1 yet float 0
// because its exponent overflows.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadingAStoredValue,
    ::testing::Values(
        StoredValue{"Integer", DefaultsValue{std::int64_t{7}}, 7, 7.0F},
        StoredValue{"DecimalTruncates", DefaultsValue{-2.75}, -2, -2.75F},
        StoredValue{"LowestIntegerExactly", DefaultsValue{-9223372036854775808.0}, std::numeric_limits<std::int64_t>::min(),
                    -9223372036854775808.0F},
        StoredValue{"DecimalPastTheLargestInteger", DefaultsValue{99999999999999999999.0}, 0, 99999999999999999999.0F},
        StoredValue{"DecimalTwoToThe63", DefaultsValue{9223372036854775808.0}, 0, 9223372036854775808.0F},
        StoredValue{"DecimalPastAFloat", DefaultsValue{1e300}, 0, 0.0F},
        StoredValue{"NaN", DefaultsValue{kNaN}, 0, 0.0F},
        StoredValue{"Infinity", DefaultsValue{-kInfinity}, 0, 0.0F},
        StoredValue{"TextNumber", DefaultsValue{std::string("12abc")}, 12, 12.0F},
        StoredValue{"TextNan", DefaultsValue{std::string("nan")}, 0, 0.0F},
        StoredValue{"TextOverflowingExponent", DefaultsValue{std::string("1e400")}, 1, 0.0F},
        StoredValue{"TextTooManyDigits", DefaultsValue{std::string("99999999999999999999")}, 0, 99999999999999999999.0F}),
    [](const ::testing::TestParamInfo<StoredValue>& param) { return std::string(param.param.name); });

// The volume written back on unlock, from a stored value that is no volume.
class SavedVolumeThatIsNoVolume : public ::testing::TestWithParam<const char*> {};

// The same unusable text is stored under both volume keys, then the scenario unlocks; every volume
// write must stay within 0 to 1.
TEST_P(SavedVolumeThatIsNoVolume, CountsAsNotSavedAndNeverReachesTheDevice) {
  Scenario run(lock_test::launchLocked() + "defaults v-left " + GetParam() + "\ndefaults v-right " + GetParam() + "\n" +
               lock_test::unlockWith("secret"));
  ASSERT_EQ(run.status(), 0) << run.error();
  ASSERT_TRUE(run.has("menu realMenu")) << run.dump();
  const auto writes = run.eventsWith("audio set volm");
  ASSERT_FALSE(writes.empty()) << run.dump();
  for (const auto& line : writes) {
    // Takes the number after the last space; a written nan parses to NaN, both comparisons below
    // are then false, and the case fails.
    const double volume = std::stod(line.substr(line.rfind(' ') + 1));
    EXPECT_TRUE(volume >= 0.0 && volume <= 1.0) << line;
  }
  // What the unlock writes is what a missing key gives, never the stored value.
  const std::string last = writes.back();
  EXPECT_EQ(last.find("nan"), std::string::npos) << last;
  EXPECT_EQ(last.find("inf"), std::string::npos) << last;
  EXPECT_EQ(last.find("1.500"), std::string::npos) << last;
}

// 1.5 and -0.25 are finite but outside 0 to 1; the rest are non-finite or overflow.
INSTANTIATE_TEST_SUITE_P(Values, SavedVolumeThatIsNoVolume,
                         ::testing::Values("nan", "1e400", "-inf", "1.5", "-0.25", "99999999999999999999.0"));

TEST(StoredInteger, PastSixtyFourBitsReadsAsMissing) {
  Scenario run(lock_test::kQuietDefaults + "defaults iSimple 99999999999999999999.0\nkeychain password x\nlaunch main\nwait 1\n");
  ASSERT_EQ(run.status(), 0) << run.error();
  // The iSimple value is past 64 bits, so it reads as missing and simpleB shows state 0.
  EXPECT_TRUE(run.has("main ui simpleB state 0")) << run.dump();
}

}  // namespace
