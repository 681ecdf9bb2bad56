// What the mute control relies on of the audio hardware, checked alike on the
// simulated machine's device and on the desktop's sound server.
#include <cmath>

#include "audio_fixture.h"

namespace desktop::testing {
namespace {

// Backend pairs the suffix that names each test instance with a factory for the hardware; the
// factory is handed the fixture's simulated device state, which only the "sim" factory uses.
struct Backend {
  std::string name;
  std::function<std::unique_ptr<AudioHardware>(sim::AudioDeviceState&)> make;
};

// Every TEST_P below runs once per Backend value, so the same expectations bind both the simulated
// device and the sound server.
class AudioContract : public ::testing::TestWithParam<Backend> {
 protected:
  // On the desktop backend the sinks are reset before the hardware is made, so each test starts
  // with the speaker as default at 50 % and unmuted.
  void SetUp() override {
    if (GetParam().name == "desktop") {
      requireSoundSession();
      resetSessionSinks();
    }
    hardware_ = GetParam().make(simDevice_);
  }

  // gtest builds a new fixture object per test, so each test gets a fresh simulated state. It is
  // declared before hardware_, which is handed it, so it is destroyed after hardware_.
  sim::AudioDeviceState simDevice_;
  std::unique_ptr<AudioHardware> hardware_;
  // Device holds only a reference to hardware_, so each call builds a cheap wrapper and every
  // wrapper reads and writes the same hardware.
  Device device() { return Device{*hardware_}; }
};

// Asking for the system output twice checks that the id is stable; on the desktop backend it must
// be the "speaker" sink, whose data source is the internal speaker.
TEST_P(AudioContract, TheSystemOutputDeviceIsOneStableIdNeitherZeroNorOne) {
  const AudioObjectID id = device().systemOutput();
  EXPECT_NE(id, kAudioObjectUnknown);
  EXPECT_NE(id, kAudioObjectSystemObject);
  EXPECT_EQ(device().systemOutput(), id);
  EXPECT_EQ(device().dataSource(id), kIOAudioOutputPortSubTypeInternalSpeaker);
}

// Device::get sends sizeof(std::uint32_t[2]), 8 bytes, so both stereo elements come back in one
// read. They must differ and must not be the main element, so that each one addresses a single
// channel.
TEST_P(AudioContract, StereoChannelsAreIndependentAndReadBackAfterWrite) {
  const AudioObjectID id = device().systemOutput();
  std::uint32_t channels[2] = {0, 0};
  ASSERT_EQ(device().get(id, kStereo, channels), kAudioHardwareNoError);
  ASSERT_NE(channels[0], channels[1]);
  ASSERT_NE(channels[0], kAudioObjectPropertyElementMain);
  ASSERT_NE(channels[1], kAudioObjectPropertyElementMain);

  // The 1e-4 tolerance absorbs the rounding of a scalar through the sound server's integer volume
  // steps.
  ASSERT_EQ(device().set(id, volumeOf(channels[0]), 0.25F), kAudioHardwareNoError);
  ASSERT_EQ(device().set(id, volumeOf(channels[1]), 0.75F), kAudioHardwareNoError);
  EXPECT_NEAR(device().volume(id, channels[0]), 0.25F, 1e-4);
  EXPECT_NEAR(device().volume(id, channels[1]), 0.75F, 1e-4);
  ASSERT_EQ(device().set(id, volumeOf(channels[0]), 0.6F), kAudioHardwareNoError);
  EXPECT_NEAR(device().volume(id, channels[0]), 0.6F, 1e-4);
  EXPECT_NEAR(device().volume(id, channels[1]), 0.75F, 1e-4) << "writing one channel changed the other";
}

// Elements 1 and 2 are used directly rather than read from the stereo property; an out-of-range
// write still reports success and reads back exactly at the nearest bound.
TEST_P(AudioContract, VolumesOutsideZeroToOneAreClamped) {
  const AudioObjectID id = device().systemOutput();
  ASSERT_EQ(device().set(id, volumeOf(1), 1.5F), kAudioHardwareNoError);
  EXPECT_EQ(device().volume(id, 1), 1.0F);
  ASSERT_EQ(device().set(id, volumeOf(2), -0.5F), kAudioHardwareNoError);
  EXPECT_EQ(device().volume(id, 2), 0.0F);
}

// Writing 7 must read back as 1, so any nonzero value means muted and reads only ever give 0 or 1.
// The values alternate, so every write changes the state.
TEST_P(AudioContract, MuteReadsBackWhatWasWritten) {
  const AudioObjectID id = device().systemOutput();
  for (std::uint32_t written : {1U, 0U, 7U, 0U}) {
    ASSERT_EQ(device().set(id, kMute, written), kAudioHardwareNoError);
    EXPECT_EQ(device().mute(id), written != 0 ? 1U : 0U) << "after writing " << written;
  }
}

// Each of these requests must fail: object 0, an id 1000 past the system output, an unknown
// selector on a device and on the system object, a volume on the main element or on element 9, and
// sizes too short for the value.
TEST_P(AudioContract, UnknownObjectsPropertiesAndShortBuffersAreErrors) {
  const AudioObjectID id = device().systemOutput();
  std::uint32_t value = 0;
  float volume = 0;
  EXPECT_NE(device().get(kAudioObjectUnknown, kDataSource, value), kAudioHardwareNoError);
  EXPECT_NE(device().get(id + 1000, kDataSource, value), kAudioHardwareNoError);
  EXPECT_NE(device().set(id + 1000, kMute, 1U), kAudioHardwareNoError);
  EXPECT_NE(device().get(id, {fourCharCode("nope"), kAudioDevicePropertyScopeOutput, 0}, value), kAudioHardwareNoError);
  EXPECT_NE(device().get(kAudioObjectSystemObject, {fourCharCode("nope"), kAudioObjectPropertyScopeGlobal, 0}, value),
            kAudioHardwareNoError);
  EXPECT_NE(device().get(id, volumeOf(kAudioObjectPropertyElementMain), volume), kAudioHardwareNoError);
  EXPECT_NE(device().get(id, volumeOf(9), volume), kAudioHardwareNoError);
  // getPropertyData is called directly because Device::get always passes sizeof(T); here 2 bytes
  // are offered for a 4-byte data source, and 4 bytes for the 8-byte stereo pair.
  std::uint32_t size = 2;
  EXPECT_NE(hardware_->getPropertyData(id, kDataSource, size, &value), kAudioHardwareNoError);
  std::uint32_t oneChannel = 0;
  size = sizeof oneChannel;
  EXPECT_NE(hardware_->getPropertyData(id, kStereo, size, &oneChannel), kAudioHardwareNoError);
  // A failed write changes nothing.
  EXPECT_EQ(device().mute(id), 0U);
}

// The name generator ends each test name in /sim or /desktop. The sim logger drops every line,
// while the desktop logger fails the test on any line, so a healthy server must log nothing.
INSTANTIATE_TEST_SUITE_P(
    Backends, AudioContract,
    ::testing::Values(Backend{"sim",
                              [](sim::AudioDeviceState& state) -> std::unique_ptr<AudioHardware> {
                                return std::make_unique<sim::SimAudioHardware>(state, [](const std::string&) {});
                              }},
                      Backend{"desktop",
                              [](sim::AudioDeviceState&) -> std::unique_ptr<AudioHardware> {
                                return audio::makeAudioHardware([](const std::string& line) {
                                  ADD_FAILURE() << "unexpected log line: " << line;
                                });
                              }}),
    [](const ::testing::TestParamInfo<Backend>& backend) { return backend.param.name; });

}  // namespace
}  // namespace desktop::testing
