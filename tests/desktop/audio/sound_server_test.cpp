// The desktop device on a real sound server: which sink is which device, what
// reaches the server, and what happens when the server goes and comes back.
#include <chrono>
#include <regex>

#include "audio_fixture.h"

namespace desktop::testing {
namespace {

// Each test talks to the real sound server of the session. hardware_ is built in the member
// initializers, that is when the fixture is constructed and before SetUp resets the sinks.
class SoundServer : public ::testing::Test {
 protected:
  void SetUp() override {
    requireSoundSession();
    resetSessionSinks();
  }
  // The stopped server processes are resumed first, so the check below meets a running server
  // rather than a frozen one. Only the modules this test loaded are unloaded, and the server is
  // restarted if pactl info fails.
  void TearDown() override {
    runCommand("kill -CONT $(cat \"$XDG_RUNTIME_DIR/calmora-sound.pids\") 2>/dev/null");
    for (const std::string& module : modules_) runCommand("pactl unload-module " + module);
    // A test that stopped the server must not leave the next one without it.
    if (runCommand("pactl info >/dev/null 2>&1").status != 0) runCommand("\"$CALMORA_SOUND_SCRIPT\" start");
  }

  // pactl prints the new module's index on its first line; it is kept in modules_ so TearDown can
  // unload it, and returned for tests that unload it themselves.
  std::string loadNullSink(const std::string& arguments) {
    const CommandResult loaded = runCommand("pactl load-module module-null-sink " + arguments);
    EXPECT_EQ(loaded.status, 0) << arguments;
    std::string module = loaded.output.substr(0, loaded.output.find('\n'));
    modules_.push_back(module);
    return module;
  }

  // Collects each line the hardware logs. It is declared before hardware_, so it exists when the
  // logger captures this and outlives the hardware.
  std::vector<std::string> log_;
  std::unique_ptr<AudioHardware> hardware_ =
      audio::makeAudioHardware([this](const std::string& line) { log_.push_back(line); });
  Device device_{*hardware_};
  std::vector<std::string> modules_;
};

// Matches the pattern anywhere in the command's standard output, not against the whole text.
bool serverSays(const std::string& command, const std::string& pattern) {
  return std::regex_search(runCommand(command).output, std::regex(pattern));
}

// The default output follows the switch to "phones" while the system output keeps the speaker's
// id. The two null sinks are told apart only by their data sources.
TEST_F(SoundServer, TheSpeakerStaysTheSystemOutputWhenHeadphonesAreTheDefault) {
  const AudioObjectID speaker = device_.systemOutput();
  EXPECT_EQ(device_.defaultOutput(), speaker);
  switchDefaultSink("phones");
  const AudioObjectID phones = device_.defaultOutput();
  EXPECT_NE(phones, speaker);
  EXPECT_EQ(device_.systemOutput(), speaker);
  EXPECT_EQ(device_.dataSource(speaker), kIOAudioOutputPortSubTypeInternalSpeaker);
  EXPECT_EQ(device_.dataSource(phones), kIOAudioOutputPortSubTypeHeadphones);
}

// The server shows raw volumes: with PA_VOLUME_NORM at 65536, scalar 0.25 is 16384 and 0.75 is
// 49152, elements 1 and 2 being front-left and front-right. The checks use eventually because the
// server applies writes after the call returns.
TEST_F(SoundServer, WritesReachTheServerAndItsChangesAreRead) {
  const AudioObjectID speaker = device_.systemOutput();
  ASSERT_EQ(device_.set(speaker, volumeOf(1), 0.25F), kAudioHardwareNoError);
  ASSERT_EQ(device_.set(speaker, volumeOf(2), 0.75F), kAudioHardwareNoError);
  ASSERT_EQ(device_.set(speaker, kMute, 1U), kAudioHardwareNoError);
  EXPECT_TRUE(eventually([] { return serverSays("pactl get-sink-mute speaker", "Mute: yes"); }));
  EXPECT_TRUE(eventually([] {
    return serverSays("pactl get-sink-volume speaker", "front-left: 16384 .*front-right: 49152 ");
  })) << runCommand("pactl get-sink-volume speaker").output;
  // The phones sink is another device: untouched.
  EXPECT_TRUE(serverSays("pactl get-sink-mute phones", "Mute: no"));

  // Changes made by others (a person with the desktop's mixer) are read back.
  ASSERT_EQ(runCommand("pactl set-sink-mute speaker 0 && pactl set-sink-volume speaker 150% 10%").status, 0);
  // The server's 150 % reads as 1.0 through clamping. Since the same pactl command set both
  // channels, the 10 % channel is checked without waiting; 1e-3 allows for percent rounding.
  EXPECT_TRUE(eventually([&] { return device_.mute(speaker) == 0; }));
  EXPECT_TRUE(eventually([&] { return device_.volume(speaker, 1) == 1.0F; })) << "above 100 % reads full";
  EXPECT_NEAR(device_.volume(speaker, 2), 0.1F, 1e-3);
}

// A one-channel mono sink reports element 1 for both stereo elements, and writing element 1 sets
// its only channel.
TEST_F(SoundServer, AMonoSinkGivesItsOneChannelTwice) {
  loadNullSink("sink_name=mono channels=1 channel_map=mono");
  switchDefaultSink("mono");
  const AudioObjectID mono = device_.defaultOutput();
  std::uint32_t channels[2] = {0, 0};
  ASSERT_EQ(device_.get(mono, kStereo, channels), kAudioHardwareNoError);
  EXPECT_EQ(channels[0], 1U);
  EXPECT_EQ(channels[1], 1U);
  ASSERT_EQ(device_.set(mono, volumeOf(1), 0.3F), kAudioHardwareNoError);
  EXPECT_NEAR(device_.volume(mono, 1), 0.3F, 1e-4);
}

// After the module is unloaded, its id must give kAudioHardwareBadObjectError once the removal has
// been noticed, hence eventually. A sink loaded later must get a new id and must not revive the
// old one.
TEST_F(SoundServer, ARemovedSinkIsABadObjectAndItsIdPassesToNoOtherSink) {
  const AudioObjectID speaker = device_.systemOutput();
  const std::string module = loadNullSink("sink_name=extra");
  switchDefaultSink("extra");
  const AudioObjectID extra = device_.defaultOutput();
  ASSERT_EQ(runCommand("pactl unload-module " + module).status, 0);
  // The module is already gone, so TearDown must not try to unload it again.
  modules_.clear();
  std::uint32_t source = 0;
  EXPECT_TRUE(eventually([&] { return device_.get(extra, kDataSource, source) == kAudioHardwareBadObjectError; }));
  EXPECT_EQ(device_.set(extra, kMute, 1U), kAudioHardwareBadObjectError);

  loadNullSink("sink_name=another");
  switchDefaultSink("another");
  const AudioObjectID another = device_.defaultOutput();
  EXPECT_NE(another, extra);
  EXPECT_NE(another, speaker);
  EXPECT_EQ(device_.get(extra, kDataSource, source), kAudioHardwareBadObjectError);
}

// Each of the three calls runs twice with the server stopped and must fail in under a second. Only
// one log line may mention the loss. After a restart the speaker keeps its id, a write reaches the
// server again, and exactly one more line is logged.
TEST_F(SoundServer, AGoneServerIsAQuickErrorAndTheDeviceKeepsItsIdWhenItReturns) {
  const AudioObjectID speaker = device_.systemOutput();
  ASSERT_EQ(runCommand("\"$CALMORA_SOUND_SCRIPT\" stop").status, 0);

  AudioObjectID none = kAudioObjectUnknown;
  std::uint32_t source = 0;
  const std::function<OSStatus()> calls[] = {
      [&] { return device_.get(kAudioObjectSystemObject, kSystemOutput, none); },
      [&] { return device_.get(speaker, kDataSource, source); },
      [&] { return device_.set(speaker, kMute, 1U); },
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& call : calls) {
      const auto start = std::chrono::steady_clock::now();
      EXPECT_NE(call(), kAudioHardwareNoError);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    }
  }
  ASSERT_EQ(log_.size(), 1U) << "one line for the loss, not one per call";
  EXPECT_NE(log_.front().find("sound server"), std::string::npos) << log_.front();

