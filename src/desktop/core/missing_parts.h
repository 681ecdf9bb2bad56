// What a program gets for a part its main() did not give (Lumbrest has no
// interface, no audio, no keychain): each call logs one clear line and answers
// with an error status or an inert object, never a crash. An alert without an
// interface answers as if cancelled, so nothing is granted by default.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/interface_description.h"
#include "platform/keychain.h"
#include "platform/ui.h"

namespace desktop {

using MissingLog = std::function<void(const std::string&)>;

std::unique_ptr<platform::AudioHardware> missingAudioHardware(MissingLog log);
std::unique_ptr<platform::Keychain> missingKeychain(MissingLog log);
std::unique_ptr<platform::StatusBar> missingStatusBar(MissingLog log);
std::shared_ptr<platform::Alert> missingAlert(MissingLog log);
std::shared_ptr<platform::Menu> missingMenu();
// Refuses every object: a description for a program without an interface may
// name controllers only.
std::unique_ptr<platform::InterfaceBuilder> missingInterfaceBuilder();

}  // namespace desktop
