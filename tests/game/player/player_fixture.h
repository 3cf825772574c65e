// A flat floor and a player rig (capsule, sound source, controller, camera pivot) for the
// player tests, in a headless world with scripted input.
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "game/player/character_movement.h"

#include <string>

// Both insertions are raw text placed after an existing element, so a non-empty extraObjects or
// movementFields must begin with a comma. The floor box is 1 high and centred at -0.5, which puts
// its top at y = 0; startHeight is the player's y above that.
inline std::string playerScene(const std::string& extraObjects = "", float startHeight = 1.0f,
                               const std::string& movementFields = "") {
  return R"({"objects": [
    {"name": "Floor", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"id": "player", "name": "Player", "tag": "Player", "transform": {"position": [0, )" +
         std::to_string(startHeight) + R"(, 0]},
     "components": [
       {"type": "CharacterController", "radius": 0.4, "height": 1.8, "stepOffset": 0.3},
       {"type": "AudioSource", "playOnAwake": false},
       {"type": "CharacterMovement", "m_WalkSpeed": 5, "m_RunSpeed": 10, "m_JumpSpeed": 6,
        "m_StickToGroundForce": 10, "m_GravityMultiplier": 2, "m_StepInterval": 5,
        "cameraTransform": {"ref": "player/Camera"},
        "m_FootstepSounds": ["audio/footstep_ground_1.wav", "audio/footstep_ground_2.wav",
                             "audio/footstep_ground_3.wav"],
        "m_JumpSound": "audio/jump.wav", "m_LandSound": "audio/landing.wav")" +
         movementFields + R"(}],
     "children": [{"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0.7, 0]},
                   "components": [{"type": "Camera"}]}]})" +
         extraObjects + R"(]})";
}

// Holds a loaded but not yet stepped scene, so a test can still change things before the first
// frame. The accessors look the player up by name on each call and dereference the result
// unchecked: a custom scene must keep an object named "Player" with these components.
struct PlayerWorld {
  engine::testing::World world;
  explicit PlayerWorld(bool mobile, const std::string& scene = playerScene()) {
    engine::testing::World::registerTypes(&registerGameTypes);
    engine::ApplicationConfig config;
    config.headless = true;
    config.mobile = mobile;
    // The platform choice is made before the scene is loaded, so its components are created with
    // the mobile flag already in place.
    engine::Application::configure(config);
    world.loadSceneJson(scene);
  }
  CharacterMovement& movement() { return *world.find("Player")->getComponent<CharacterMovement>(); }
  engine::CharacterController& capsule() {
    return *world.find("Player")->getComponent<engine::CharacterController>();
  }
  engine::InputSystem& input() { return *world.engine().system<engine::InputSystem>(); }
  engine::AudioSystem& audio() { return *world.engine().system<engine::AudioSystem>(); }
  engine::Vector3 position() { return world.find("Player")->transform().position(); }
};
