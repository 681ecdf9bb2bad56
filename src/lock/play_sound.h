// Starting one of the lock's sounds.
#pragma once

#include <memory>
#include <string>

#include "platform/application.h"

namespace calmora {

// Starts the named sound and returns it so a caller can wait for its end; a
// sound that cannot be loaded plays nothing and gives nullptr.
inline std::shared_ptr<platform::Sound> playSound(platform::Application& app, const std::string& name) {
  std::shared_ptr<platform::Sound> sound = app.soundNamed(name);
  if (sound) sound->play();
  return sound;
}

}  // namespace calmora
