#include "sim/sound_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

namespace sim {
namespace {

using Bytes = std::span<const unsigned char>;

// --- Reading fields -------------------------------------------------------
// Every read below is preceded by fits(); it also guards against offset
// arithmetic running past the end when a header carries a huge size.

bool fits(Bytes bytes, std::size_t offset, std::size_t count) {
  return offset <= bytes.size() && count <= bytes.size() - offset;
}

bool tagAt(Bytes bytes, std::size_t offset, std::string_view tag) {
  if (!fits(bytes, offset, tag.size())) return false;
  return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

std::uint64_t bigEndian(Bytes bytes, std::size_t offset, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[offset + i];
  return value;
}

std::uint64_t littleEndian(Bytes bytes, std::size_t offset, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i > 0; --i) value = (value << 8) | bytes[offset + i - 1];
  return value;
}

std::uint32_t be32(Bytes b, std::size_t at) { return static_cast<std::uint32_t>(bigEndian(b, at, 4)); }
std::uint16_t be16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(bigEndian(b, at, 2)); }
std::uint32_t le32(Bytes b, std::size_t at) { return static_cast<std::uint32_t>(littleEndian(b, at, 4)); }
std::uint16_t le16(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(littleEndian(b, at, 2)); }

// A chunk of an IFF-style container (AIFF is big-endian, RIFF little-endian).
// `size` is the size the header claims, `available` what the file really has.
struct Chunk {
  std::size_t body = 0;
  std::size_t size = 0;
  std::size_t available = 0;
};

// Walks chunks from `offset` to `end`, calling visit(id offset, chunk).
// Chunks are padded to even lengths in both formats.
template <class Visit>
void forEachChunk(Bytes bytes, std::size_t offset, std::size_t end, bool bigEndianSizes, Visit visit) {
  while (offset + 8 <= end) {
    Chunk chunk;
    chunk.body = offset + 8;
    chunk.size = bigEndianSizes ? be32(bytes, offset + 4) : le32(bytes, offset + 4);
    chunk.available = std::min(chunk.size, end - chunk.body);
    visit(offset, chunk);
    if (chunk.size >= end - chunk.body) return;
    offset = chunk.body + chunk.size + (chunk.size & 1U);
  }
}

// A rate below 1 Hz comes from a damaged header, not from a recording.
std::optional<double> secondsOf(std::uint64_t frames, double sampleRate) {
  if (!(sampleRate >= 1.0) || !std::isfinite(sampleRate)) return std::nullopt;
  return static_cast<double>(frames) / sampleRate;
}

// --- AIFF / AIFC ----------------------------------------------------------

// The sample rate is an 80-bit IEEE extended float: sign and 15-bit exponent,
// then a 64-bit mantissa whose integer bit is explicit.
std::optional<double> extended80(Bytes bytes, std::size_t at) {
  const std::uint16_t signAndExponent = be16(bytes, at);
  const std::uint64_t mantissa = bigEndian(bytes, at + 2, 8);
  const int exponent = signAndExponent & 0x7FFF;
  if (exponent == 0x7FFF) return std::nullopt;  // infinity or NaN
  if (mantissa == 0) return 0.0;
  const double magnitude = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return (signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

// Sample data that is stored as plain frames, so the SSND size can be checked
// against the frame count. Other AIFC codecs pack frames into their own blocks.
bool isUncompressedAifc(Bytes bytes, std::size_t at) {
  constexpr std::array<std::string_view, 10> kPlain = {"NONE", "sowt", "twos", "raw ", "in24",
                                                       "in32", "fl32", "fl64", "FL32", "FL64"};
  return std::any_of(kPlain.begin(), kPlain.end(), [&](std::string_view tag) { return tagAt(bytes, at, tag); });
}

std::optional<double> aiffDuration(Bytes bytes) {
  const bool isAifc = tagAt(bytes, 8, "AIFC");
  if (!isAifc && !tagAt(bytes, 8, "AIFF")) return std::nullopt;
  const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{8} + be32(bytes, 4));

  bool haveComm = false;
  bool uncompressed = !isAifc;
  std::uint16_t channels = 0;
  std::uint32_t frames = 0;
  std::uint16_t bitsPerSample = 0;
  std::optional<double> sampleRate;
  std::optional<std::size_t> soundBytes;

  forEachChunk(bytes, 12, end, true, [&](std::size_t id, const Chunk& chunk) {
    if (tagAt(bytes, id, "COMM") && chunk.available >= 18) {
      haveComm = true;
      channels = be16(bytes, chunk.body);
      frames = be32(bytes, chunk.body + 2);
      bitsPerSample = be16(bytes, chunk.body + 6);
      sampleRate = extended80(bytes, chunk.body + 8);
      if (isAifc) uncompressed = chunk.available >= 22 && isUncompressedAifc(bytes, chunk.body + 18);
    } else if (tagAt(bytes, id, "SSND") && chunk.available >= 8) {
      const std::size_t dataOffset = be32(bytes, chunk.body);
      const std::size_t afterHeader = chunk.available - 8;
      soundBytes = afterHeader - std::min(afterHeader, dataOffset);
    }
  });

  if (!haveComm || !sampleRate) return std::nullopt;
  if (frames == 0) return 0.0;
  if (!soundBytes) return std::nullopt;  // frames promised, no sound data at all
  std::uint64_t playable = frames;
  if (uncompressed) {
    const std::size_t frameBytes = std::size_t{channels} * ((std::size_t{bitsPerSample} + 7) / 8);
    if (frameBytes == 0) return std::nullopt;
    playable = std::min<std::uint64_t>(playable, *soundBytes / frameBytes);
  }
  return secondsOf(playable, *sampleRate);
}

// --- WAV ------------------------------------------------------------------

std::optional<double> wavDuration(Bytes bytes) {
  if (!tagAt(bytes, 8, "WAVE")) return std::nullopt;
  const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t{8} + le32(bytes, 4));

  constexpr std::uint16_t kPcm = 1;
  constexpr std::uint16_t kFloat = 3;
  constexpr std::uint16_t kExtensible = 0xFFFE;
  bool haveFormat = false;
  std::uint16_t formatTag = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::optional<std::uint32_t> factFrames;
  std::optional<std::size_t> dataBytes;

  forEachChunk(bytes, 12, end, false, [&](std::size_t id, const Chunk& chunk) {
    if (tagAt(bytes, id, "fmt ") && chunk.available >= 16) {
      haveFormat = true;
      formatTag = le16(bytes, chunk.body);
      sampleRate = le32(bytes, chunk.body + 4);
      byteRate = le32(bytes, chunk.body + 8);
      blockAlign = le16(bytes, chunk.body + 12);
      // The extensible form names the real format in its sub-format GUID.
      if (formatTag == kExtensible && chunk.available >= 26) formatTag = le16(bytes, chunk.body + 24);
    } else if (tagAt(bytes, id, "fact") && chunk.available >= 4) {
      factFrames = le32(bytes, chunk.body);
    } else if (tagAt(bytes, id, "data")) {
      // Streaming writers leave the size at 0xFFFFFFFF; what is there counts.
      dataBytes = chunk.available;
    }
  });

  if (!haveFormat || !dataBytes) return std::nullopt;
  if (formatTag == kPcm || formatTag == kFloat) {
    if (blockAlign == 0) return std::nullopt;
    return secondsOf(*dataBytes / blockAlign, sampleRate);
  }
  if (factFrames) return secondsOf(*factFrames, sampleRate);
  if (byteRate == 0) return std::nullopt;
  return static_cast<double>(*dataBytes) / byteRate;
}

// --- MP3 ------------------------------------------------------------------

struct Mp3Frame {
  int version = 0;  // 10 = MPEG-1, 20 = MPEG-2, 25 = MPEG-2.5
  std::uint32_t sampleRate = 0;
  std::uint32_t samples = 0;
  std::size_t length = 0;
  std::size_t sideInfoBytes = 0;
};

// Parses a Layer III frame header. Free-format bitrates are not supported: the
// frame length cannot be known from the header alone.
std::optional<Mp3Frame> mp3FrameAt(Bytes bytes, std::size_t at) {
  if (!fits(bytes, at, 4)) return std::nullopt;
  const std::uint32_t header = be32(bytes, at);
  if ((header >> 21) != 0x7FF) return std::nullopt;
  const unsigned versionBits = (header >> 19) & 3U;
  const unsigned layerBits = (header >> 17) & 3U;
  const unsigned bitrateIndex = (header >> 12) & 15U;
  const unsigned rateIndex = (header >> 10) & 3U;
  const unsigned padding = (header >> 9) & 1U;
  const bool mono = ((header >> 6) & 3U) == 3U;
  if (versionBits == 1 || layerBits != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
    return std::nullopt;
  }

  constexpr std::array<std::uint32_t, 15> kMpeg1Kbps = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  constexpr std::array<std::uint32_t, 15> kMpeg2Kbps = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  constexpr std::array<std::uint32_t, 3> kMpeg1Rates = {44100, 48000, 32000};

  Mp3Frame frame;
  const bool mpeg1 = versionBits == 3;
  frame.version = mpeg1 ? 10 : versionBits == 2 ? 20 : 25;
  frame.sampleRate = kMpeg1Rates[rateIndex] / (mpeg1 ? 1U : versionBits == 2 ? 2U : 4U);
  frame.samples = mpeg1 ? 1152 : 576;
  const std::uint32_t kbps = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrateIndex];
  frame.length = (mpeg1 ? 144000U : 72000U) * kbps / frame.sampleRate + padding;
  frame.sideInfoBytes = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  return frame;
}

