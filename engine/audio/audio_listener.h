// AudioListener: the ears of the game, a component on the camera. Every 3D sound is heard from
// its position and facing. One listener hears at a time: the one enabled most recently (a second
// one logs a warning); when it goes away the previous one still enabled takes over, and with none
// sounds play as if heard from the world origin.
//
// `AudioListener::volume` is the master volume over every sound (0..1); it is class-wide state,
// reset to 1 at application start and in every test world. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioListener final : public Component {
 public:
  AudioListener() = default;
  ~AudioListener() override;

  static constexpr const char* kTypeName = "AudioListener";
  static void reflect(TypeBuilder<AudioListener>& t);

  static inline ClassWide<float> volume{1.0f};

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;  // set while registered
};

}  // namespace engine
