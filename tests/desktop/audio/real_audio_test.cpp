// The point of the whole program, heard on a real sound server: with the
// speaker muted through the property interface, a tone played on the speaker
// sink is silence on its monitor, while the phones sink still plays it.
#include <cmath>
#include <fstream>
#include <vector>

#include "audio_fixture.h"

namespace desktop::testing {
namespace {

std::string runtimeFile(const std::string& name) { return environment("XDG_RUNTIME_DIR").value_or("/tmp") + "/" + name; }

// Records SINK's monitor while the tone plays on SINK; the loudest sample.
float peakHeardOn(const std::string& sink, const std::string& tone) {
  const std::string recording = runtimeFile("monitor-" + sink + ".raw");
  const std::string script =
      "parec --latency-msec=20 --device=" + sink + ".monitor --format=float32le --channels=1 --rate=44100 >'" + recording +
      "' & recorder=$!; "
      // Play only once the recording stream exists (deadline 5 s).
      "for i in $(seq 500); do pactl list short source-outputs | grep -q . && break; sleep 0.01; done; "
      "pactl list short source-outputs | grep -q . || { kill $recorder; exit 3; }; "
      "paplay --device=" + sink + " '" + tone + "'; status=$?; kill -INT $recorder; wait $recorder; exit $status";
  const CommandResult played = runCommand("bash -c \"$(cat <<'SCRIPT'\n" + script + "\nSCRIPT\n)\"");
  EXPECT_EQ(played.status, 0) << "recording or playing on " << sink << " failed";
  std::ifstream in(recording, std::ios::binary);
  std::vector<float> samples;
  float sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
  EXPECT_GT(samples.size(), 44100U / 2) << "the recording of " << sink << " holds less than half a second";
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

TEST(RealAudio, AMutedSpeakerIsSilentWhileThePhonesPlay) {
  requireSoundSession();
  resetSessionSinks();
  const std::string tone = runtimeFile("tone.wav");
  ASSERT_EQ(runCommand("sox -n -r 44100 -c 2 '" + tone + "' synth 1.5 sine 440 vol 0.5").status, 0);

  // The measurement hears a tone at all.
  EXPECT_GT(peakHeardOn("speaker", tone), 0.01F);

  // Muting as the mute control does: the system output device, its data source, mute.
  auto hardware = audio::makeAudioHardware();
  Device device{*hardware};
  const AudioObjectID speaker = device.systemOutput();
  ASSERT_EQ(device.dataSource(speaker), kIOAudioOutputPortSubTypeInternalSpeaker);
  ASSERT_EQ(device.set(speaker, kMute, 1U), kAudioHardwareNoError);

  EXPECT_EQ(peakHeardOn("speaker", tone), 0.0F);
  EXPECT_GT(peakHeardOn("phones", tone), 0.01F);

  ASSERT_EQ(device.set(speaker, kMute, 0U), kAudioHardwareNoError);
  EXPECT_GT(peakHeardOn("speaker", tone), 0.01F);
}

}  // namespace
}  // namespace desktop::testing
