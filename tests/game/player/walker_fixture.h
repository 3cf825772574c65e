// The keyboard walker on a flat floor for the walker, footstep and aim camera tests: a capsule
// with MovementScript and CameraAimScript, the walker's animator, a camera follow point with
// the camera behind it, and an aim point; a headless world with scripted input.
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/testing/world.h"
#include "game/game_types.h"
#include "game/player/camera_aim_script.h"
#include "game/player/movement_script.h"

#include <cmath>
#include <string>

// Builds the scene text and the running world that walker tests share. walkerScene splices the
// caller's extra objects, components and children into a JSON scene, each straight after an
// existing list entry, so a non-empty piece must start with a comma. WalkerWorld registers the
// game types, configures a headless application, loads that text and steps twice before a test
// takes over. Its accessors look the walker up again on each call.
inline std::string walkerScene(const std::string& extraObjects = "", const std::string& walkerComponents = "",
                               const std::string& walkerChildren = "") {
  // The floor's top is at y 0 (-0.5 plus half of 1), and the capsule's bottom is at the walker's
  // origin (0.9 - 1.8 / 2), so the walker starts 0.05 above the ground.
  return R"({"objects": [
    {"name": "Floor", "tag": "Ground", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [70, 1, 70]}]},
    {"name": "Wall", "transform": {"position": [0, 2, 30]},
     "components": [{"type": "BoxCollider", "size": [40, 4, 1]}]},
    {"id": "walker", "name": "Walker", "layer": "Player", "transform": {"position": [0, 0.05, 0]},
     "components": [
       {"type": "CharacterController", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
       {"type": "Animator", "controller": "anim/walker.controller.json"},
       {"type": "MovementScript", "groundCheck": 0.05, "groundMask": 4096},
       {"type": "CameraAimScript", "camFollow_Pos": {"ref": "walker/Follow"}, "hipFOV": 60,
        "aimPos": {"ref": "aim"}, "aimMask": 1})" +
         walkerComponents + R"(],
     "children": [
       {"id": "walker/Follow", "name": "Follow", "transform": {"position": [0.5, 1.7, 0]},
        "children": [{"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0.2, -3]},
                      "components": [{"type": "Camera"}]}]})" +
         walkerChildren + R"(]},
    {"id": "aim", "name": "AimPoint", "transform": {"position": [0, 1, 10]}})" +
         extraObjects + R"(]})";
}

struct WalkerWorld {
  engine::testing::World world;
  explicit WalkerWorld(const std::string& scene = walkerScene()) {
    // The scene names its components by type string, so the types are registered before the load.
    engine::testing::World::registerTypes(&registerGameTypes);
    engine::ApplicationConfig config;
    config.headless = true;
    engine::Application::configure(config);
    world.loadSceneJson(scene);
    world.step(2);
  }
  // Dereferenced without a check: a custom scene must keep an object named Walker with both
  // scripts.
  MovementScript& walker() { return *world.find("Walker")->getComponent<MovementScript>(); }
  CameraAimScript& aim() { return *world.find("Walker")->getComponent<CameraAimScript>(); }
  engine::InputSystem& input() { return *world.engine().system<engine::InputSystem>(); }
  engine::Vector3 position() { return world.find("Walker")->transform().position(); }
  // Average speed from the straight line between start and end, ignoring height: 3 along x and 4
  // along z in 2 s give 2.5. A walk out and back reads 0, and seconds must not be 0.
  float horizontalSpeedOver(float seconds) {
    const engine::Vector3 a = position();
    world.stepSeconds(seconds);
    const engine::Vector3 b = position();
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z)) / seconds;
  }
};
