/*
 * Writes mono signals to WAV or Ogg Vorbis and reads sound files back as mono, with libsndfile
 * doing the encoding and decoding. Ogg takes a second pass: once the encoder has closed the file,
 * pinOggSerial loads it whole, patches the header of each page and writes it back. Failures come
 * back as false or nullopt, with a text passed through setError.
 */
#include "tools/sound_synth/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine::sound_synth {

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, zero start, no final xor.
uint32_t oggCrc(const uint8_t* data, size_t size) {
  // Built once, on the first call. Entry i is what byte i leaves after eight shift steps: for i =
  // 1 the set bit reaches the top after seven shifts and the eighth yields the polynomial itself.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
  return crc;
}

void putLe32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

const char* extensionOf(AudioFormat format) { return format == AudioFormat::Wav16 ? ".wav" : ".ogg"; }

bool writeAudioFile(const std::filesystem::path& path, const Signal& samples, int sampleRate,
                    AudioFormat format, double vorbisQuality, std::string* error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format =
      format == AudioFormat::Wav16 ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
  if (!file) {
    setError(error, std::string("cannot create: ") + sf_strerror(nullptr));
    return false;
  }
  bool ok = true;
  if (format == AudioFormat::Wav16) {
    // Our own rounding to 16 bits, with a hard limit, so no sample can ever wrap around.
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      // Both limits are 32767, so -1.0 gives -32767 and the scale stays symmetric; 1.5 would be
      // 49150.5 and is held at 32767.
      const double v = std::clamp(static_cast<double>(samples[i]) * 32767.0, -32767.0, 32767.0);
      pcm[i] = static_cast<short>(std::lrint(v));
    }
    ok = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size())) ==
         static_cast<sf_count_t>(pcm.size());
  } else {
    double quality = std::clamp(vorbisQuality, 0.0, 1.0);
    // Has to come before the first write, since the encoder is set up with this quality then.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    ok = sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size())) ==
         static_cast<sf_count_t>(samples.size());
  }
  // Read the message before sf_close, which frees the handle it comes from.
  if (!ok) setError(error, std::string("write failed: ") + sf_strerror(file));
  // sf_close stands first in the condition so that it runs even after a failed write; `ok` then
  // keeps the earlier message from being replaced.
  if (sf_close(file) != 0 && ok) {
    setError(error, "closing the file failed");
    ok = false;
  }
  // Only after the close: the encoder writes its last pages there, and the file is reopened by
  // path.
  if (ok && format == AudioFormat::OggVorbis) ok = pinOggSerial(path, 0x486F6C6Cu, error);
  return ok;
}

std::optional<LoadedAudio> readAudioFile(const std::filesystem::path& path, std::string* error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
  if (!file) {
    setError(error, std::string("unreadable: ") + sf_strerror(nullptr));
    return std::nullopt;
  }
  LoadedAudio audio;
  audio.sampleRate = info.samplerate;
  audio.channels = info.channels;
  if (info.channels < 1 || info.frames < 0) {
    sf_close(file);
    setError(error, "unreadable: no audio channels");
    return std::nullopt;
  }
  std::vector<float> interleaved(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  // Counts frames, not single values, and may return fewer than the header promised, so `got` sets
  // the final length.
  const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  if (got < 0) {
    setError(error, "unreadable: decoding failed");
    return std::nullopt;
  }
  audio.samples.resize(static_cast<size_t>(got));
  for (sf_count_t f = 0; f < got; ++f) {
    float sum = 0.0f;
    for (int c = 0; c < info.channels; ++c) {
      sum +=
          interleaved[static_cast<size_t>(f) * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
    }
    audio.samples[static_cast<size_t>(f)] = sum / static_cast<float>(info.channels);
  }
  return audio;
}

bool pinOggSerial(const std::filesystem::path& path, uint32_t serial, std::string* error) {
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      setError(error, "cannot reopen the written file");
      return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Page layout: "OggS", version, flags, granule (8), serial (4) at 14, sequence (4), checksum
  // (4) at 22, segment count at 26, segment sizes, then the body.
  size_t at = 0;
  while (at < bytes.size()) {
    // The length test comes first so that the fixed 27-byte header can be indexed; `at` is below
    // the size here, so the subtraction can't wrap.
    if (bytes.size() - at < 27 || bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' ||
        bytes[at + 3] != 'S') {
      setError(error, "not a well-formed Ogg file");
      return false;
    }
    const size_t segments = bytes[at + 26];
    if (bytes.size() - at < 27 + segments) {
      setError(error, "truncated Ogg page");
      return false;
    }
    // Segment sizes of 255, 255 and 10 give a body of 520 bytes and a page of 27 + 3 + 520 = 550.
    size_t bodySize = 0;
    for (size_t s = 0; s < segments; ++s) bodySize += bytes[at + 27 + s];
    const size_t pageSize = 27 + segments + bodySize;
    if (bytes.size() - at < pageSize) {
      setError(error, "truncated Ogg page");
      return false;
    }
    putLe32(&bytes[at + 14], serial);
    // The checksum covers the whole page, new serial included, with its own field zeroed, so the
    // three writes must stay in this order.
    putLe32(&bytes[at + 22], 0);
    putLe32(&bytes[at + 22], oggCrc(&bytes[at], pageSize));
    at += pageSize;
  }
  // Reached only when each page has parsed, so a malformed file is left as it was.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    setError(error, "cannot rewrite the Ogg file");
    return false;
  }
  return true;
}

}  // namespace engine::sound_synth
