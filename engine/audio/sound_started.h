// SoundStarted: the news that a sound began, for listeners that react to what the player can
// hear — the captions are the one caller today. AudioSystem::onSoundStarted registers a
// function; it is called synchronously from AudioSource::play / playOneShot with the clip's
// name, the playing object and where it stood, on every device (null, OpenAL, loopback), so a
// caption appears in the same frame the sound is heard. A listener must not start or stop
// sounds from inside the call. Main thread only.
#pragma once

#include "engine/math/vector3.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct SoundStarted {
  std::string clip;              // asset path ("audio/enemy_roar_1.ogg") or code-given name
  GameObject* source = nullptr;  // the playing object; valid only during the call
  Vector3 position;              // the source's world position when it started
  float spatialBlend = 0.0f;     // 0: a 2D sound with no place, 1: fully positioned
  bool loop = false;
};

// The list of functions told about every new sound; tokens remove them again.
class SoundStartedListeners {
 public:
  using Fn = std::function<void(const SoundStarted&)>;
  int add(Fn fn) {
    entries_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void remove(int token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
  }
  void notify(const SoundStarted& s) const {
    // A copy, so a listener that removes itself during the call does not upset the loop.
    std::vector<Entry> now = entries_;
    for (const Entry& e : now) e.fn(s);
  }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    int token;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int next_ = 1;
};

}  // namespace engine
