// Playback of decoded sounds on the desktop's sound server: one connection
// for the whole program, one stream per playing sound. A playback keeps
// itself alive until its end, so a sound plays on after its last owner let go.
#pragma once

#include <functional>
#include <memory>

#include "desktop/audio/pulse_connection.h"
#include "desktop/sound/sound_data.h"

namespace desktop::sound {

class SoundOutput {
 public:
  // How long starting a sound may take, connecting included.
  static constexpr std::chrono::milliseconds kStartBudget{500};
  // Beyond its own length, how long a sound may take to drain before it is
  // taken as ended all the same (a stalled server must not hold a quit).
  static constexpr std::chrono::seconds kDrainAllowance{5};

  static std::shared_ptr<SoundOutput> shared();

  explicit SoundOutput(audio::LogFunction log);

  // Starts playing on the default sink. `ended` runs once, on the output's own
  // thread, when the sound has drained, its stream failed, the server went
  // away or the drain allowance ran out. False (and `ended` never runs) when
  // the sound cannot start.
  bool play(std::shared_ptr<const SoundData> data, std::function<void()> ended);

 private:
  audio::PulseConnection connection_;
};

}  // namespace desktop::sound
