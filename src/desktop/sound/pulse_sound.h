// A sound of the platform layer on the desktop: decoded once, played on the
// sound server. Its end reaches the thread that made it (the program's main
// thread) as a queued Qt call, so isPlaying changes only there and a run loop
// waiting for the end sleeps until that event arrives.
#pragma once

#include <QObject>

#include <memory>
#include <mutex>
#include <string>

#include "desktop/sound/sound_data.h"
#include "desktop/sound/sound_output.h"
#include "platform/services.h"

namespace desktop::sound {

class PulseSound : public platform::Sound {
 public:
  PulseSound(std::shared_ptr<const SoundData> data, std::shared_ptr<SoundOutput> output);
  ~PulseSound() override;

  // False while it plays (as a sound that is playing does not start again)
  // and when the sound server cannot be reached.
  bool play() override;
  bool isPlaying() const override { return playing_; }

 private:
  // Shared with the end callbacks on the output's thread: whom to tell.
  struct EndLink {
    std::mutex mutex;
    QObject* receiver = nullptr;
  };

  std::shared_ptr<const SoundData> data_;
  std::shared_ptr<SoundOutput> output_;
  std::unique_ptr<QObject> receiver_;
  std::shared_ptr<EndLink> link_;
  bool playing_ = false;
};

// The sound in a file; nullptr when it cannot be decoded.
std::shared_ptr<platform::Sound> loadSound(const std::string& filePath);

// The system beep: our own short tone, started and forgotten.
void beep();

}  // namespace desktop::sound
