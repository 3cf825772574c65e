// Audio files: writing the synthesised set and reading files back, through libsndfile.
// Effects are written as 16-bit PCM WAV (exact, instant to load); music and long loops as Ogg
// Vorbis (small). libsndfile gives every Ogg stream a clock-seeded serial number, so after
// writing we pin the serial and fix the page checksums: the same recipe then gives the same
// bytes, and regenerating the set leaves the committed files unchanged.
// Called by the tool's --out and --check modes; plain functions, no state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/sound_synth/signal.h"

namespace engine::sound_synth {

enum class AudioFormat { Wav16, OggVorbis };

// File name extension for `format`, with the dot.
const char* extensionOf(AudioFormat format);

// Writes `samples` (mono, at `sampleRate`) to `path`. `vorbisQuality` is 0..1 (higher is larger and
// cleaner) and only used for Ogg. Returns false and fills `error` when the file cannot be made.
bool writeAudioFile(const std::filesystem::path& path, const Signal& samples, int sampleRate,
                    AudioFormat format, double vorbisQuality, std::string* error);

struct LoadedAudio {
  Signal samples;  // first channel's samples, or the mix of all channels
  int sampleRate = 0;
  int channels = 0;
};
// Reads any file libsndfile understands; nullopt (and `error` filled) when it cannot.
std::optional<LoadedAudio> readAudioFile(const std::filesystem::path& path, std::string* error);

// Rewrites every Ogg page of the file with stream serial `serial` and a recomputed checksum.
// Returns false when the file is not a single-stream Ogg file.
bool pinOggSerial(const std::filesystem::path& path, uint32_t serial, std::string* error);

}  // namespace engine::sound_synth
