// A headless world with the game's types registered, and the scene pieces the settings tests
// share: the two volume sliders bound to a component's UpdateSound, and music and effect
// sources for it to drive.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/testing/world.h"
#include "engine/ui/slider.h"
#include "game/game_types.h"

#include <fmt/format.h>

#include <string>

namespace settings_test {

struct SettingsWorld {
  engine::testing::World world;
  explicit SettingsWorld(engine::testing::WorldOptions options = {}) : world(options) {
    engine::testing::World::registerTypes(&registerGameTypes);
  }
  engine::Engine& engine() { return world.engine(); }
  void step(int frames = 1) { world.step(frames); }
  engine::AudioSystem& audio() { return *world.engine().system<engine::AudioSystem>(); }
  template <class T>
  T& get(const char* object) {
    return *world.find(object)->getComponent<T>();
  }
  engine::AudioSource& source(const char* object) { return get<engine::AudioSource>(object); }
  engine::Slider& slider(const char* object) { return get<engine::Slider>(object); }
};

// Two music sources, two effect sources and two sliders (starting at 0.5) whose value-changed
// calls reach `owner`'s UpdateSound; each entry ends with a comma.
inline std::string volumeRig(const std::string& owner = "audio") {
  return fmt::format(R"(
    {{ "id": "music1", "name": "Music1", "components": [ {{ "type": "AudioSource", "playOnAwake": false }} ] }},
    {{ "id": "music2", "name": "Music2", "components": [ {{ "type": "AudioSource", "playOnAwake": false }} ] }},
    {{ "id": "fx1", "name": "Fx1", "components": [ {{ "type": "AudioSource", "playOnAwake": false }} ] }},
    {{ "id": "fx2", "name": "Fx2", "components": [ {{ "type": "AudioSource", "playOnAwake": false }} ] }},
    {{ "id": "bgmSlider", "name": "BgmSlider", "components": [ {{ "type": "Slider", "value": 0.5,
        "onValueChanged": [ {{ "target": {{ "ref": "{0}" }}, "method": "UpdateSound" }} ] }} ] }},
    {{ "id": "sfxSlider", "name": "SfxSlider", "components": [ {{ "type": "Slider", "value": 0.5,
        "onValueChanged": [ {{ "target": {{ "ref": "{0}" }}, "method": "UpdateSound" }} ] }} ] }},)",
                     owner);
}

}  // namespace settings_test
