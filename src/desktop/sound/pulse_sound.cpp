#include "desktop/sound/pulse_sound.h"

#include <QMetaObject>

namespace desktop::sound {

PulseSound::PulseSound(std::shared_ptr<const SoundData> data, std::shared_ptr<SoundOutput> output)
    : data_(std::move(data)), output_(std::move(output)), receiver_(std::make_unique<QObject>()),
      link_(std::make_shared<EndLink>()) {
  link_->receiver = receiver_.get();
}

PulseSound::~PulseSound() {
  // A playback still running keeps playing; it only has nobody left to tell.
  // Deleting the receiver drops an end call already queued for it.
  std::lock_guard<std::mutex> lock(link_->mutex);
  link_->receiver = nullptr;
}

bool PulseSound::play() {
  if (playing_) return false;
  playing_ = true;
  const bool started = output_->play(data_, [link = link_, this] {
    std::lock_guard<std::mutex> lock(link->mutex);
    // The call runs only while the receiver lives, and the receiver dies with
    // this sound, so `this` is valid whenever it runs.
    if (link->receiver != nullptr)
      QMetaObject::invokeMethod(link->receiver, [this] { playing_ = false; }, Qt::QueuedConnection);
  });
  if (!started) playing_ = false;
  return started;
}

std::shared_ptr<platform::Sound> loadSound(const std::string& filePath) {
  auto data = decodeSoundFile(filePath);
  if (!data) return nullptr;
  return std::make_shared<PulseSound>(std::make_shared<const SoundData>(std::move(*data)), SoundOutput::shared());
}

void beep() {
  static const auto tone = std::make_shared<const SoundData>(beepTone());
  SoundOutput::shared()->play(tone, {});
}

}  // namespace desktop::sound
