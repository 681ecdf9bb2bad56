/*
 * Checks the sound decoder on real files. Each bundled sound decodes to samples that are not
 * silent, with a length that matches what the simulated machine reads from the file's own bytes. A
 * missing file, and a file that only starts like a sound file, decode to nothing. The generated
 * beep must be short, have a moderate peak and end near zero at both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "desktop/sound/sound_data.h"
#include "sim/sound_file.h"

namespace desktop::sound {
namespace {

const std::string kResources = CALMORA_RESOURCES_DIR;

TEST(SoundData, OurSoundFilesDecodeToTheirFullLength) {
  for (const std::string& path : {kResources + "/system/sounds/Submarine.aiff", kResources + "/main/sounds/Subshort.mp3"}) {
    const auto data = decodeSoundFile(path);
    ASSERT_TRUE(data.has_value()) << path;
    EXPECT_GE(data->channels, 1U);
    // The simulated machine reads the same length from the file's own bytes.
    const auto expected = sim::soundFileDurationSeconds(path);
    ASSERT_TRUE(expected.has_value()) << path;
    EXPECT_NEAR(data->seconds(), *expected, 0.06) << path;
    float peak = 0;
    for (float s : data->samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05F) << path << " decodes to silence";
  }
}

TEST(SoundData, WhatCannotBeDecodedIsNoSound) {
  EXPECT_FALSE(decodeSoundFile(kResources + "/no/such/file.aiff").has_value());
  const std::string garbage = ::testing::TempDir() + "garbage.aiff";
  // The text begins with the AIFF container tag, so only deeper checks can reject it.
  std::ofstream(garbage) << "FORM but not really a sound file";
  EXPECT_FALSE(decodeSoundFile(garbage).has_value());
  std::remove(garbage.c_str());
}

TEST(SoundData, TheBeepIsAShortSoftToneWithoutClicks) {
  const SoundData tone = beepTone();
  EXPECT_GE(tone.seconds(), 0.05);
  EXPECT_LE(tone.seconds(), 0.3);
  float peak = 0;
  for (float s : tone.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.1F);
  EXPECT_LE(peak, 0.5F);
  // Ends close to zero keep the tone from clicking as it starts and stops.
  EXPECT_LT(std::fabs(tone.samples.front()), 0.01F);
  EXPECT_LT(std::fabs(tone.samples.back()), 0.01F);
}

}  // namespace
}  // namespace desktop::sound
