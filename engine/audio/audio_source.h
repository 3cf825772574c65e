// AudioSource: a component that plays sound clips from its game object: the player's footsteps
// and hurt sounds, a gun's shot, an enemy's roar, a door's rumble, the level music. Game code
// sets the public fields (they are designer fields in scenes too) and calls play() for the
// source's own clip (one at a time; calling it again restarts) or playOneShot() for effects that
// overlap each other and the clip.
//
// Lifecycle: while the component is enabled and its object active, the source is known to the
// AudioSystem, which moves its voices along, follows the object's position and the fields every
// frame, and ends one-shots and non-looping clips when they have played through (clip length /
// pitch, in unscaled seconds: a paused game, time scale 0, does not freeze sounds). Disabling or
// destroying the source stops everything it plays; enabling it again with playOnAwake set plays
// the clip again. Main thread only.
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource final : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  static constexpr const char* kTypeName = "AudioSource";
  static void reflect(TypeBuilder<AudioSource>& t);

  // Designer fields, read every frame while sounding.
  std::shared_ptr<AudioClip> clip;  // what play() plays
  float volume = 1.0f;              // 0..1
  float pitch = 1.0f;               // playback rate, 0..3 (2 is an octave up and twice as fast)
  bool loop = false;                // play() repeats the clip until stopped
  float spatialBlend = 0.0f;        // 0: 2D (no distance, no direction), 1: fully 3D
  float minDistance = 1.0f;         // metres: full volume up to here (3D)
  float maxDistance = 500.0f;       // metres: silent from here on (3D)
  bool mute = false;                // keeps playing silently
  bool playOnAwake = true;          // play() whenever the source becomes enabled

  // Plays `clip` from the beginning (or from the time set while stopped), replacing what play()
  // played before; one-shots go on. With no clip it plays nothing and logs a warning once.
  void play();
  // Plays `oneShot` once on top of everything else this source plays, at volume × volumeScale.
  // The source's pitch, position and volume keep applying; loop does not.
  void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  // Stops the clip and every one-shot.
  void stop();
  // Holds the clip and every one-shot where they are; unPause() goes on from there.
  void pause();
  void unPause();
  // Whether anything of this source is sounding (the clip or a one-shot), paused voices excluded.
  bool isPlaying() const;
  bool isPaused() const;
  // Position in the clip played by play(), seconds. Setting it while stopped chooses where the
  // next play() starts.
  float time() const;
  void setTime(float seconds);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;

  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1.0f;
    bool oneShot = false;
    bool paused = false;
    uint64_t startFrame = 0;  // heard from the end of this frame; its clock runs from the next
    double position = 0.0;    // seconds into the clip
    VoiceParams sent;         // what the device has now
  };

  // Whether the source may start a sound now; logs why not, once per source.
  bool canPlay(bool& warned);

  AudioSystem* system_ = nullptr;  // set while registered
  int registryIndex_ = -1;
  std::vector<Voice> voices_;  // the clip (oneShot false, at most one) and the one-shots
  float startTime_ = 0.0f;
  bool warnedNoClip_ = false;
  bool warnedNoOneShotClip_ = false;
  bool warnedCannotPlay_ = false;
};

}  // namespace engine
