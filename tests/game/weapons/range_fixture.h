// Fixture pieces for the training range's weapons: an audio hub for PlaySFX, a camera with its
// recoil, the labels and offer panel a gun writes, and a headless world with scripted input.
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/testing/world.h"
#include "game/game_types.h"

#include <string>

inline std::string rangeScene(const std::string& objects) {
  return R"({"objects": [
    {"id": "audio", "name": "AudioManager", "components": [
      {"type": "AudioSource", "playOnAwake": false}, {"type": "AudioManager", "sfxSource": {"ref": "audio"}}]},
    {"id": "cam", "name": "Cam", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "Camera"}, {"type": "CameraRecoil", "recoilX": -2, "snappiness": 6, "returnSpeed": 2}]},
    {"id": "ammoText", "name": "AmmoText", "components": [{"type": "Text"}]},
    {"id": "getAmmoText", "name": "GetAmmoText", "components": [{"type": "Text"}]},
    {"id": "panel", "name": "AmmoPanel"},
    {"name": "Floor", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]})" +
         objects + R"(]})";
}

// A gun of `type` wired to the fixture; `fields` adds designer values.
inline std::string gunObject(const std::string& type, const std::string& fields = "") {
  return R"(, {"id": "gun", "name": "Gun", "components": [{"type": ")" + type +
         R"(", "fpsCam": {"ref": "cam"}, "recoilScript": {"ref": "cam"},
      "firePoint": {"ref": "cam"}, "AmmoInfo_text": {"ref": "ammoText"},
      "GetAmmo_text": {"ref": "getAmmoText"}, "AmmoEarnPanel": {"ref": "panel"},
      "Firing_Clip": "audio/rifle_shot.wav")" +
         fields + R"(}]})";
}

struct RangeWorld {
  engine::testing::World world;
  explicit RangeWorld(const std::string& scene) {
    engine::testing::World::registerTypes(&registerGameTypes);
    engine::ApplicationConfig config;
    config.headless = true;
    engine::Application::configure(config);
    world.loadSceneJson(scene);
    world.step();
  }
  engine::InputSystem& input() { return *world.engine().system<engine::InputSystem>(); }
  engine::AudioSystem& audio() { return *world.engine().system<engine::AudioSystem>(); }
};
