/*
 * Tests sim::soundFileDurationSeconds on the shipped AIFF and MP3 and on AIFF, AIFC, WAV and MP3
 * files built byte by byte here. The builders append integers of a chosen width: big-endian for
 * AIFF and MP3, little-endian for RIFF. On top of them, aiff wraps a COMM and an SSND chunk in a
 * FORM, riffWave wraps chunks in RIFF/WAVE, and mp3Header, appendFrame and xingFile build Layer
 * III frames. Each test gets its own temporary directory from the fixture, writes files there with
 * write() and loses it in TearDown. Unreadable or malformed inputs must give std::nullopt.
 */
#include "sim/sound_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const std::string kResources = CALMORA_RESOURCES_DIR;
const std::string kSubmarine = kResources + "/system/sounds/Submarine.aiff";
const std::string kSubshort = kResources + "/main/sounds/Subshort.mp3";

// --- Byte builders for hand-made files -------------------------------------

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }
// Appends `count` zero bytes, used for silent samples, padding and empty fields.
void appendZeros(Bytes& out, std::size_t count) { out.insert(out.end(), count, 0); }

// Most significant byte first; bits above 8 × byteCount are dropped. Example: 0x1234 with
// byteCount 4 gives 00 00 12 34.
void appendBigEndian(Bytes& out, std::uint64_t value, int byteCount) {
  for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8) {
    out.push_back(static_cast<unsigned char>(value >> shift));
  }
}

