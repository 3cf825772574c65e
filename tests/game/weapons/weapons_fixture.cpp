/*
 * Builds the JSON scenes of the gun tests from text fragments and runs them in a prepared world.
 * The fragments meet at commas: the shared objects and any extras each end with one, the gun or
 * controller comes last without one, and sceneOf closes the list. The WeaponsWorld constructor
 * registers the types, installs the systems and makes a player, so a test can build objects by
 * hand or call load. Each load makes the player again and moves both player_ and
 * CharacterMovement::Instance to the new one.
 */
#include "weapons_fixture.h"

#include "engine/anim/anim_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/enemy_types.h"
#include "game/player/character_movement.h"
#include "game/settings/settings_types.h"
#include "game/weapons/weapon_types.h"

#include <fmt/format.h>

namespace weapons_test {

namespace {

// Scenes name their components by type string, so these registrations have to be in place before a
// scene is loaded.
void registerEverything() {
  engine::registerPhysicsTypes();
  engine::registerAnimTypes();
  engine::registerRenderTypes();
  engine::registerUiTypes();
  registerWeaponTypes();
  registerEnemyHitTypes();
  registerAudioManagerTypes();
}

}  // namespace

// Gives the component type string that gunComponent writes into the scene, so it has to match the
// registered name exactly.
const char* gunTypeName(GunKind kind) {
  switch (kind) {
    case GunKind::Pistol:
      return "PistolGun_Script";
    case GunKind::Rifle:
      return "Gun_Script";
    case GunKind::Sniper:
      return "SniperGun_Script";
  }
  // Reached only by a value outside the three enumerators, which then counts as a rifle. Without a
  // default case, compilers can warn about a new kind that has no name yet.
  return "Gun_Script";
}

namespace {

// The objects every gun needs, each followed by a comma.
std::string commonObjects(bool sniperParts, const std::string& cameraRotation) {
  // This literal goes through fmt::format, so every JSON brace is doubled and the single {}
  // receives the camera rotation. An undoubled brace would be taken as a placeholder.
  std::string out = fmt::format(R"(
      {{ "id": "audio", "name": "Audio", "components": [ {{ "type": "AudioSource" }}, {{ "type": "AudioManager" }} ] }},
      {{ "id": "cam", "name": "Camera", "transform": {{ "position": [0, 1, 0], "rotation": {} }},
        "children": [ {{ "id": "muzzle", "name": "Muzzle", "transform": {{ "position": [0.25, -0.2, 0.5] }} }} ] }},
      {{ "id": "recoil", "name": "Recoil", "components": [ {{ "type": "CameraRecoil", "recoilX": 1, "recoilY": 0,
          "recoilZ": 0, "snappiness": 0, "returnSpeed": 0 }} ] }},
      {{ "id": "panel", "name": "AmmoPanel", "active": false }},
      {{ "id": "ammoText", "name": "AmmoText", "components": [ {{ "type": "Text" }} ] }},
      {{ "id": "offerText", "name": "OfferText", "components": [ {{ "type": "Text" }} ] }},
      {{ "id": "groundFx", "name": "GroundFx", "transform": {{ "position": [0, -100, 0] }} }},
      {{ "id": "wallsFx", "name": "WallsFx", "transform": {{ "position": [0, -100, 0] }} }},
      {{ "id": "hitFx", "name": "HitFx", "transform": {{ "position": [0, -100, 0] }} }},
      {{ "id": "trail", "name": "Trail", "transform": {{ "position": [0, -100, 0] }},
        "components": [ {{ "type": "TrailRenderer" }} ] }},)",
                                cameraRotation);
  // This part is appended as it stands, without fmt::format, so its braces stay single.
  if (sniperParts) {
    out += R"(
      { "id": "crosshair", "name": "CrossHair" },
      { "id": "switchButton", "name": "SwitchButton" },
      { "id": "grenadeButton", "name": "GrenadeButton", "components": [ { "type": "Image" } ] },
      { "id": "sway", "name": "Sway", "transform": { "position": [0.3, -0.2, 0.4] },
        "components": [ { "type": "WeaponSway" } ] },)";
  }
  return out;
}

// `fields` holds bare members without a leading comma; the comma is added here only when there is
// something to add. For example, "spread": 0 ends up after the GetAmmo_text reference, while an
// empty string leaves that reference as the last member.
std::string gunComponent(GunKind kind, const std::string& fields) {
  std::string sniperRefs;
  // These ids exist only if commonObjects was called with sniperParts set. Both scene builders see
  // to that: one derives the flag from the kind, the other passes true. The text ends with a comma
  // because it sits between two members.
  if (kind == GunKind::Sniper) {
    sniperRefs = R"(
          "CrossHairUI": { "ref": "crosshair" },
          "Switching_Button": { "ref": "switchButton" },
          "Grenade_Button": { "ref": "grenadeButton" },
          "weaponSway": { "ref": "sway" },)";
  }
  return fmt::format(R"({{ "type": "{}",
          "fpsCam": {{ "ref": "cam" }},
          "recoilScript": {{ "ref": "recoil" }},
          "Ground_impactEffect": {{ "ref": "groundFx" }},
          "Walls_impactEffect": {{ "ref": "wallsFx" }},
          "Hit_impactEffect": {{ "ref": "hitFx" }},
          "AmmoEarnPanel": {{ "ref": "panel" }},
          "bulletTrailPrefab": {{ "ref": "trail" }},
          "firePoint": {{ "ref": "muzzle" }},{}
          "AmmoInfo_text": {{ "ref": "ammoText" }},
          "GetAmmo_text": {{ "ref": "offerText" }}{} }})",
                     gunTypeName(kind), sniperRefs, fields.empty() ? "" : ",\n          " + fields);
}

