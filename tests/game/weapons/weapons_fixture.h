// Shared set-up of the weapon tests: a headless world with physics, animation and scripted input
// installed, the weapon, hit-zone and audio-hub types registered, a stand-in player
// (CharacterMovement, switched off so the test owns its fields) and a JSON fixture scene with one
// gun wired to a camera, a muzzle, labels, a panel and effect templates.
#pragma once

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/testing/world.h"

#include <string>

class CharacterMovement;

namespace weapons_test {

enum class GunKind { Pistol, Rifle, Sniper };

const char* gunTypeName(GunKind kind);

struct GunSceneOptions {
  GunKind kind = GunKind::Rifle;
  std::string gunFields;     // extra JSON members of the gun component, e.g. R"("spread": 0)"
  std::string extraObjects;  // extra JSON objects, each followed by a comma
  std::string cameraRotation = "[0, 0, 0]";
};

// The fixture scene: "Camera" at (0, 1, 0) looking along +Z with "Muzzle" under it, "Recoil"
// (CameraRecoil counting one degree of x per kick, no decay), "AmmoPanel" (hidden), "AmmoText",
// "OfferText", the effect templates "GroundFx", "WallsFx", "HitFx", "Trail" (with a
// TrailRenderer) far below the floor, and "Gun" carrying the gun. The sniper rifle also gets
// "CrossHair", "SwitchButton", "GrenadeButton" and "Sway".
std::string gunSceneJson(const GunSceneOptions& options);

struct ArsenalOptions {
  std::string pistolFields, rifleFields, sniperFields;  // extra JSON members of each gun
  int weaponCount = 3;                                  // 2 leaves the sniper rifle out of `weapons`
};

// The player's three guns on "PistolObj", "RifleObj" and "SniperObj" (sharing the objects of
// gunSceneJson), "ScopeButton" (an Image), "MobileUI" and "Controller" (WeaponController).
std::string arsenalSceneJson(const ArsenalOptions& options = {});

enum class Platform { Desktop, Phone };

class WeaponsWorld {
 public:
  explicit WeaponsWorld(engine::testing::WorldOptions options = {}, Platform platform = Platform::Desktop);
  explicit WeaponsWorld(Platform platform) : WeaponsWorld(engine::testing::WorldOptions{}, platform) {}

  engine::testing::World& world() { return world_; }
  engine::Engine& engine() { return world_.engine(); }
  engine::InputSystem& input() { return *input_; }
  CharacterMovement& player() { return *player_; }
  engine::GameObject* find(std::string_view name) const { return world_.find(name); }
  // Loads a fixture scene, then makes the stand-in player again (a scene load removes it).
  bool load(const std::string& json);

  void step(int frames = 1) { world_.step(frames); }
  void stepSeconds(float s) { world_.stepSeconds(s); }

  // Every object whose name is `name` (clones of effect templates are "<name>(Clone)").
  int countNamed(std::string_view name) const;
  engine::GameObject* findNamed(std::string_view name) const;

 private:
  void makePlayer();
  engine::testing::World world_;
  engine::InputSystem* input_ = nullptr;
  CharacterMovement* player_ = nullptr;
};

}  // namespace weapons_test
