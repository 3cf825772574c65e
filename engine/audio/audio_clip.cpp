/*
 * Builds AudioClips from sound files or from samples made in code. Both ways check their input
 * before they construct a clip, so a caller gets either a filled-in clip or nullptr with an error
 * logged. File data is read in fixed-size chunks as floats, folded to at most two channels and
 * converted to 16-bit, so only the finished PCM is held whole in memory.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Longest clip we decode into memory: ten minutes covers every music loop with room to spare,
// and keeps a damaged header that claims billions of frames from taking the whole memory.
constexpr double kMaxSeconds = 600.0;
constexpr int kMaxFrequency = 384000;
constexpr sf_count_t kChunkFrames = 4096;

int16_t toPcm16(float v) {
  // Float samples come normalised to [-1, 1]; 16-bit sources round-trip exactly with 32768.
  float s = std::nearbyint(v * 32768.0f);
  // Full scale 1.0 becomes 32768, one more than int16_t can hold, so it is clamped to 32767; -1.0
  // gives exactly -32768.
  return static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f));
}

// unique_ptr calls this only for a non-null handle, so a failed open closes nothing, and every
// early return after a successful open still closes the file.
struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> sf(sf_open(file.string().c_str(), SFM_READ, &info));
  if (!sf) {
    // There is no handle to ask after a failed open; libsndfile then reports its last open error
    // through a null one.
    Log::error("Audio clip '{}' could not be read: {}", file.string(), sf_strerror(nullptr));
    return nullptr;
  }
  // A sample rate below 1 must be turned away before the duration check divides by it.
  if (info.channels < 1 || info.samplerate < 1 || info.samplerate > kMaxFrequency) {
    Log::error("Audio clip '{}' has an unsupported layout ({} channels at {} Hz)", file.string(),
               info.channels, info.samplerate);
    return nullptr;
  }
  if (info.frames <= 0) {
    Log::error("Audio clip '{}' holds no samples", file.string());
    return nullptr;
  }
  if (static_cast<double>(info.frames) / info.samplerate > kMaxSeconds) {
    Log::error("Audio clip '{}' is longer than {} seconds; stream long music instead", file.string(),
               kMaxSeconds);
    return nullptr;
  }

  const int inChannels = info.channels;
  const int outChannels = std::min(inChannels, 2);
  std::vector<int16_t> out;
  // The header's frame count only sizes this reservation, and the duration check has already
  // bounded it. The loop below runs until the decoder stops delivering.
  out.reserve(static_cast<size_t>(info.frames) * outChannels);
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * inChannels);
  for (;;) {
    // Counts frames, not single values, so the buffer needs kChunkFrames × inChannels floats.
    sf_count_t got = sf_readf_float(sf.get(), chunk.data(), kChunkFrames);
    if (got <= 0) break;
    for (sf_count_t f = 0; f < got; ++f) {
      const float* frame = &chunk[static_cast<size_t>(f) * inChannels];
      if (inChannels <= 2) {
        for (int c = 0; c < inChannels; ++c) out.push_back(toPcm16(frame[c]));
        continue;
      }
      // Surround files: even channels to the left, odd ones to the right.
      float left = 0.0f, right = 0.0f;
      // This part runs only for three or more channels, so both counts end up at least 1. Six
      // channels give 0, 2, 4 to the left and 1, 3, 5 to the right, each sum divided by 3.
      // Averaging keeps the mix within the range of its inputs.
      int nLeft = 0, nRight = 0;
      for (int c = 0; c < inChannels; ++c) {
        if (c % 2 == 0)
          left += frame[c], ++nLeft;
        else
          right += frame[c], ++nRight;
      }
      out.push_back(toPcm16(left / nLeft));
      out.push_back(toPcm16(right / nRight));
    }
  }
  if (out.empty()) {
    Log::error("Audio clip '{}' could not be decoded: {}", file.string(), sf_strerror(sf.get()));
    return nullptr;
  }

  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = file.stem().string();
  clip->channels_ = outChannels;
  clip->frequency_ = info.samplerate;
  // Counted from what was decoded, so a file that ends before its header says gets its true,
  // shorter length.
  clip->frames_ = static_cast<int64_t>(out.size() / outChannels);
  clip->data_ = std::move(out);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int frequency) {
  if (channels != 1 && channels != 2) {
    Log::error("Audio clip '{}' needs 1 or 2 channels, not {}", name, channels);
    return nullptr;
  }
  if (frequency < 1 || frequency > kMaxFrequency) {
    Log::error("Audio clip '{}' has an unusable frequency of {} Hz", name, frequency);
    return nullptr;
  }
  // Seven samples in stereo would leave half a frame and are refused. An empty vector passes and
  // makes a clip of length 0, unlike loadFile, which refuses empty files.
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::error("Audio clip '{}' has {} samples, not a whole number of {}-channel frames", name,
               samples.size(), channels);
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // The size has to be read before the samples are moved away on the next line.
  clip->frames_ = static_cast<int64_t>(samples.size() / channels);
  clip->data_ = std::move(samples);
  return clip;
}

}  // namespace engine