bool sameStream(const Mp3Frame& a, const Mp3Frame& b) {
  return a.version == b.version && a.sampleRate == b.sampleRate;
}

// ID3v2 tags sit in front of the audio; their size is "syncsafe" (7 bits a byte).
std::optional<std::size_t> skipId3v2Tags(Bytes bytes) {
  std::size_t offset = 0;
  while (tagAt(bytes, offset, "ID3")) {
    if (!fits(bytes, offset, 10)) return std::nullopt;
    std::size_t size = 0;
    for (std::size_t i = 6; i < 10; ++i) {
      if ((bytes[offset + i] & 0x80) != 0) return std::nullopt;
      size = (size << 7) | bytes[offset + i];
    }
    const bool hasFooter = (bytes[offset + 5] & 0x10) != 0;
    offset += 10 + size + (hasFooter ? 10 : 0);
  }
  return offset;
}

// The first frame is only believed when the next one follows it (or the file
// ends with it); a lone 0xFFE pattern in junk is not a stream.
std::optional<std::size_t> firstFrame(Bytes bytes, std::size_t from, std::size_t searchLimit) {
  const std::size_t last = std::min(bytes.size(), from + searchLimit);
  for (std::size_t at = from; at < last; ++at) {
    const auto frame = mp3FrameAt(bytes, at);
    if (!frame || !fits(bytes, at, frame->length)) continue;
    const std::size_t next = at + frame->length;
    const auto following = mp3FrameAt(bytes, next);
    if (next == bytes.size() || (following && sameStream(*frame, *following))) return at;
  }
  return std::nullopt;
}

