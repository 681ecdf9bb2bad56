// The pure decisions behind the sound-server device: which output a sink
// plays through, which sink stands for the system output device, channel
// elements, volume scalars and the IDs of sinks.
#include <gtest/gtest.h>
#include <pulse/channelmap.h>
#include <pulse/def.h>
#include <pulse/volume.h>

#include "desktop/audio/channel_volume.h"
#include "desktop/audio/data_source.h"
#include "desktop/audio/sink_ids.h"

namespace desktop::audio {
namespace {

using platform::fourCharCode;

// Short names for the two data sources the mute control tells apart; they are used as expected
// values throughout.
constexpr std::uint32_t ispk = platform::kIOAudioOutputPortSubTypeInternalSpeaker;
constexpr std::uint32_t hdpn = platform::kIOAudioOutputPortSubTypeHeadphones;

// The cases show that a known port type decides alone and the name is consulted only for
// PA_DEVICE_PORT_TYPE_UNKNOWN. Headsets count as headphones by type, a Bluetooth port stays
// Bluetooth even when named like a headset, and an unlisted type such as 99 is Other despite a
// speaker name.
TEST(DataSourceMapping, PortTypesAndNames) {
  struct Case {
    std::uint32_t type;
    const char* name;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {PA_DEVICE_PORT_TYPE_SPEAKER, "analog-output-speaker", ispk},
      {PA_DEVICE_PORT_TYPE_SPEAKER, "whatever", ispk},  // the type wins over the name
      {PA_DEVICE_PORT_TYPE_HEADPHONES, "analog-output-headphones", hdpn},
      {PA_DEVICE_PORT_TYPE_HEADSET, "headset-output", hdpn},
      {PA_DEVICE_PORT_TYPE_HEADPHONES, "speaker-named-headphones", hdpn},
      {PA_DEVICE_PORT_TYPE_LINE, "analog-output-lineout", kDataSourceLine},
      {PA_DEVICE_PORT_TYPE_HDMI, "hdmi-output-0", kDataSourceHDMI},
      {PA_DEVICE_PORT_TYPE_SPDIF, "iec958-stereo-output", kDataSourceSPDIF},
      {PA_DEVICE_PORT_TYPE_USB, "usb-out", kDataSourceUSB},
      {PA_DEVICE_PORT_TYPE_BLUETOOTH, "headset-output", kDataSourceBluetooth},
      {PA_DEVICE_PORT_TYPE_CAR, "car", kDataSourceOther},
      {99, "analog-output-speaker", kDataSourceOther},  // a type from a newer server
      // Servers before 14.0 and some drivers give no type: the name decides.
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output-speaker", ispk},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "[Out] Speaker", ispk},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output-headphones", hdpn},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "[Out] Headphones", hdpn},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output-headset", hdpn},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "hdmi-output-1", kDataSourceHDMI},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "iec958-stereo-output", kDataSourceSPDIF},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output-lineout", kDataSourceLine},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output", kDataSourceOther},
      {PA_DEVICE_PORT_TYPE_UNKNOWN, "", kDataSourceOther},
  };
  // The message carries both type and name, so a failing row can be identified among the many
  // cases.
  for (const Case& c : cases)
    EXPECT_EQ(dataSourceOfPort(PortFacts{c.name, c.type}), c.expected) << "type " << c.type << " name " << c.name;
}

// Sinks without ports fall back to their form factor, matched regardless of case ("Internal").
// "speaker" means an external speaker, not the internal one, and empty or missing gives Other.
// carriesInternalSpeaker must agree exactly with the internal-speaker data source here.
TEST(DataSourceMapping, FormFactorsOfSinksWithoutPorts) {
  const std::pair<std::optional<std::string>, std::uint32_t> cases[] = {
      {"internal", ispk},   {"Internal", ispk},     {"headphone", hdpn}, {"headphones", hdpn},
      {"headset", hdpn},    {"speaker", kDataSourceExternalSpeaker},     {"hdmi", kDataSourceOther},
      {"tv", kDataSourceOther}, {"", kDataSourceOther},                  {std::nullopt, kDataSourceOther},
  };
  for (const auto& [formFactor, expected] : cases) {
    SinkFacts sink;
    sink.formFactor = formFactor;
    EXPECT_EQ(dataSourceOf(sink), expected) << formFactor.value_or("(none)");
    EXPECT_EQ(carriesInternalSpeaker(sink), expected == ispk) << formFactor.value_or("(none)");
  }
}

