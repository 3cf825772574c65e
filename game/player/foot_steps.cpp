/*
 * Plays one random footstep clip per Step() call, chosen by the terrain layer under the object.
 * The layer's own list comes first, then the shared grass or ground list. awake() must run before
 * Step(), as it creates the ground detector and finds the audio source.
 */
#include "game/player/foot_steps.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

using namespace engine;

void FootstepLayerClips::describe(StructBuilder<FootstepLayerClips>& b) {
  b.field("clips", &FootstepLayerClips::clips);
}

void FootSteps::awake() {
  audioSource = getComponent<AudioSource>();
  groundDetector = std::make_unique<GroundDetector>();
}

const std::vector<std::shared_ptr<AudioClip>>& FootSteps::clipsFor(int layer) const {
  // The bounds test guards the index, so a negative or too large layer falls through to the shared
  // lists, as does a layer whose list is empty. Layer 0 then means grass; other values mean
  // ground.
  if (layer >= 0 && layer < static_cast<int>(layerClips.size()) && !layerClips[layer].clips.empty())
    return layerClips[layer].clips;
  return layer == 0 ? grassClips : groundClips;
}

void FootSteps::Step() {
  const int layer = groundDetector->GetActiveTerraibnTextureIndex(transform().position());
  const auto& clips = clipsFor(layer);
  if (clips.empty()) {
    if (!warnedEmpty_)
      Log::warning(
          "FootSteps on '{}': no footstep clips for terrain layer {}; fill groundClips and grassClips",
          name(), layer);
    // One warning per instance, although the layer may differ on later steps.
    warnedEmpty_ = true;
    return;
  }
  // Any clip of the list, the first included; repeats are allowed.
  audioSource->playOneShot(clips[Random::range(0, static_cast<int>(clips.size()))]);
}

void FootSteps::reflect(TypeBuilder<FootSteps>& t) {
  t.field("groundClips", &FootSteps::groundClips);
  t.field("grassClips", &FootSteps::grassClips);
  t.field("layerClips", &FootSteps::layerClips);
  t.field("audioSource", &FootSteps::audioSource);
  t.op("Step", &FootSteps::Step);
}