// The Xing/Info header LAME (and encoders copying it) put in a silent first
// frame: total frame count, stream size and, in the LAME extension, how many
// samples of encoder delay and end padding surround the real audio.
struct XingInfo {
  std::optional<std::uint32_t> frames;
  std::optional<std::uint32_t> streamBytes;
  std::uint32_t delaySamples = 0;
  std::uint32_t paddingSamples = 0;
};

std::optional<XingInfo> xingInfoIn(Bytes bytes, std::size_t frameStart, const Mp3Frame& frame) {
  std::size_t at = frameStart + 4 + frame.sideInfoBytes;
  if (!(tagAt(bytes, at, "Xing") || tagAt(bytes, at, "Info")) || !fits(bytes, at, 8)) return std::nullopt;
  const std::uint32_t flags = be32(bytes, at + 4);
  at += 8;
  XingInfo info;
  if ((flags & 1U) != 0) {
    if (!fits(bytes, at, 4)) return std::nullopt;
    info.frames = be32(bytes, at);
    at += 4;
  }
  if ((flags & 2U) != 0) {
    if (!fits(bytes, at, 4)) return std::nullopt;
    info.streamBytes = be32(bytes, at);
    at += 4;
  }
  if ((flags & 4U) != 0) at += 100;  // seek table
  if ((flags & 8U) != 0) at += 4;    // quality
  const bool lameExtension = tagAt(bytes, at, "LAME") || tagAt(bytes, at, "Lavc") || tagAt(bytes, at, "Lavf");
  if (lameExtension && fits(bytes, at + 21, 3)) {
    const auto gapless = static_cast<std::uint32_t>(bigEndian(bytes, at + 21, 3));
    info.delaySamples = gapless >> 12;
    info.paddingSamples = gapless & 0xFFFU;
  }
  return info;
}