// Least significant byte first. Example: 0x1234 with byteCount 2 gives 34 12.
void appendLittleEndian(Bytes& out, std::uint64_t value, int byteCount) {
  for (int shift = 0; shift < 8 * byteCount; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// An 80-bit extended sample rate: exponent word, then the 64-bit mantissa.
struct ExtendedRate {
  // Only the expected rate for arithmetic and messages; it is never written into a file.
  double hertz;
  // Biased by 0x3FFF. For 8000 Hz, 0x400B leaves 2^12, and the mantissa 0xFA00… read as 1.953125
  // gives 1.953125 × 4096 = 8000.
  std::uint16_t exponent;
  // The integer bit is explicit, so any normal rate has its top bit set.
  std::uint64_t mantissa;
};

// COMM holds channels, frame count, sample size, rate and, when given, an AIFC compression id
// appended raw without a name string. SSND claims soundBytes + 8 and holds 8 zero bytes of offset
// and block size, then soundBytes zero sample bytes. The FORM size covers the form type and both
// chunks.
Bytes aiff(std::string_view form, std::uint16_t channels, std::uint32_t frames, std::uint16_t bits,
           const ExtendedRate& rate, std::size_t soundBytes, std::string_view compression = "") {
  Bytes comm;
  appendBigEndian(comm, channels, 2);
  appendBigEndian(comm, frames, 4);
  appendBigEndian(comm, bits, 2);
  appendBigEndian(comm, rate.exponent, 2);
  appendBigEndian(comm, rate.mantissa, 8);
  append(comm, compression);

  Bytes body;
  append(body, form);
  append(body, "COMM");
  // Taken from the bytes actually written: 18 for a plain AIFF COMM, 22 with a four-character
  // compression id.
  appendBigEndian(body, comm.size(), 4);
  body.insert(body.end(), comm.begin(), comm.end());
  append(body, "SSND");
  appendBigEndian(body, soundBytes + 8, 4);
  appendZeros(body, 8 + soundBytes);  // offset, block size, samples

  Bytes file;
  append(file, "FORM");
  appendBigEndian(file, body.size(), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// The claimed size is written apart from the body, so a test can make it lie. An odd body gets a
// pad byte that the claim does not count, as RIFF chunks need.
void appendChunk(Bytes& riff, std::string_view id, const Bytes& body, std::uint32_t claimedSize) {
  append(riff, id);
  appendLittleEndian(riff, claimedSize, 4);
  riff.insert(riff.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) riff.push_back(0);
}

// The 16-byte PCM-layout fmt body: format tag, channels, sample rate, byte rate, block align, bits
// per sample.
Bytes fmtChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint32_t byteRate,
               std::uint16_t blockAlign, std::uint16_t bits) {
  Bytes fmt;
  appendLittleEndian(fmt, tag, 2);
  appendLittleEndian(fmt, channels, 2);
  appendLittleEndian(fmt, rate, 4);
  appendLittleEndian(fmt, byteRate, 4);
  appendLittleEndian(fmt, blockAlign, 2);
  appendLittleEndian(fmt, bits, 2);
  return fmt;
}

Bytes riffWave(const Bytes& chunks) {
  Bytes file;
  append(file, "RIFF");
  // The RIFF size counts the "WAVE" id plus all chunks.
  appendLittleEndian(file, chunks.size() + 4, 4);
  append(file, "WAVE");
  file.insert(file.end(), chunks.begin(), chunks.end());
  return file;
}

// A Layer III frame header; versionBits 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5.
Bytes mp3Header(unsigned versionBits, unsigned bitrateIndex, unsigned rateIndex, unsigned padding, bool mono) {
  // After the 0xFF sync byte, 0xE0 holds the rest of the sync bits, the version sits in bits 4–3,
  // 0x02 marks Layer III and 0x01 means no CRC. The next byte packs bitrate index, rate index and
  // padding bit. Channel mode 0xC0 is single channel; 0x00 is stereo.
  return {0xFF, static_cast<unsigned char>(0xE0 | (versionBits << 3) | 0x02 | 0x01),
          static_cast<unsigned char>((bitrateIndex << 4) | (rateIndex << 2) | (padding << 1)),
          static_cast<unsigned char>(mono ? 0xC0 : 0x00)};
}

// Pads the header with zeros to `length` bytes; length must be at least the header's size.
void appendFrame(Bytes& out, const Bytes& header, std::size_t length) {
  out.insert(out.end(), header.begin(), header.end());
  appendZeros(out, length - header.size());
}

class SoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The fixture's address is added to the test name so repeated or concurrent runs of one test
    // get separate directories.
    dir_ = fs::temp_directory_path() / (std::string("calmora-sound-") + test->name() + "-" +
                                        std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Overwrites any earlier file of that name, which the loops rely on. The stream closes on
  // return, so the bytes are on disk before the caller reads the path.
  std::string write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  static Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

// --- The sounds the programs ship ------------------------------------------

TEST_F(SoundFileTest, ShippedSoundsHaveTheirIntendedLengths) {
  // The shipped AIFF must time to 0.5 s almost exactly.
  const auto submarine = soundFileDurationSeconds(kSubmarine);
  ASSERT_TRUE(submarine.has_value());
  EXPECT_NEAR(*submarine, 0.5, 1e-9);

  // One MP3 frame here is 24 ms: counting the silent header frame, or not
  // trimming the encoder's delay and padding, lands 48-72 ms off.
  const auto subshort = soundFileDurationSeconds(kSubshort);
  ASSERT_TRUE(subshort.has_value());
  EXPECT_NEAR(*subshort, 1.2, 1e-3);
}

// --- AIFF -------------------------------------------------------------------

TEST_F(SoundFileTest, AiffSampleRateIsDecodedFromExtendedFloat) {
  // 44100 is 0xAC44, so its mantissa holds that in the top 16 bits with exponent 0x3FFF + 15;
  // 22050 is the same mantissa one exponent lower.
  const std::array<ExtendedRate, 5> rates = {{
      {8000, 0x400B, 0xFA00000000000000},
      {11025, 0x400C, 0xAC44000000000000},
      {22050, 0x400D, 0xAC44000000000000},
      {44100, 0x400E, 0xAC44000000000000},
      {48000, 0x400E, 0xBB80000000000000},
  }};
  for (const auto& rate : rates) {
    const std::uint32_t frames = 3000;
    // 16-bit stereo frames take 4 bytes, so frames × 4 sound bytes match the header. Example: 3000
    // / 8000 = 0.375 s.
    const auto path = write("rate.aiff", aiff("AIFF", 2, frames, 16, rate, frames * 4));
    const auto seconds = soundFileDurationSeconds(path);
    ASSERT_TRUE(seconds.has_value()) << rate.hertz;
    EXPECT_DOUBLE_EQ(*seconds, frames / rate.hertz) << rate.hertz;
  }
}

TEST_F(SoundFileTest, AiffThatHoldsFewerFramesThanItsHeaderPlaysWhatItHolds) {
  const ExtendedRate rate8k{8000, 0x400B, 0xFA00000000000000};
  // 24-bit stereo frames are 6 bytes; 600 bytes are 100 frames, not the 8000 claimed.
  const auto shortAiff = write("short.aiff", aiff("AIFF", 2, 8000, 24, rate8k, 600));
  // value_or(-1) makes a missing duration fail the comparison rather than throw.
  EXPECT_DOUBLE_EQ(soundFileDurationSeconds(shortAiff).value_or(-1), 100 / 8000.0);
  // With "sowt" the bytes are still counted as plain frames, so it gives the same 100 frames as
  // the AIFF.
  const auto shortAifc = write("short.aifc", aiff("AIFC", 2, 8000, 24, rate8k, 600, "sowt"));
  EXPECT_DOUBLE_EQ(soundFileDurationSeconds(shortAifc).value_or(-1), 100 / 8000.0);

  // The shipped sound cut in half plays about half as long.
  const Bytes submarine = readAll(kSubmarine);
  // The first half of the shipped file's bytes, which must play 0.25 s to within 10 ms.
  const auto half = write("half.aiff", Bytes(submarine.begin(), submarine.begin() + submarine.size() / 2));
  EXPECT_NEAR(soundFileDurationSeconds(half).value_or(-1), 0.25, 0.01);
}

TEST_F(SoundFileTest, CompressedAifcTrustsTheFrameCount) {
  // A codec's blocks are not plain frames, so the data size says nothing about them.
  const ExtendedRate rate8k{8000, 0x400B, 0xFA00000000000000};
  const auto path = write("packed.aifc", aiff("AIFC", 1, 4000, 16, rate8k, 100, "ulaw"));
  // 4000 frames at 8000 Hz give 0.5 s, although only 100 sound bytes are present.
  EXPECT_DOUBLE_EQ(soundFileDurationSeconds(path).value_or(-1), 0.5);
}

// --- WAV --------------------------------------------------------------------

TEST_F(SoundFileTest, WavPcmLengthComesFromDataSizeAndBlockAlign) {
  Bytes chunks;
  // 16-bit stereo at 8000 Hz has block align 4 and byte rate 32000. Here 3200 bytes / 4 = 800
  // frames, and 800 / 8000 = 0.1 s.
  appendChunk(chunks, "fmt ", fmtChunk(1, 2, 8000, 32000, 4, 16), 16);
  appendChunk(chunks, "LIST", Bytes(5, 'x'), 5);  // odd-sized chunk: the next one starts after a pad byte
  appendChunk(chunks, "data", Bytes(3200, 0), 3200);
  const auto path = write("pcm.wav", riffWave(chunks));
  EXPECT_DOUBLE_EQ(soundFileDurationSeconds(path).value_or(-1), 0.1);
}

TEST_F(SoundFileTest, WavDataSizeIsCappedByWhatTheFileHolds) {
  Bytes chunks;
  appendChunk(chunks, "fmt ", fmtChunk(1, 1, 8000, 16000, 2, 16), 16);
  appendChunk(chunks, "data", Bytes(1600, 0), 0xFFFFFFFF);  // as streaming writers leave it
  const auto path = write("streamed.wav", riffWave(chunks));
  // 1600 bytes / 2 = 800 frames at 8000 Hz give 0.1 s, despite the 0xFFFFFFFF claim.
  EXPECT_DOUBLE_EQ(soundFileDurationSeconds(path).value_or(-1), 0.1);
}

TEST_F(SoundFileTest, CompressedWavUsesFactChunkElseByteRate) {
  Bytes withFact;
  // A format tag other than 1, with a fact chunk of 4000 samples at 8000 Hz, gives 0.5 s; the 2048
  // data bytes play no part.
  appendChunk(withFact, "fmt ", fmtChunk(0x11, 1, 8000, 4055, 256, 4), 16);
  Bytes fact;
  appendLittleEndian(fact, 4000, 4);
  appendChunk(withFact, "fact", fact, 4);
  appendChunk(withFact, "data", Bytes(2048, 0), 2048);
  EXPECT_DOUBLE_EQ(soundFileDurationSeconds(write("fact.wav", riffWave(withFact))).value_or(-1), 0.5);

  Bytes withoutFact;
  // With no fact chunk, the data size over the byte rate decides: 1500 / 1000 = 1.5 s.
  appendChunk(withoutFact, "fmt ", fmtChunk(0x55, 1, 8000, 1000, 1, 0), 16);
  appendChunk(withoutFact, "data", Bytes(1500, 0), 1500);
  EXPECT_DOUBLE_EQ(soundFileDurationSeconds(write("rate.wav", riffWave(withoutFact))).value_or(-1), 1.5);
}

// --- MP3 --------------------------------------------------------------------

struct Mp3Stream {
  const char* name;
  unsigned versionBits;
  unsigned bitrateIndex;
  unsigned rateIndex;
  std::size_t frameLength;  // without the padding byte
  double samplesPerFrame;
  double sampleRate;
};

// Frame lengths follow the Layer III size formula, 144 × bitrate / rate for MPEG-1 and 72 ×
// bitrate / rate for the others, rounded down. For example, 144 × 128000 / 44100 = 417.9 becomes
// 417, and 72 × 64000 / 22050 = 208.9 becomes 208.
constexpr std::array<Mp3Stream, 4> kStreams = {{
    {"MPEG-1 128k 44.1kHz", 3, 9, 0, 417, 1152, 44100},
    {"MPEG-1 64k 48kHz", 3, 5, 1, 192, 1152, 48000},
    {"MPEG-2 64k 22.05kHz", 2, 8, 0, 208, 576, 22050},
    {"MPEG-2.5 8k 8kHz", 0, 1, 2, 72, 576, 8000},
}};

TEST_F(SoundFileTest, Mp3WithoutHeaderFrameIsTimedByWalkingFrames) {
  for (const auto& stream : kStreams) {
    SCOPED_TRACE(stream.name);
    const unsigned frameCount = 7;
    Bytes audio;
    for (unsigned i = 0; i < frameCount; ++i) {
      const unsigned padding = i % 2;  // padded frames are one byte longer
      // Frames 0, 3 and 6 are mono and the rest stereo; a change of channel mode must not stop the
      // walk.
      appendFrame(audio, mp3Header(stream.versionBits, stream.bitrateIndex, stream.rateIndex, padding, i % 3 == 0),
                  stream.frameLength + padding);
    }
    // For example, 7 × 1152 / 44100 ≈ 0.183 s for the first stream.
    const double expected = frameCount * stream.samplesPerFrame / stream.sampleRate;
    EXPECT_DOUBLE_EQ(soundFileDurationSeconds(write("bare.mp3", audio)).value_or(-1), expected);

    // Tags around the audio, with padding after the ID3v2 tag, change nothing.
    // 200 bytes as a syncsafe size is 0x00 0x00 0x01 0x48.
    Bytes tagged = {'I', 'D', '3', 3, 0, 0, 0x00, 0x00, 0x01, 0x48};
    // The header claims 200 tag bytes; the 5 zeros after them are padding before the first frame
    // sync.
    appendZeros(tagged, 200 + 5);
    tagged.insert(tagged.end(), audio.begin(), audio.end());
    // "TAG" and 125 zeros make a 128-byte tag at the end, which must not be read as a frame.
    append(tagged, "TAG");
    appendZeros(tagged, 125);
    EXPECT_DOUBLE_EQ(soundFileDurationSeconds(write("tagged.mp3", tagged)).value_or(-1), expected);

    // A last frame cut off by the end of the file does not play.
    Bytes cut = audio;
    // Half a frame more: its header is present but the frame is not complete.
    cut.insert(cut.end(), audio.begin(), audio.begin() + static_cast<std::ptrdiff_t>(stream.frameLength / 2));
    EXPECT_DOUBLE_EQ(soundFileDurationSeconds(write("cut.mp3", cut)).value_or(-1), expected);
  }
}

// A file of a silent Xing frame followed by `audioFrames` frames, MPEG-1 48 kHz 64k (192 bytes a frame).
Bytes xingFile(bool mono, std::uint32_t flags, std::uint32_t frames, std::uint32_t streamBytes, int audioFrames,
               std::uint32_t delay = 0, std::uint32_t padding = 0) {
  // The first frame holds a header, side information (17 bytes mono, 32 stereo), "Xing", flags, a
  // frame count when flag 1 is set, a byte count when flag 2 is set, then "LAME3.100", 12 zeros
  // and the delay and padding field.
  Bytes first = mp3Header(3, 5, 1, 0, mono);
  appendZeros(first, mono ? 17 : 32);  // side information
  append(first, "Xing");
  appendBigEndian(first, flags, 4);
  if ((flags & 1U) != 0) appendBigEndian(first, frames, 4);
  if ((flags & 2U) != 0) appendBigEndian(first, streamBytes, 4);
  append(first, "LAME3.100");
  appendZeros(first, 12);
  // Delay in the top 12 bits and padding in the low 12, so each must be below 4096. Example: delay
  // 576 and padding 1000 give (576 << 12) | 1000.
  appendBigEndian(first, (std::uint64_t{delay} << 12) | padding, 3);
  Bytes file;
  appendFrame(file, first, 192);
  for (int i = 0; i < audioFrames; ++i) appendFrame(file, mp3Header(3, 5, 1, 0, mono), 192);
  return file;
}

TEST_F(SoundFileTest, Mp3XingHeaderGivesFrameCountAndGaplessTrim) {
  for (const bool mono : {true, false}) {
    SCOPED_TRACE(mono ? "mono" : "stereo");
    // The count is believed over the three frames actually present.
    const auto counted = write("count.mp3", xingFile(mono, 1, 40, 0, 3));
    // 40 × 1152 / 48000 = 0.96 s, from the header's count alone.
    EXPECT_DOUBLE_EQ(soundFileDurationSeconds(counted).value_or(-1), 40 * 1152 / 48000.0);

    const auto trimmed = write("trim.mp3", xingFile(mono, 1, 40, 0, 3, 576, 1000));
    // 40 × 1152 − (576 + 1000) = 44504 samples, and 44504 / 48000 ≈ 0.927 s.
    EXPECT_DOUBLE_EQ(soundFileDurationSeconds(trimmed).value_or(-1), (40 * 1152 - 1576) / 48000.0);

    // Stream smaller than the header says: the file was cut, only its frames play.
    const auto cut = write("cut.mp3", xingFile(mono, 3, 40, 41 * 192, 3));
    EXPECT_DOUBLE_EQ(soundFileDurationSeconds(cut).value_or(-1), 3 * 1152 / 48000.0);

    // Without a frame count the header frame is still silence and not counted.
    const auto uncounted = write("nocount.mp3", xingFile(mono, 0, 0, 0, 3));
    // Flags 0 give no count, so the 3 audio frames decide: 3 × 1152 / 48000 = 0.072 s.
    EXPECT_DOUBLE_EQ(soundFileDurationSeconds(uncounted).value_or(-1), 3 * 1152 / 48000.0);
  }
}

TEST_F(SoundFileTest, ShippedMp3CutShortPlaysOnlyWhatRemains) {
  const Bytes subshort = readAll(kSubshort);
  // Half of the shipped 1.2 s MP3 must land well inside 0.2–0.9 s.
  const auto half = write("half.mp3", Bytes(subshort.begin(), subshort.begin() + subshort.size() / 2));
  const auto seconds = soundFileDurationSeconds(half);
  ASSERT_TRUE(seconds.has_value());
  EXPECT_GT(*seconds, 0.2);
  EXPECT_LT(*seconds, 0.9);
}

// --- Files that give no duration -------------------------------------------

TEST_F(SoundFileTest, MissingOrUnreadableFilesHaveNoDuration) {
  EXPECT_EQ(soundFileDurationSeconds((dir_ / "no-such-file.aiff").string()), std::nullopt);
  EXPECT_EQ(soundFileDurationSeconds(dir_.string()), std::nullopt);  // a directory

  const Bytes submarine = readAll(kSubmarine);
  const Bytes subshort = readAll(kSubshort);
  // Exponent 0x7FFF with only the integer bit set is infinity in the extended format.
  const ExtendedRate infinite{0, 0x7FFF, 0x8000000000000000};
  const ExtendedRate zero{0, 0, 0};
  const ExtendedRate tiny{0, 0x3FFF - 40, 0x8000000000000000};  // 2^-40 Hz
  // A WAV with a data chunk but no fmt chunk.
  Bytes noFormat;
  appendChunk(noFormat, "data", Bytes(100, 0), 100);
  // A mono 128k 44.1 kHz frame would need 417 bytes, but only 104 follow.
  Bytes loneFrame = mp3Header(3, 9, 0, 0, true);
  appendZeros(loneFrame, 100);  // a frame header whose frame is not there

  // Bytes of 0xFF each start with the sync bits, so the last case checks that a sync pattern alone
  // is not taken as a frame.
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd', '\n'}},
      {"AIFF cut inside its COMM chunk", Bytes(submarine.begin(), submarine.begin() + 30)},
      {"MP3 cut inside its first frame", Bytes(subshort.begin(), subshort.begin() + 100)},
      {"FORM of another kind", [] { Bytes b; append(b, "FORM"); appendBigEndian(b, 4, 4); append(b, "ILBM"); return b; }()},
      {"AIFF with infinite rate", aiff("AIFF", 1, 10, 16, infinite, 20)},
      {"AIFF with zero rate", aiff("AIFF", 1, 10, 16, zero, 20)},
      {"AIFF with a rate below 1 Hz", aiff("AIFF", 1, 10, 16, tiny, 20)},
      {"WAV without fmt chunk", riffWave(noFormat)},
      {"lone MP3 frame header", loneFrame},
      {"ID3 tag and nothing else", Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0}},
      {"bytes of 0xFF", Bytes(4096, 0xFF)},
  };
  for (const auto& [name, bytes] : cases) {
    // Each case reuses the same file name; the label says which input failed.
    EXPECT_EQ(soundFileDurationSeconds(write("bad", bytes)), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace sim