// A sink with a speaker port and a headphone port, where the caller picks the active port; the
// form factor is set only to show that it is ignored once ports exist.
SinkFacts laptopSink(std::optional<std::string> active) {
  SinkFacts sink;
  sink.name = "alsa_output.pci-0000_00_1f.3.analog-stereo";
  sink.ports = {{"analog-output-speaker", PA_DEVICE_PORT_TYPE_SPEAKER},
                {"analog-output-headphones", PA_DEVICE_PORT_TYPE_HEADPHONES}};
  sink.activePort = std::move(active);
  sink.formFactor = "internal";  // ignored: a sink with ports plays through its active port
  return sink;
}

// The data source follows the active port, and a missing or unknown active port gives Other rather
// than falling back to the form factor. carriesInternalSpeaker instead looks at which ports exist:
// true with headphones active, false for an HDMI-only sink even though it claims "internal".
TEST(DataSourceMapping, ASinkWithPortsPlaysThroughItsActivePort) {
  EXPECT_EQ(dataSourceOf(laptopSink("analog-output-speaker")), ispk);
  EXPECT_EQ(dataSourceOf(laptopSink("analog-output-headphones")), hdpn);
  EXPECT_EQ(dataSourceOf(laptopSink(std::nullopt)), kDataSourceOther);
  EXPECT_EQ(dataSourceOf(laptopSink("gone-port")), kDataSourceOther);
  // Headphones plugged in: the sink still carries the speaker, so it stays the device.
  EXPECT_TRUE(carriesInternalSpeaker(laptopSink("analog-output-headphones")));
  SinkFacts hdmi;
  hdmi.ports = {{"hdmi-output-0", PA_DEVICE_PORT_TYPE_HDMI}};
  hdmi.activePort = "hdmi-output-0";
  hdmi.formFactor = "internal";
  EXPECT_FALSE(carriesInternalSpeaker(hdmi));
}

// Builds a portless sink, so the form factor alone decides its data source.
SinkFacts sink(const std::string& name, std::uint32_t index, std::optional<std::string> formFactor) {
  SinkFacts facts;
  facts.name = name;
  facts.index = index;
  facts.formFactor = std::move(formFactor);
  return facts;
}

// A sink carrying the internal speaker wins whatever the default is. Among several, the default
// one wins, else the lowest index, so "a" (index 2) beats "b" (index 7) though listed second.
// Without one, the default sink is used only if it is in the list. The last case picks the laptop
// sink with headphones active over a headphone default.
TEST(SystemOutputChoice, TheSpeakerSinkWhicheverSinkIsTheDefault) {
  const std::vector<SinkFacts> sinks = {sink("usb-headset", 0, "headset"), sink("speaker", 3, "internal"),
                                        sink("phones", 4, "headphone"), sink("hdmi", 5, std::nullopt)};
  struct Case {
    std::vector<SinkFacts> sinks;
    std::optional<std::string> defaultSink;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {sinks, "speaker", "speaker"},
      {sinks, "usb-headset", "speaker"},  // a headset as default must not take the speaker's place
      {sinks, "phones", "speaker"},
      {sinks, std::nullopt, "speaker"},
      // Two speaker sinks: the default one, else the first by index.
      {{sink("b", 7, "internal"), sink("a", 2, "internal")}, "b", "b"},
      {{sink("b", 7, "internal"), sink("a", 2, "internal")}, "x", "a"},
      // No speaker anywhere: the default sink.
      {{sink("usb-headset", 0, "headset"), sink("hdmi", 1, std::nullopt)}, "hdmi", "hdmi"},
      {{sink("usb-headset", 0, "headset")}, std::nullopt, std::nullopt},
      {{sink("usb-headset", 0, "headset")}, "vanished", std::nullopt},
      {{}, "speaker", std::nullopt},
      {{laptopSink("analog-output-headphones"), sink("phones", 9, "headphone")}, "phones",
       "alsa_output.pci-0000_00_1f.3.analog-stereo"},
  };
  // The message shows the default sink, or "(no default)", to identify the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(chooseSystemOutputSink(c.sinks, c.defaultSink), c.expected) << c.defaultSink.value_or("(no default)");
}