// Closes the list directly after `objects`, so the last object must not be followed by a comma.
std::string sceneOf(const std::string& objects) {
  return R"({ "name": "WeaponFixture", "objects": [)" + objects + "\n    ] }";
}

}  // namespace

std::string gunSceneJson(const GunSceneOptions& o) {
  return sceneOf(commonObjects(o.kind == GunKind::Sniper, o.cameraRotation) + o.extraObjects +
                 R"(
      { "id": "gun", "name": "Gun", "components": [ )" +
                 gunComponent(o.kind, o.gunFields) + " ] }");
}

std::string arsenalSceneJson(const ArsenalOptions& o) {
  // Any count below 3, even 0 or 1, gives the list of two. The sniper object is still created and
  // the controller's own `sniper` reference still points at it; only the `weapons` list gets
  // shorter.
  std::string weaponList =
      o.weaponCount >= 3 ? R"([ { "ref": "pistolObj" }, { "ref": "rifleObj" }, { "ref": "sniperObj" } ])"
                         : R"([ { "ref": "pistolObj" }, { "ref": "rifleObj" } ])";
  // The gun texts are passed as arguments, which fmt inserts without scanning them again, so their
  // single braces survive. The arguments must stay in placeholder order: pistol, rifle, sniper,
  // then the weapon list.
  return sceneOf(commonObjects(true, "[0, 0, 0]") + fmt::format(R"(
      {{ "id": "scopeButton", "name": "ScopeButton", "components": [ {{ "type": "Image" }} ] }},
      {{ "id": "mobileUI", "name": "MobileUI" }},
      {{ "id": "pistolObj", "name": "PistolObj", "components": [ {} ] }},
      {{ "id": "rifleObj", "name": "RifleObj", "components": [ {} ] }},
      {{ "id": "sniperObj", "name": "SniperObj", "components": [ {} ] }},
      {{ "id": "controller", "name": "Controller", "components": [ {{ "type": "WeaponController",
          "weapons": {},
          "scopeButton": {{ "ref": "scopeButton" }}, "MobileUI": {{ "ref": "mobileUI" }},
          "pistol": {{ "ref": "pistolObj" }}, "rifle": {{ "ref": "rifleObj" }}, "sniper": {{ "ref": "sniperObj" }} }} ] }})",
                                                                gunComponent(GunKind::Pistol, o.pistolFields),
                                                                gunComponent(GunKind::Rifle, o.rifleFields),
                                                                gunComponent(GunKind::Sniper, o.sniperFields),
                                                                weaponList));
}

WeaponsWorld::WeaponsWorld(engine::testing::WorldOptions options, Platform platform) : world_(options) {
  engine::testing::World::registerTypes(&registerEverything);
  // The phone build: the game asks the platform on first use, which is after this (the next
  // world configures the desktop again).
  if (platform == Platform::Phone)
    engine::Application::configure(
        engine::ApplicationConfig{.headless = true, .mobile = true, .dataDir = world_.dataDir()});
  // Installs each module the world does not bring yet (each install keeps an existing one).
  engine::installPhysics(engine());
  if (!engine().system<engine::AnimSystem>()) engine::installAnim(engine());
  // An input system the world already has is used as it is, so scripted presses go to the same one
  // the game reads.
  input_ = engine().system<engine::InputSystem>();
  if (!input_) input_ = &engine::installInput(engine());
  // Made here as well as in load, so player() is valid in tests that never load a scene.
  makePlayer();
}

// A failure is returned, not asserted, so the caller has to check the result before looking for
// objects.
bool WeaponsWorld::load(const std::string& json) {
  const bool ok = world_.loadSceneJson(json);
  if (!ok)
    for (const auto& line : world_.log().lines()) fmt::print(stderr, "{}\n", line.text);
  // Runs after a failed load too, so player_ is not left pointing at a removed object. A reference
  // taken from player() before the load must be fetched again.
  makePlayer();
  return ok;
}

void WeaponsWorld::makePlayer() {
  engine::GameObject* go = world_.create("Player");
  // Switched off before its first frame: the test sets m_IsWalking and lookInput itself.
  player_ = go->addComponent<CharacterMovement>();
  player_->setEnabled(false);
  CharacterMovement::Instance = player_;
}

// Objects already being destroyed are left out, so an effect that has just expired no longer
// counts even if the engine still lists it.
int WeaponsWorld::countNamed(std::string_view name) const {
  int n = 0;
  for (engine::GameObject* go : engine::Engine::require().liveObjects(true))
    if (go->name() == name && !go->isDestroying()) ++n;
  return n;
}

// Returns the first match in the engine's own order, or null, so with several clones of one name
// it is not defined here which one comes back.
engine::GameObject* WeaponsWorld::findNamed(std::string_view name) const {
  for (engine::GameObject* go : engine::Engine::require().liveObjects(true))
    if (go->name() == name && !go->isDestroying()) return go;
  return nullptr;
}

}  // namespace weapons_test
