// The pieces a real program's main() hands to the desktop application object:
// they fit its ProgramParts as they are, and each one works when called
// through it in a session with every service.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "../audio/session_tools.h"
#include "desktop/audio/pulse_audio_hardware.h"
#include "desktop/core/desktop_application.h"
#include "desktop/keychain/secret_service_keychain.h"
#include "desktop/sound/pulse_sound.h"

namespace desktop::testing {
namespace {

// Fills each part with the services' own entry points: makers for the audio hardware and the
// keychain, the sound loader and the beep.
ProgramParts servicesParts() {
  ProgramParts parts;
  parts.audio = [] { return audio::makeAudioHardware(); };
  parts.keychain = keychain::makeKeychain;
  parts.sound = sound::loadSound;
  parts.beep = sound::beep;
  return parts;
}

TEST(ProgramParts, TheServicesPlugIntoTheApplicationObjectsParts) {
  ASSERT_TRUE(environment("CALMORA_SOUND_SCRIPT") && environment("CALMORA_KEYRING_PASSWORD"))
      << "run this suite inside scripts/desktop-session.sh";
  // QCoreApplication keeps references to argc and argv, so they are locals declared before it that
  // live as long as it does.
  int argc = 1;
  char name[] = "parts";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  ProgramParts parts = servicesParts();

  auto hardware = parts.audio();
  platform::AudioObjectID device = 0;
  // size goes in as the space available for device and may come back changed.
  std::uint32_t size = sizeof device;
  EXPECT_EQ(hardware->getPropertyData(platform::kAudioObjectSystemObject,
                                      {platform::kAudioHardwarePropertyDefaultSystemOutputDevice,
                                       platform::kAudioObjectPropertyScopeGlobal, 0},
                                      size, &device),
            platform::kAudioHardwareNoError);

  auto keychain = parts.keychain();
  platform::KeychainQuery query;
  query.secClass = platform::kSecClassGenericPassword;
  query.attrService = "com.quorvel.test.parts";
  std::optional<platform::Bytes> data;
  // Nothing is stored under this service, so item-not-found shows that the keychain reached the
  // Secret Service and got an answer.
  EXPECT_EQ(keychain->copyMatching(query, &data), platform::errSecItemNotFound);

  EXPECT_NE(parts.sound(std::string(CALMORA_RESOURCES_DIR) + "/system/sounds/Submarine.aiff"), nullptr);
  // A missing file loads as null rather than as a silent sound.
  EXPECT_EQ(parts.sound(std::string(CALMORA_RESOURCES_DIR) + "/system/sounds/Missing.aiff"), nullptr);
  parts.beep();
}

}  // namespace
}  // namespace desktop::testing
