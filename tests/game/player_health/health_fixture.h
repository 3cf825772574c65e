// A level for the player-health tests: the player with its PlayerManager, breathing source and
// weapon arms, the HUD (health bar, blood overlay, hit flash, death blood), the respawn system,
// the game-over screen with PlayersLives, and a level loader. The level is build index 1 of a
// small build list (0 menu, 1 this level, 2 the game-over scene), so respawns and game over
// really load scenes. Headless, desktop unless asked for the phone build.
#pragma once

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/testing/world.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/flow_types.h"
#include "game/game_types.h"
#include "game/player/player_health_types.h"
#include "game/player/player_manager.h"
#include "game/player/players_lives.h"
#include "game/player/respawning_system.h"

#include <fstream>
#include <string>
#include <string_view>

namespace health_test {

// Generates a playable level on disk and runs it for the health tests. The options choose what
// levelJson splices into the scene text; HealthWorld writes that text, a menu scene and an
// animator controller into the world's data directory, sets the build list, loads the level by
// index and steps one frame. The accessors then look objects up on each call, so they reach the
// new scene's objects after a respawn, while references taken before it must not be kept.
struct LevelOptions {
  // Goes into the application config, not into the scene text.
  bool mobile = false;
  bool withMovement = false;  // the player also gets its body (CharacterMovement) and a floor
  // Pasted straight after the last built-in PlayerManager field, which is why the text must open
  // with a comma.
  std::string managerFields;  // extra PlayerManager fields, e.g. R"(, "reGenerate": 5)"
};

// `controller`: the animator controller of the arms and the death camera (the death triggers,
// no clips, so the fixture needs no rig).
inline std::string levelJson(const LevelOptions& o, const std::string& controller) {
  // Both optional pieces end with their own comma because another list entry follows them; when
  // the option is off, the empty string leaves the JSON valid.
  std::string movement = o.withMovement ? R"(
       {"type": "CharacterController", "radius": 0.4, "height": 1.8},
       {"type": "CharacterMovement", "cameraTransform": {"ref": "player/Camera"}},)"
                                        : "";
  std::string floor = o.withMovement ? R"(
    {"name": "Floor", "tag": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},)"
                                     : "";
  // A ref is an object's id followed by child names, so renaming a child means changing the refs
  // to it. HitFlash is hidden by a disabled Image on an active object, DeathBlood by an inactive
  // object, so tests check enabled() for one and activeSelf() for the other. PlayersLives sits on
  // the active screen root and not on the hidden Panel. The two buttons call the respawn system's
  // operations by name.
  return R"({"name": "Level", "objects": [)" + floor + R"(
    {"id": "player", "name": "Player", "tag": "Player", "transform": {"position": [0, 1, 0]},
     "components": [)" +
         movement + R"(
       {"type": "AudioSource", "playOnAwake": false},
       {"type": "PlayerManager", "respawnSystem": {"ref": "respawn"}, "healthBar": {"ref": "hud/HealthBar"},
        "deathbloodSplatter": {"ref": "hud/DeathBlood"}, "hitbloodSplatter_Image": {"ref": "hud/BloodOverlay"},
        "hit_Image": {"ref": "hud/HitFlash"},
        "hurtSound": ["audio/hurt_1.wav", "audio/hurt_2.wav", "audio/hurt_3.wav"],
        "Breathing": "audio/breathing_loop.ogg", "breathing_AudioSource": {"ref": "player/Breath"},
        "playerDeath": {"ref": "deathCam"})" +
         o.managerFields + R"(}],
     "children": [
       {"name": "Camera", "transform": {"position": [0, 0.7, 0]}},
       {"name": "Breath", "components": [{"type": "AudioSource", "playOnAwake": false}]},
       {"name": "PistolArms", "tag": "pistolCharacter",
        "components": [{"type": "Animator", "controller": ")" +
         controller + R"("}]},
       {"name": "RifleArms", "tag": "rifleCharacter", "active": false,
        "components": [{"type": "Animator", "controller": ")" +
         controller + R"("}]}]},
    {"id": "deathCam", "name": "DeathCam",
     "components": [{"type": "Animator", "controller": ")" +
         controller + R"("}]},
    {"id": "respawn", "name": "Respawn",
     "components": [{"type": "RespawningSystem", "gameOverUI": {"ref": "screen/Panel"},
                     "RespawnsceneIndex": 1, "OversceneIndex": 2}]},
    {"id": "hud", "name": "HUD", "components": [{"type": "Canvas"}], "children": [
       {"name": "HealthBar", "components": [{"type": "RectTransform"}, {"type": "Slider", "maxValue": 1},
                                            {"type": "HealthBar", "slider": {"ref": "hud/HealthBar"}}]},
       {"name": "BloodOverlay", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0.5, 0, 0, 0]}]},
       {"name": "HitFlash", "components": [{"type": "RectTransform"},
                                           {"type": "Image", "enabled": false, "color": [1, 0, 0, 0.3]}]},
       {"name": "DeathBlood", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"id": "screen", "name": "GameOverScreen",
     "components": [{"type": "Canvas"},
                    {"type": "PlayersLives", "livesTextDisplay": {"ref": "screen/Panel/Lives"},
                     "respawnOver": {"ref": "screen/Panel/Respawn"}}],
     "children": [{"name": "Panel", "active": false, "children": [
       {"name": "Lives", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "Respawn", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": {"ref": "respawn"}, "method": "Respawn"}]}]},
       {"name": "GameOver", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": {"ref": "respawn"}, "method": "GameOver"}]}]}]}]},
    {"id": "loader", "name": "LevelLoader",
     "components": [{"type": "LevelLoader", "loadingScreen": {"ref": "loading"}, "slider": {"ref": "loading/Bar"}}]},
    {"id": "loading", "name": "LoadingScreen", "active": false, "components": [{"type": "Canvas"}],
     "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}
  ]})";
}

// Registration is static and not tied to one World: HealthWorld calls this after its world member
// exists, the Health tests before they create theirs. It must come before a scene that uses these
// types is loaded, and it runs again for each HealthWorld a test builds.
inline void registerAll() {
  engine::testing::World::registerTypes(&registerGameTypes);
  engine::testing::World::registerTypes(&registerPlayerHealthTypes);
  engine::testing::World::registerTypes(&registerFlowTypes);
}

// One self-contained run of the level. Tests that loop over cases build a new one per case, so a
// death in one case does not carry over into the next.
struct HealthWorld {
  engine::testing::World world;

  explicit HealthWorld(const LevelOptions& options = {}) {
    registerAll();
    engine::ApplicationConfig config;
    config.headless = true;
    config.mobile = options.mobile;
    // The configuration is set before the first scene load, so the level comes up headless and in
    // the chosen build.
    engine::Application::configure(config);
    std::string level = (world.dataDir() / "level.json").string();
    std::string menu = (world.dataDir() / "menu.json").string();
    std::string controller = (world.dataDir() / "death.controller.json").string();
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the scene load reads it; the two writes below rely on the same. The controller has a
    // single state and no transitions, so tests can read a death trigger back with getBool.
    std::ofstream(controller) << R"({"parameters": [{"name": "FPS_Death", "type": "trigger"},
                                                   {"name": "Player_Death", "type": "trigger"}],
                                    "states": [{"name": "Alive"}]})";
    std::ofstream(level) << levelJson(options, controller);
    std::ofstream(menu) << R"({"name": "Start", "objects": [{"name": "Menu"}]})";
    // The position in this list is the build index. RespawnsceneIndex 1 and OversceneIndex 2 in
    // levelJson point into it, so a change of order here needs the same change there.
    world.engine().scenes().setBuildList(
        {{"Start", menu}, {"Level", level}, {"GameOver", "scenes/game_over.json"}});
    // Loaded by index and not as bare JSON, so that a respawn can load the same entry again.
    world.loadScene(1);
    world.step();  // the level's first frame: every start() has run
  }

  engine::Engine& engine() { return world.engine(); }
  // Finds an object by path from its root, active or not (the game-over panel starts hidden).
  engine::GameObject* findAny(std::string_view path) {
    // "GameOverScreen/Panel" splits into the root "GameOverScreen" and the rest "Panel". Without a
    // slash, find gives npos and substr keeps the whole path as the root name.
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (engine::GameObject* go : engine().liveObjects(true)) {
      // Only parentless objects can match the first part, so a child that shares a root's name is
      // passed over.
      if (go->transform().parent() || go->name() != root) continue;
      if (slash == std::string_view::npos) return go;
      // If this root has no such child, the loop goes on to the next root of the same name.
      if (engine::Transform* t = go->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    // Null when nothing matches. The accessors below dereference the result unchecked, so they
    // need the fixture's object names to be in the loaded scene.
    return nullptr;
  }
  // Follows the static Instance, which is a different object after each level load.
  PlayerManager& manager() { return *PlayerManager::Instance.get(); }
  RespawningSystem& respawn() { return *findAny("Respawn")->getComponent<RespawningSystem>(); }
  engine::GameObject& gameOverPanel() { return *findAny("GameOverScreen/Panel"); }
  engine::GameObject& respawnChoice() { return *findAny("GameOverScreen/Panel/Respawn"); }
  engine::Text& livesText() { return *findAny("GameOverScreen/Panel/Lives")->getComponent<engine::Text>(); }
  // The overlay, flash and bar objects stay active in the level, so the plain find is enough;
  // objects that can be hidden go through findAny.
  engine::Image& overlay() { return *world.find("HUD/BloodOverlay")->getComponent<engine::Image>(); }
  engine::Image& hitFlash() { return *world.find("HUD/HitFlash")->getComponent<engine::Image>(); }
  engine::Slider& bar() { return *world.find("HUD/HealthBar")->getComponent<engine::Slider>(); }
  engine::GameObject& deathBlood() { return *findAny("HUD/DeathBlood"); }
  engine::AudioSource& breath() { return *world.find("Player/Breath")->getComponent<engine::AudioSource>(); }
  // The pistol arms, whichever gun is in hand; the rifle arms start inactive and have no accessor.
  engine::Animator& arms() { return *world.find("Player/PistolArms")->getComponent<engine::Animator>(); }
  engine::Animator& deathCam() { return *world.find("DeathCam")->getComponent<engine::Animator>(); }
  engine::AudioSystem& audio() { return *engine().system<engine::AudioSystem>(); }
  int sceneIndex() { return engine().activeScene().buildIndex(); }
};

}  // namespace health_test
