/*
 * Turns device calls into plain data. Starting a voice appends a record to a history and opens an
 * entry in a map of live voices; later updates and pauses change that entry, and a stop removes
 * it, while the record keeps its starting values. No clock runs here, so a voice counts as
 * sounding until it is stopped.
 */
#include "engine/audio/null_audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

void NullAudioBackend::start(const VoiceInfo& info, const VoiceParams& params, double offset) {
  std::string clip = info.clip ? info.clip->displayName() : std::string();
  // Dropping half at once keeps the costly erase at the front rare: at 100000 records the oldest
  // 50000 go, leaving room for 50000 more starts.
  if (played_.size() >= kMaxRecords)
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kMaxRecords / 2));
  played_.push_back(PlayRecord{.clip = clip,
                               .source = info.sourceName,
                               .volume = params.volume,
                               .pitch = params.pitch,
                               .loop = params.loop,
                               .oneShot = info.oneShot,
                               .spatialBlend = params.spatialBlend,
                               .attenuation = params.attenuation,
                               .position = info.position,
                               .time = info.gameTime,
                               .frame = info.frame});
  // The clip name may be moved from only now that the record above has its copy.
  voices_[info.id] = SoundingVoice{.id = info.id,
                                   .clip = std::move(clip),
                                   .source = info.sourceName,
                                   .oneShot = info.oneShot,
                                   .paused = false,
                                   .params = params};
}

void NullAudioBackend::update(uint64_t id, const VoiceParams& params) {
  // Looking up with find() keeps a late call for a stopped id from creating an empty voice, as
  // operator[] would.
  if (auto it = voices_.find(id); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::setPaused(uint64_t id, bool paused) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::stop(uint64_t id) { voices_.erase(id); }

std::vector<SoundingVoice> NullAudioBackend::sounding() const {
  std::vector<SoundingVoice> out;
  out.reserve(voices_.size());
  for (const auto& [id, v] : voices_) out.push_back(v);  // ids grow with start order
  return out;
}

}  // namespace engine