std::optional<double> mp3Duration(Bytes bytes) {
  const auto afterTags = skipId3v2Tags(bytes);
  if (!afterTags) return std::nullopt;
  // Some taggers leave padding between the tag and the audio; without a tag the
  // audio must start the file, so arbitrary data is not mistaken for MP3.
  const std::size_t searchLimit = *afterTags > 0 ? 64 * 1024 : 1;
  const auto start = firstFrame(bytes, *afterTags, searchLimit);
  if (!start) return std::nullopt;
  const Mp3Frame first = *mp3FrameAt(bytes, *start);
  const auto xing = xingInfoIn(bytes, *start, first);

  // Count whole frames of the same stream until the audio stops (an ID3v1 or
  // APE tag, junk, or a cut-off last frame).
  std::uint64_t walkedFrames = 0;
  for (std::size_t at = *start;;) {
    const auto frame = mp3FrameAt(bytes, at);
    if (!frame || !sameStream(first, *frame) || !fits(bytes, at, frame->length)) break;
    ++walkedFrames;
    at += frame->length;
  }
  if (xing) --walkedFrames;  // the header frame itself decodes to nothing

  // The header's count is trusted unless the file is shorter than the stream it
  // describes, which means it was cut off and only the walked frames remain.
  std::uint64_t frames = walkedFrames;
  if (xing && xing->frames) {
    const bool truncated = xing->streamBytes && bytes.size() - *start < *xing->streamBytes;
    if (!truncated) frames = *xing->frames;
  }
  if (frames == 0) return std::nullopt;

  std::uint64_t samples = frames * first.samples;
  if (xing) {
    const std::uint64_t trimmed = std::uint64_t{xing->delaySamples} + xing->paddingSamples;
    if (trimmed < samples) samples -= trimmed;
  }
  return secondsOf(samples, first.sampleRate);
}

// Stream reads rather than iterators: a read error (a directory, say) then sets
// badbit instead of throwing from inside the stream buffer.
std::optional<std::vector<unsigned char>> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes;
  std::array<char, 64 * 1024> block{};
  while (in.read(block.data(), block.size()) || in.gcount() > 0) {
    bytes.insert(bytes.end(), block.begin(), block.begin() + in.gcount());
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<double> soundFileDurationSeconds(const std::string& path) {
  const auto contents = readFile(path);
  if (!contents) return std::nullopt;
  const Bytes bytes(*contents);
  if (tagAt(bytes, 0, "FORM") && fits(bytes, 0, 12)) return aiffDuration(bytes);
  if (tagAt(bytes, 0, "RIFF") && fits(bytes, 0, 12)) return wavDuration(bytes);
  return mp3Duration(bytes);
}

}  // namespace sim
