// FootSteps: the walker's footstep sound, chosen by the terrain under its feet. The walk and run
// animations call Step() at each footfall (an animation event); it asks its GroundDetector for
// the heaviest texture layer there and plays one random clip of the matching list once, on top
// of whatever the source is playing: grassClips on layer 0, groundClips on any other layer, and
// groundClips too (the default step) off the terrain's map or with no terrain at all.
//
// layerClips lets a scene give any layer a sound of its own (entry i for layer i); an empty or
// missing entry falls back to the rule above. The training range uses it for gravel, mud and
// stone. Lifecycle: awake() takes the sound source on the object and makes the detector.
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "game/player/ground_detector.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

struct FootstepLayerClips {
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  static void describe(engine::StructBuilder<FootstepLayerClips>& b);
};

class FootSteps : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> groundClips;
  std::vector<std::shared_ptr<engine::AudioClip>> grassClips;
  std::vector<FootstepLayerClips> layerClips;
  engine::Ref<engine::AudioSource> audioSource;
  std::unique_ptr<GroundDetector> groundDetector;

  // One footstep at the object's position.
  void Step();

  void awake() override;

  static constexpr const char* kTypeName = "FootSteps";
  static void reflect(engine::TypeBuilder<FootSteps>& t);

 private:
  const std::vector<std::shared_ptr<engine::AudioClip>>& clipsFor(int layer) const;
  bool warnedEmpty_ = false;
};
