// Sounds on a real sound server: heard, ended as an event of the run loop,
// played on after their owner let go, ended at once when the server goes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <fstream>

#include "../audio/session_tools.h"
#include "desktop/sound/pulse_sound.h"

namespace desktop::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kSubmarine = std::string(CALMORA_RESOURCES_DIR) + "/system/sounds/Submarine.aiff";

// The short listing has one line per stream, so the newline count is the number of streams
// playing.
int sinkInputs() {
  const std::string listing = runCommand("pactl list short sink-inputs").output;
  return static_cast<int>(std::count(listing.begin(), listing.end(), '\n'));
}

class SoundPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(environment("CALMORA_SOUND_SCRIPT").has_value())
        << "run this suite inside scripts/desktop-session.sh (it starts the sound server)";
    // Streams of earlier tests (a beep) have drained: the counts below are ours.
    ASSERT_TRUE(eventually([] { return sinkInputs() == 0; }, milliseconds(10000)));
  }
  void TearDown() override {
    // A test that stopped the sound server leaves it stopped; restarting it here keeps later tests
    // from failing.
    if (runCommand("pactl info >/dev/null 2>&1").status != 0) runCommand("\"$CALMORA_SOUND_SCRIPT\" start");
  }

  // Serves the thread's event loop, sleeping between events, until the sound
  // ends or the limit passes; how many times it woke up.
  int waitForEnd(const platform::Sound& sound, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    int wakeups = 0;
    while (sound.isPlaying() && Clock::now() < deadline) {
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
      // One turn that sleeps until something happens; the timer bounds it.
      QTimer alarm;
      alarm.setSingleShot(true);
      // At least 1 ms, since left can reach 0 just before the deadline.
      alarm.start(static_cast<int>(std::max<long long>(left, 1)));
      // Blocks until an event arrives; the alarm is the latest such event, so no turn sleeps past
      // the deadline.
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      ++wakeups;
    }
    return wakeups;
  }

  int argc_ = 1;
  char name_[16] = "sound-tests";
  char* argv_[2] = {name_, nullptr};
  // Members start in declaration order, so argc_ and argv_ exist before app_ and outlive it, as
  // QCoreApplication needs.
  QCoreApplication app_{argc_, argv_};
};

TEST_F(SoundPlayback, TheEndIsAnEventOfTheRunLoopAfterTheSoundHasDrained) {
  auto sound = sound::loadSound(kSubmarine);
  ASSERT_NE(sound, nullptr);
  // The decoded length is the least time that playback can take.
  const double seconds = sound::decodeSoundFile(kSubmarine)->seconds();
  const auto start = Clock::now();
  ASSERT_TRUE(sound->play());
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FALSE(sound->play()) << "a playing sound does not start again";
  EXPECT_TRUE(eventually([] { return sinkInputs() == 1; })) << "no stream on the server";

  // The limit is the sound's length plus five seconds, so a 1.5 s sound may take up to 6500 ms.
  const int wakeups = waitForEnd(*sound, milliseconds(static_cast<int>(seconds * 1000) + 5000));
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_GE(took, seconds - 0.05) << "ended before it could have been played";
  EXPECT_LE(took, seconds + 3.0);
  // Waiting in the event loop for the end should cost only a handful of wakeups; many more would
  // mean the end was found by polling.
  EXPECT_LE(wakeups, 20) << "the wait spun instead of sleeping until the end";
  EXPECT_TRUE(eventually([] { return sinkInputs() == 0; }));
  // And it plays again.
  EXPECT_TRUE(sound->play());
  waitForEnd(*sound, milliseconds(static_cast<int>(seconds * 1000) + 5000));
  EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SoundPlayback, TheSoundIsHeardOnTheDefaultSink) {
  const std::string recording = environment("XDG_RUNTIME_DIR").value_or("/tmp") + "/sound-monitor.raw";
  // The recording taps the monitor of the sink named speaker, so that sink is made the default and
  // unmuted.
  ASSERT_EQ(runCommand("pactl set-default-sink speaker && pactl set-sink-mute speaker 0").status, 0);
  auto sound = sound::loadSound(kSubmarine);
  ASSERT_NE(sound, nullptr);
  const CommandResult started = runCommand(
      "parec --latency-msec=20 --device=speaker.monitor --format=float32le --channels=1 --rate=44100 >'" + recording +
      "' 2>/dev/null & echo $!");
  // echo $! prints the background recorder's process ID on the first line of the output.
  const std::string recorder = started.output.substr(0, started.output.find('\n'));
  // Playback starts only once the recorder's stream exists, so the start of the sound is not
  // missed.
  ASSERT_TRUE(eventually([] { return runCommand("pactl list short source-outputs").output.size() > 0; }));
  ASSERT_TRUE(sound->play());
  waitForEnd(*sound, milliseconds(10000));
  runCommand("kill -INT " + recorder);
  // The recorder's stream is gone only after the recorder has stopped and written the file.
  ASSERT_TRUE(eventually([] { return runCommand("pactl list short source-outputs").output.empty(); }));
  std::ifstream in(recording, std::ios::binary);
  float sample = 0, peak = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) peak = std::max(peak, std::fabs(sample));
  EXPECT_GT(peak, 0.01F);
}

TEST_F(SoundPlayback, ASoundPlaysOnAfterItsLastOwnerLetGo) {
  {
    auto sound = sound::loadSound(kSubmarine);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->play());
  }
  // The stream keeps playing after its only owner went out of scope, and then drains.
  EXPECT_TRUE(eventually([] { return sinkInputs() == 1; }));
  EXPECT_TRUE(eventually([] { return sinkInputs() == 0; }, milliseconds(10000)));
  // The beep, started and forgotten, is a stream of its own.
  sound::beep();
  EXPECT_TRUE(eventually([] { return sinkInputs() == 1; }));
  EXPECT_TRUE(eventually([] { return sinkInputs() == 0; }));
}

TEST_F(SoundPlayback, AGoneServerEndsTheSoundAtOnce) {
  auto sound = sound::loadSound(kSubmarine);
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->play());
  // Stopping the server while the sound plays must end the sound within a second.
  ASSERT_EQ(runCommand("\"$CALMORA_SOUND_SCRIPT\" stop").status, 0);
  const auto stopped = Clock::now();
  waitForEnd(*sound, milliseconds(1000));
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_LT(Clock::now() - stopped, milliseconds(1000));

  // Without a server nothing starts, and nothing waits for it.
  const auto start = Clock::now();
  EXPECT_FALSE(sound->play());
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_LT(Clock::now() - start, milliseconds(600));

  // The same sound object plays again once the server is back.
  ASSERT_EQ(runCommand("\"$CALMORA_SOUND_SCRIPT\" start").status, 0);
  EXPECT_TRUE(sound->play());
  waitForEnd(*sound, milliseconds(10000));
  EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
}  // namespace desktop::testing