// Elements are 1-based positions in the channel map: {FC, FL, FR, LFE} gives front-left at 2 and
// front-right at 3. Per the cases, maps without both fronts use the first two channels, and maps
// with fewer than two, including an empty one, give element 1 twice.
TEST(ChannelElements, FrontLeftAndRightElseMonoTwice) {
  const auto FL = PA_CHANNEL_POSITION_FRONT_LEFT, FR = PA_CHANNEL_POSITION_FRONT_RIGHT;
  const auto FC = PA_CHANNEL_POSITION_FRONT_CENTER, LFE = PA_CHANNEL_POSITION_LFE, M = PA_CHANNEL_POSITION_MONO;
  const std::pair<std::vector<int>, std::array<std::uint32_t, 2>> cases[] = {
      {{FL, FR}, {1, 2}},
      {{FR, FL}, {2, 1}},
      {{FC, FL, FR, LFE}, {2, 3}},
      {{M}, {1, 1}},
      {{}, {1, 1}},
      {{PA_CHANNEL_POSITION_AUX0, PA_CHANNEL_POSITION_AUX1}, {1, 2}},
  };
  for (const auto& [positions, expected] : cases) EXPECT_EQ(preferredStereoElements(positions), expected);
  // channelOfElement turns a 1-based element into a 0-based channel index within the given channel
  // count: with 2 channels, 1 gives 0 and 2 gives 1, while 0 and 3 give nothing.
  EXPECT_EQ(channelOfElement(0, 2), std::nullopt);  // the main element is no channel
  EXPECT_EQ(channelOfElement(1, 2), 0U);
  EXPECT_EQ(channelOfElement(2, 2), 1U);
  EXPECT_EQ(channelOfElement(3, 2), std::nullopt);
}

TEST(VolumeScalar, OverTheNormalVolumeClampedToOne) {
  EXPECT_EQ(scalarOfVolume(PA_VOLUME_MUTED), 0.0F);
  EXPECT_EQ(scalarOfVolume(PA_VOLUME_NORM), 1.0F);
  EXPECT_NEAR(scalarOfVolume(PA_VOLUME_NORM / 4), 0.25F, 1e-4);
  EXPECT_EQ(scalarOfVolume(PA_VOLUME_NORM * 3 / 2), 1.0F);  // above 100 % reads full
  EXPECT_EQ(volumeOfScalar(1.0F), PA_VOLUME_NORM);
  EXPECT_EQ(volumeOfScalar(0.0F), PA_VOLUME_MUTED);
  EXPECT_EQ(volumeOfScalar(2.0F), PA_VOLUME_NORM);
  EXPECT_EQ(volumeOfScalar(-0.5F), PA_VOLUME_MUTED);
  EXPECT_EQ(volumeOfScalar(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
  for (float scalar : {0.1F, 0.4F, 0.75F}) EXPECT_NEAR(scalarOfVolume(*volumeOfScalar(scalar)), scalar, 1e-4);
}

// Ids are handed out per sink name and repeat for a repeated name. They lie above the system
// object, so 0 and 1 never name a sink, and an id not yet handed out has no name. A new name gets
// an id distinct from all earlier ones.
TEST(SinkIdentifiers, KeyedByNameNeverZeroOrOneNeverReused) {
  SinkIds ids;
  const auto speaker = ids.idOf("speaker");
  const auto phones = ids.idOf("phones");
  EXPECT_GT(speaker, platform::kAudioObjectSystemObject);
  EXPECT_NE(speaker, phones);
  EXPECT_EQ(ids.idOf("speaker"), speaker);
  EXPECT_EQ(ids.nameOf(speaker), "speaker");
  EXPECT_EQ(ids.nameOf(phones), "phones");
  EXPECT_EQ(ids.nameOf(0), std::nullopt);
  EXPECT_EQ(ids.nameOf(1), std::nullopt);
  EXPECT_EQ(ids.nameOf(phones + 1), std::nullopt);
  const auto later = ids.idOf("usb-headset");
  EXPECT_NE(later, speaker);
  EXPECT_NE(later, phones);
}

}  // namespace
}  // namespace desktop::audio
