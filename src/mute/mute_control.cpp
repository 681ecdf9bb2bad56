// Keeps the internal speaker muted while it is the device's active source;
// headphones on the same device are never touched.
#include "mute/audio_device_access.h"
#include "platform/format.h"
#include "shell/AppDelegate.h"
#include "shell/alerts.h"

namespace calmora {
namespace {

using mute::readDataSource;
using mute::readStereoChannels;
using mute::readSystemOutputDevice;
using mute::readVolume;
using mute::writeMute;
using mute::writeVolume;

constexpr double kMuteInterval = 0.5;
constexpr double kUnmuteSettle = 0.05;
// Written to both channels on every tick: a speaker that someone un-mutes by
// hand still stays silent until the next tick mutes it again.
constexpr float kTickVolume = 0.0F;

const char* const kAlertClass1 = "Calmora pro Alert Class 1";
const char* const kNoDeviceText =
    "Sorry, Calmora pro did not find any audio Output Devices.\nPlease double check your hardware, restart your "
    "Mac, if this alert keep displaying, please ask for technical support.";
const char* const kAlertClass2 = "Calmora pro Alert Class 2";
const char* const kNoSourceTextOnMute =
    "Sorry, Calmora pro did not find any audio Output Source.\n\nThis alert may popup while you are lisining through "
    "other device (e.g. bluetooth earphone) and try to start Calmora pro. At this moment, actually your internal "
    "speaker is offline.\n\nPlease just switch back to your internal speaker as your primary output device BEFORE "
    "Calmora pro start.\n\n";
const char* const kNoSourceTextOnUnmute =
    "Sorry, Calmora pro did not find any audio Output Source.\n\nThis alert may popup while you are lisining through "
    "other device (e.g. bluetooth earphone) and try to start Calmora. At this moment actually your internal speaker "
    "is offline.\n\nPlease just switch back to your internal speaker as your primary output device BEFORE Calmora "
    "pro start.\n\n";

bool isInternalSpeaker(std::optional<std::uint32_t> source) {
  return source && *source == platform::kIOAudioOutputPortSubTypeInternalSpeaker;
}

// The device lookup that starts muteBegin: and unMuteIt:: the device into
// `deviceID`, then its data source. A failure shows its alert (the text for
// an unreadable source differs between the two) and gives nullopt.
std::optional<std::uint32_t> lookUpDeviceSource(platform::Application& app, platform::AudioObjectID& deviceID,
                                                const char* noSourceText) {
  platform::AudioHardware& audio = app.audioHardware();
  if (!readSystemOutputDevice(audio, deviceID)) {
    runAlert(app, kAlertClass1, kNoDeviceText, {"Got it"});
    return std::nullopt;
  }
  const auto source = readDataSource(audio, deviceID);
  if (!source) runAlert(app, kAlertClass2, noSourceText, {"Got it"});
  return source;
}

// What one channel gets back on unlock: its saved volume; where none was
// saved, or the saved one is 0.0 (which cannot be told from the tick's 0.0),
// the volume it has now, so that an unlock that comes before muting began
// leaves the owner's volume as it was; a channel silent now comes back at
// full volume rather than silent.
float restoredVolume(platform::AudioHardware& audio, platform::AudioObjectID device, std::uint32_t channel, float saved) {
  if (saved != 0.0F) return saved;
  const float now = readVolume(audio, device, channel).value_or(0.0F);
  return now != 0.0F ? now : 1.0F;
}

}  // namespace

void AppDelegate::muteBegin(platform::Sender) {
  const auto source = lookUpDeviceSource(app_, outputDeviceID, kNoSourceTextOnMute);
  if (!source) return;
  platform::AudioHardware& audio = app_.audioHardware();
  if (isInternalSpeaker(source)) {
    // Volumes that cannot be read are neither logged nor saved.
    if (const auto channels = readStereoChannels(audio, outputDeviceID)) {
      const auto left = readVolume(audio, outputDeviceID, (*channels)[0]);
      const auto right = readVolume(audio, outputDeviceID, (*channels)[1]);
      if (left && right) {
        app_.log(platform::stringWithFormat("original-Volume-left=%f; original-Volume-right=%f/n",
                                            static_cast<double>(*left), static_cast<double>(*right)));
        // A left volume of exactly 0.0 keeps what an earlier start saved.
        if (*left != 0.0F) {
          defaults = &app_.standardUserDefaults();
          defaults->setFloat(*left, "v-left");
          defaults->setFloat(*right, "v-right");
          defaults->synchronize();
        }
      }
    }
    writeMute(audio, outputDeviceID, 1);
  }

  if (muteTimer && muteTimer->isValid()) muteTimer->invalidate();
  platform::RunLoop& runLoop = app_.currentRunLoop();
  muteTimer = runLoop.scheduledRepeatingTimer(kMuteInterval, [this](platform::Timer& timer) { startMuteTimer(timer); });
  runLoop.addTimerForCommonModes(muteTimer);

  statusIconReal = "d04";
  statusItem->button()->setImage(app_.imageNamed("d04"));
}

void AppDelegate::startMuteTimer(platform::Timer&) {
  platform::AudioHardware& audio = app_.audioHardware();
  if (!isInternalSpeaker(readDataSource(audio, outputDeviceID))) return;
  if (const auto channels = readStereoChannels(audio, outputDeviceID)) {
    writeVolume(audio, outputDeviceID, (*channels)[0], kTickVolume);
    writeVolume(audio, outputDeviceID, (*channels)[1], kTickVolume);
  }
  writeMute(audio, outputDeviceID, 1);
}

void AppDelegate::unMuteIt(platform::Sender) {
  if (muteTimer && muteTimer->isValid()) muteTimer->invalidate();
  const std::uint64_t locksBefore = locksSoFar;
  app_.currentRunLoop().runUntilDate(kUnmuteSettle);
  // A lock chosen during the wait has started muting anew: it wins, and its
  // mute timer must not be the one stopped below.
  if (locksSoFar != locksBefore) return;
  if (muteTimer && muteTimer->isValid()) muteTimer->invalidate();

  const auto source = lookUpDeviceSource(app_, outputDeviceID, kNoSourceTextOnUnmute);
  if (!source) return;
  platform::AudioHardware& audio = app_.audioHardware();
  if (isInternalSpeaker(source)) {
    defaults = &app_.standardUserDefaults();
    const float savedLeft = defaults->floatForKey("v-left");
    const float savedRight = defaults->floatForKey("v-right");
    if (const auto channels = readStereoChannels(audio, outputDeviceID)) {
      writeVolume(audio, outputDeviceID, (*channels)[0], restoredVolume(audio, outputDeviceID, (*channels)[0], savedLeft));
      writeVolume(audio, outputDeviceID, (*channels)[1], restoredVolume(audio, outputDeviceID, (*channels)[1], savedRight));
    }
    writeMute(audio, outputDeviceID, 0);
    writeMute(audio, outputDeviceID, 0);
  }
  writeMute(audio, outputDeviceID, 0);
  darkModeChanged(nullptr);
}

void AppDelegate::simpleMute(platform::Sender) {
  platform::AudioHardware& audio = app_.audioHardware();
  if (!readSystemOutputDevice(audio, outputDeviceID)) return;
  if (!isInternalSpeaker(readDataSource(audio, outputDeviceID))) return;
  writeMute(audio, outputDeviceID, 1);
}

}  // namespace calmora
