// AudioClip: one sound, decoded once to interleaved 16-bit PCM and shared by every source that
// plays it (footsteps, shots, music loops). Clips come from the AssetDatabase
// (`load<AudioClip>("audio/pistol_shot.wav")`, WAV or OGG through libsndfile) or are made in code
// with fromSamples() (tests, generated tones). A clip is immutable once made; main thread only,
// like every asset. The sound device keeps its own copy of the samples while the clip is alive.
#pragma once

#include "engine/core/reflection.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip final : public AssetBase {
 public:
  // Decodes a sound file (any format libsndfile reads: WAV, OGG Vorbis, FLAC...). Mono and
  // stereo files are kept as they are; files with more channels are mixed down to stereo.
  // Logs an error naming the file and returns nullptr for unreadable, empty or oversized files.
  static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file);

  // A clip made in code from interleaved samples (frames × channels values). `channels` must be 1
  // or 2 and `frequency` positive; otherwise an error is logged and nullptr returned.
  static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                int frequency);

  // The file's name without folder and extension ("pistol_shot"), or the name given in code.
  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }  // sample frames per second
  int channels() const { return channels_; }    // 1 mono, 2 stereo
  int64_t samples() const { return frames_; }   // sample frames (per channel)
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  // Interleaved PCM, samples() × channels() values.
  const std::vector<int16_t>& data() const { return data_; }

  // The asset path when loaded through the AssetDatabase, else the name: what logs and the
  // headless recording call the clip.
  const std::string& displayName() const { return assetPath().empty() ? name_ : assetPath(); }

 private:
  AudioClip() = default;

  std::string name_;
  int frequency_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  std::vector<int16_t> data_;
};

}  // namespace engine