  ASSERT_EQ(runCommand("\"$CALMORA_SOUND_SCRIPT\" start").status, 0);
  EXPECT_EQ(device_.systemOutput(), speaker);
  EXPECT_EQ(device_.dataSource(speaker), kIOAudioOutputPortSubTypeInternalSpeaker);
  ASSERT_EQ(device_.set(speaker, kMute, 1U), kAudioHardwareNoError);
  EXPECT_TRUE(eventually([] { return serverSays("pactl get-sink-mute speaker", "Mute: yes"); }));
  EXPECT_EQ(log_.size(), 2U);
}

// A server that is there but does not answer (stopped, swapping, wedged).
TEST_F(SoundServer, AFrozenServerCostsOneBoundedWaitThenQuickErrorsUntilItAnswers) {
  const AudioObjectID speaker = device_.systemOutput();
  const std::string pids = "$(cat \"$XDG_RUNTIME_DIR/calmora-sound.pids\")";
  ASSERT_EQ(runCommand("kill -STOP " + pids).status, 0);
  std::uint32_t source = 0;
  auto start = std::chrono::steady_clock::now();
  EXPECT_NE(device_.get(speaker, kDataSource, source), kAudioHardwareNoError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << "the first call";
  start = std::chrono::steady_clock::now();
  for (int call = 0; call < 5; ++call) EXPECT_NE(device_.set(speaker, kMute, 1U), kAudioHardwareNoError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "the calls after it";
  ASSERT_EQ(runCommand("kill -CONT " + pids).status, 0);
  EXPECT_TRUE(eventually([&] { return device_.get(speaker, kDataSource, source) == kAudioHardwareNoError; },
                         std::chrono::milliseconds(5000)));
  EXPECT_EQ(source, kIOAudioOutputPortSubTypeInternalSpeaker);
  EXPECT_EQ(device_.systemOutput(), speaker);
}

}  // namespace
}  // namespace desktop::testing
