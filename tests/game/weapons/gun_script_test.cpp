// The hitscan guns in hand: reload arithmetic and thresholds, the automatic reload, the
// fire-rate gate, the spread, the trail, what a shot does to what it hits, the offer text and
// the empty gun's panel. The sniper rifle's own rules are in sniper_gun_script_test.cpp.
#include "weapons_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/common/localized_text.h"
#include "game/enemies/enemies_health.h"
#include "game/enemies/enemy_damage.h"
#include "game/player/character_movement.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/gun_script.h"
#include "game/weapons/pistol_gun_script.h"
#include "game/weapons/sniper_gun_script.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

using namespace engine;
using namespace weapons_test;

namespace {

// The ammunition fields every gun shares, read through whichever class is in the scene.
struct GunView {
  // These point into the live component, so a write changes the gun itself, and they are valid
  // only while that gun exists.
  int* currentAmmo;
  // Despite the name this is the reserve: the ammunition label shows it after the slash, as in
  // "30/180".
  int* magazine_Size;
  int* GetAmmo;
  int* damage;
  bool* isShooting;
  bool* isReloading;
};

// Tries the pistol, then the sniper rifle, and takes the rifle class for anything else. That last
// lookup is not checked for null, so the object must carry one of the three.
GunView viewOf(GameObject& go) {
  if (auto* g = go.getComponent<PistolGun_Script>())
    return {&g->currentAmmo, &g->magazine_Size, &g->GetAmmo, &g->damage, &g->isShooting, &g->isReloading};
  if (auto* g = go.getComponent<SniperGun_Script>())
    return {&g->currentAmmo, &g->magazine_Size, &g->GetAmmo, &g->damage, &g->isShooting, &g->isReloading};
  auto* g = go.getComponent<Gun_Script>();
  return {&g->currentAmmo, &g->magazine_Size, &g->GetAmmo, &g->damage, &g->isShooting, &g->isReloading};
}

std::string labelOf(WeaponsWorld& w, std::string_view name) {
  return w.find(name)->getComponent<Text>()->text;
}

// Works as a shot counter in these tests: a kick adds 1 to the target's x, so eight shots read as
// 8.
float recoilKicks(WeaponsWorld& w) {
  return w.find("Recoil")->getComponent<CameraRecoil>()->targetRotation.x;
}

// A 4 m × 4 m slab whose face towards the gun is 10 m ahead of the camera.
std::string targetJson(std::string_view tag, std::string_view extraComponents = "", float faceZ = 10.0f,
                       std::string_view extraKeys = "") {
  // The box is 1 m deep and placed by its centre, hence the half metre added to faceZ: a face at
  // 10 means a centre at 10.5. The text is pasted in as it stands, so extraComponents must start
  // with a comma and extraKeys must end with one.
  return fmt::format(R"(
      {{ "id": "target", "name": "Target", "tag": "{}", {} "transform": {{ "position": [0, 1, {}] }},
        "components": [ {{ "type": "BoxCollider", "size": [4, 4, 1] }} {} ] }},)",
                     tag, extraKeys, faceZ + 0.5f, extraComponents);
}

// One frame with the fire input held, then released.
void shootOnce(WeaponsWorld& w) {
  // Two frames have passed when this returns. Tests that look at the state in the very frame of
  // the shot hold and release the button themselves.
  w.input().holdMouse(MouseButton::Left);
  w.step();
  w.input().releaseMouse(MouseButton::Left);
  w.step();
}

}  // namespace

// A reload moves the smaller of two numbers, the rounds missing from the magazine and the rounds
// in reserve. With 5 loaded and 10 in reserve, 25 are missing but only 10 exist, so the rifle ends
// at 15/0; with 29 and 5, one round moves and 4 stay.
TEST(HitscanGun, ManualReloadMovesRoundsOnlyBelowTheFixedThreshold) {
  struct Case {
    GunKind kind;
    int current, reserve;
    bool reloads;
    int endCurrent, endReserve;
  };
  const Case cases[] = {
      {GunKind::Rifle, 29, 180, true, 30, 179},  // one round short
      {GunKind::Rifle, 5, 10, true, 15, 0},      // a small reserve empties into the magazine
      {GunKind::Rifle, 29, 5, true, 30, 4},
      {GunKind::Rifle, 30, 180, false, 30, 180},  // full: the input is ignored
      {GunKind::Rifle, 10, 0, false, 10, 0},      // nothing in reserve
      {GunKind::Pistol, 11, 36, true, 12, 35},
      {GunKind::Pistol, 12, 36, false, 12, 36},
      {GunKind::Sniper, 9, 90, true, 10, 89},
      {GunKind::Sniper, 10, 90, false, 10, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {}/{}", gunTypeName(c.kind), c.current, c.reserve));
    WeaponsWorld w;
    ASSERT_TRUE(w.load(gunSceneJson({.kind = c.kind})));
    w.step();
    GunView gun = viewOf(*w.find("Gun"));
    *gun.currentAmmo = c.current;
    *gun.magazine_Size = c.reserve;
    // The reload flag must rise in the same frame as the key press, or stay down when the magazine
    // is full or the reserve is empty.
    w.input().press(Key::R);
    w.step();
    EXPECT_EQ(*gun.isReloading, c.reloads);
    // The checks at 1.9 s and 2.1 s enclose the 2 s mark, so rounds that move too early or too
    // late both fail. In the refused cases the counts simply never change.
    w.stepSeconds(1.9f);
    EXPECT_EQ(*gun.currentAmmo, c.current) << "rounds move only at the end of the 2 s reload";
    w.stepSeconds(0.2f);
    EXPECT_FALSE(*gun.isReloading);
    EXPECT_EQ(*gun.currentAmmo, c.endCurrent);
    EXPECT_EQ(*gun.magazine_Size, c.endReserve);
    EXPECT_EQ(labelOf(w, "AmmoText"), fmt::format("{}/{}", c.endCurrent, c.endReserve));
  }
}

// The automatic reload has its own length for each gun, 0.5 s for the rifle and 3.2 s for the
// pistol, unlike the 2 s of a manual one. It fills the magazine from the reserve: 180 - 30 leaves
// 150, and 36 - 12 leaves 24.
TEST(HitscanGun, FiringTheLastRoundStartsTheAutomaticReloadAtOnce) {
  struct Case {
    GunKind kind;
    float reloadSeconds;
    int reserve;
    std::string after;
  };
  const Case cases[] = {{GunKind::Rifle, 0.5f, 180, "30/150"}, {GunKind::Pistol, 3.2f, 36, "12/24"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(gunTypeName(c.kind));
    WeaponsWorld w;
    ASSERT_TRUE(w.load(gunSceneJson({.kind = c.kind})));
    w.step();
    GunView gun = viewOf(*w.find("Gun"));
    *gun.currentAmmo = 1;
    w.input().holdMouse(MouseButton::Left);
    w.step();
    // No step follows the release yet, so the next checks still see the frame in which the last
    // round left.
    w.input().releaseMouse(MouseButton::Left);
    EXPECT_EQ(*gun.currentAmmo, 0);
    EXPECT_TRUE(*gun.isReloading) << "the reload starts in the frame of the last shot";
    EXPECT_EQ(labelOf(w, "AmmoText"), fmt::format("0/{}", c.reserve));
    // Looks 0.05 s before the reload is due and again 0.05 s after it; for the rifle that is at
    // 0.45 s and 0.55 s.
    w.stepSeconds(c.reloadSeconds - 0.05f);
    EXPECT_EQ(*gun.currentAmmo, 0);
    w.stepSeconds(0.1f);
    EXPECT_FALSE(*gun.isReloading);
    EXPECT_EQ(labelOf(w, "AmmoText"), c.after);
  }
}

TEST(HitscanGun, FireRateGatesHeldFireAndOneShotAtMostPerFrame) {
  // 1/64 s frames keep the clock exact: 4 shots per second is one shot every 16 frames.
  struct Case {
    float fireRate;
    int frames;
    int shots;
  };
  // At 4 shots per second the gun fires on held frames 1, 17, 33 and so on up to 113, which makes
  // 8 in 128 frames. At 1000 per second the interval is far shorter than a frame, so the frame
  // itself is the limit and 10 frames give 10 shots.
  const Case cases[] = {{4.0f, 128, 8}, {1000.0f, 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("fireRate {}", c.fireRate));
    WeaponsWorld w({.fixedDeltaTime = 1.0f / 64.0f});
    ASSERT_TRUE(
        w.load(gunSceneJson({.gunFields = fmt::format(R"("fireRate": {}, "spread": 0)", c.fireRate)})));
    auto* rifle = w.find("Gun")->getComponent<Gun_Script>();
    // A tenth of a second of silence (4410 samples at 44100 Hz). Its name is what timesPlayed
    // counts by, and having a clip avoids the null clip warning.
    rifle->Firing_Clip = AudioClip::fromSamples("rifle_shot", std::vector<int16_t>(4410, 0), 1, 44100);
    w.step();
    w.input().holdMouse(MouseButton::Left);
    w.step(c.frames);
    EXPECT_EQ(30 - rifle->currentAmmo, c.shots);
    EXPECT_EQ(w.engine().system<AudioSystem>()->timesPlayed("rifle_shot"), c.shots)
        << "one shot sound per shot";
    EXPECT_EQ(recoilKicks(w), static_cast<float>(c.shots)) << "a shot at nothing still kicks the camera";
    EXPECT_TRUE(rifle->isShooting);
    EXPECT_EQ(labelOf(w, "AmmoText"), fmt::format("{}/180", 30 - c.shots));
  }
}

// The missing clip must not stop the shot: one round goes, the label follows, and exactly one
// warning is logged. A second shot in the release frame would break all three numbers.
TEST(HitscanGun, AShotWithoutAClipStillFiresAndWarns) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(gunSceneJson({})));
  w.step();
  shootOnce(w);
  EXPECT_EQ(w.find("Gun")->getComponent<Gun_Script>()->currentAmmo, 29);
  EXPECT_EQ(labelOf(w, "AmmoText"), "29/180");
  EXPECT_EQ(w.world().log().count(LogLevel::Warning, "Tried to play a null AudioClip!"), 1);
}

TEST(HitscanGun, SpreadIsAddedToTheWorldXAndYAxes) {
  // The camera looks along +X, so its own right axis is world -Z: an offset put on the camera's
  // axes would move the hit sideways in Z, one on the world axes only moves it up or down.
  const std::string wall = R"(
      { "id": "wall", "name": "Wall", "tag": "Walls", "transform": { "position": [10, 1, 0] },
        "components": [ { "type": "BoxCollider", "size": [1, 20, 20] } ] },)";
  WeaponsWorld w;
  ASSERT_TRUE(w.load(
      gunSceneJson({.gunFields = R"("spread": 0.3)", .extraObjects = wall, .cameraRotation = "[0, 90, 0]"})));
  w.step();
  constexpr uint64_t kSeed = 4242;
  // The test draws the two offsets first, then sets the same seed again so that the gun gets the
  // same numbers. This holds only if the gun draws x before y and nothing else draws before it in
  // that frame.
  Random::seed(kSeed);
  const float dx = Random::range(-0.3f, 0.3f);
  const float dy = Random::range(-0.3f, 0.3f);
  Random::seed(kSeed);
  w.input().holdMouse(MouseButton::Left);
  w.step();
  GameObject* impact = w.findNamed("WallsFx(Clone)");
  ASSERT_NE(impact, nullptr);
  const Vector3 p = impact->transform().position();
  EXPECT_NEAR(p.x, 9.5f, 1e-3f);
  EXPECT_NEAR(p.y, 1.0f + dy * 9.5f / (1.0f + dx), 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(HitscanGun, ShotOutcomesDependOnWhatTheRayMeetsFirst) {
  // Neither enemy has a collider here, so the ray cannot meet them directly. They lose health only
  // through the hit zone on the target that refers to them.
  const std::string enemies = R"(
      { "id": "melee", "name": "Melee", "components": [ { "type": "EnemiesHealth", "enemyHP": 100 } ] },
      { "id": "soldier", "name": "Soldier", "components": [ { "type": "EnemyDamage", "enemyHP": 100 } ] },)";
  struct Case {
    const char* what;
    std::string objects;
    const char* impact;  // clone name, or nullptr for none
    bool recoil;
    bool trail;
    // Both ends are inclusive, and a maximum of 0 means that the shot must hurt nobody.
    int minDamage = 0, maxDamage = 0;  // to the melee enemy (Hitbox) or the soldier (Scifi_HitBox)
    bool soldier = false;
  };
  // Three rules show in the rows. Recoil is left out only when a hit zone is struck, a trail needs
  // something to be hit, and the mark is chosen by the hit zone or the tag, with none for an
  // untagged crate. The last four rows all count as a miss: the ray passes through triggers and
  // the Ignore Raycast layer.
  const Case cases[] = {
      {"a wall", targetJson("Walls"), "WallsFx(Clone)", true, true},
      {"the ground", targetJson("Ground"), "GroundFx(Clone)", true, true},
      {"an untagged crate", targetJson("Untagged"), nullptr, true, true},
      {"a melee hit zone",
       targetJson("Untagged", R"(, { "type": "Hitbox", "enemyHealth": { "ref": "melee" } })"), "HitFx(Clone)",
       false, true, 15, 29},
      {"a soldier hit zone",
       targetJson("Untagged", R"(, { "type": "Scifi_HitBox", "enemyHealth": { "ref": "soldier" } })"),
       "HitFx(Clone)", false, true, 20, 39, true},
      {"nothing", "", nullptr, true, false},
      {"a wall out of range", targetJson("Walls", "", 20.5f), nullptr, true, false},
      {"a wall on Ignore Raycast", targetJson("Walls", "", 10.0f, R"("layer": "Ignore Raycast",)"), nullptr,
       true, false},
      {"a trigger volume", fmt::format(R"(
      {{ "id": "volume", "name": "Volume", "tag": "Walls", "transform": {{ "position": [0, 1, 10.5] }},
        "components": [ {{ "type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true }} ] }},)"),
       nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponsWorld w;
    ASSERT_TRUE(w.load(gunSceneJson({.gunFields = R"("spread": 0)", .extraObjects = enemies + c.objects})));
    w.step();
    w.input().holdMouse(MouseButton::Left);
    w.step();
    w.input().releaseMouse(MouseButton::Left);

    EXPECT_EQ(recoilKicks(w), c.recoil ? 1.0f : 0.0f);
    EXPECT_EQ(w.countNamed("Trail(Clone)"), c.trail ? 1 : 0);
    // Adding up the three kinds also catches a wrong effect spawned beside the right one.
    int impacts =
        w.countNamed("WallsFx(Clone)") + w.countNamed("GroundFx(Clone)") + w.countNamed("HitFx(Clone)");
    EXPECT_EQ(impacts, c.impact ? 1 : 0);
    if (c.impact) {
      GameObject* fx = w.findNamed(c.impact);
      ASSERT_NE(fx, nullptr);
      EXPECT_EQ(fx->transform().parent(), &w.find("Target")->transform())
          << "the mark moves with what was hit";
      EXPECT_NEAR(fx->transform().position().z, 10.0f, 1e-3f);
      // The target's near face looks back at the gun along -Z, so a dot product of 1 means the
      // effect points straight out of the surface.
      EXPECT_NEAR(Vector3::dot(fx->transform().forward(), Vector3(0, 0, -1)), 1.0f, 1e-4f)
          << "the effect faces along the surface normal";
    }
    const int meleeLoss = 100 - w.find("Melee")->getComponent<EnemiesHealth>()->enemyHP;
    const int soldierLoss = 100 - w.find("Soldier")->getComponent<EnemyDamage>()->enemyHP;
    const int loss = c.soldier ? soldierLoss : meleeLoss;
    // The enemy that the struck zone does not refer to must keep its full health.
    EXPECT_EQ(c.soldier ? meleeLoss : soldierLoss, 0);
    if (c.maxDamage > 0) {
      EXPECT_GE(loss, c.minDamage);
      EXPECT_LE(loss, c.maxDamage);
      // The gun keeps the damage it rolled in this field, and the enemy must lose exactly that
      // amount.
      EXPECT_EQ(loss, w.find("Gun")->getComponent<Gun_Script>()->damage);
    } else {
      EXPECT_EQ(loss, 0);
    }
  }
}

// Replays the expected draws from a fixed seed and then lets the gun draw from the same seed.
// Adding, dropping or reordering a draw in the guns shifts the sequence and shows up as a
// different damage.
TEST(HitscanGun, RandomDrawsFollowTheOrderOfAShot) {
  // Pistol and rifle draw the two aim offsets, then the damage on the hit; the sniper rifle
  // draws its damage first, as the shot leaves.
  struct Case {
    GunKind kind;
    bool damageFirst;
    // The upper bound is never drawn: 15 and 30 give 15 to 29, the same range as for the melee hit
    // zone in the outcome test.
    int lo, hiExclusive;
  };
  const Case cases[] = {
      {GunKind::Pistol, false, 15, 30}, {GunKind::Rifle, false, 15, 30}, {GunKind::Sniper, true, 95, 112}};
  const std::string melee = R"(
      { "id": "melee", "name": "Melee", "components": [ { "type": "EnemiesHealth", "enemyHP": 1000 } ] },)";
  for (const Case& c : cases) {
    SCOPED_TRACE(gunTypeName(c.kind));
    WeaponsWorld w;
    ASSERT_TRUE(w.load(gunSceneJson(
        {.kind = c.kind,
         .gunFields = R"("spread": 0.02)",
         .extraObjects =
             melee +
             targetJson("Untagged", R"(, { "type": "Hitbox", "enemyHealth": { "ref": "melee" } })")})));
    w.step();
    constexpr uint64_t kSeed = 77;
    Random::seed(kSeed);
    int expected = 0;
    if (c.damageFirst) expected = Random::range(c.lo, c.hiExclusive);
    // The values of these two draws are not needed, but they move the generator on as the aim
    // offsets do. For the pistol and rifle the damage is therefore the third number, for the
    // sniper rifle the first.
    Random::range(-0.02f, 0.02f);
    Random::range(-0.02f, 0.02f);
    if (!c.damageFirst) expected = Random::range(c.lo, c.hiExclusive);
    Random::seed(kSeed);
    w.input().holdMouse(MouseButton::Left);
    w.step();
    EXPECT_EQ(*viewOf(*w.find("Gun")).damage, expected);
    // With 1000 health even the sniper rifle's highest roll, 111, leaves the enemy alive, so the
    // loss can be read off in full.
    EXPECT_EQ(1000 - w.find("Melee")->getComponent<EnemiesHealth>()->enemyHP, expected);
  }
}

TEST(HitscanGun, ImpactEffectsAreRemovedFiveSecondsLater) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(gunSceneJson({.gunFields = R"("spread": 0)", .extraObjects = targetJson("Walls")})));
  w.step();
  shootOnce(w);
  ASSERT_EQ(w.countNamed("WallsFx(Clone)"), 1);
  // The shot's own two frames have already passed, so the looks come roughly 4.83 s and 5.13 s
  // after the impact, on either side of the 5 s lifetime.
  w.stepSeconds(4.8f);
  EXPECT_EQ(w.countNamed("WallsFx(Clone)"), 1);
  w.stepSeconds(0.3f);
  EXPECT_EQ(w.countNamed("WallsFx(Clone)"), 0);
  EXPECT_EQ(w.countNamed("Trail(Clone)"), 1) << "the gun never removes its trails";
}

TEST(HitscanGun, AHitBodyIsPushedAwayFromTheShooter) {
  const std::string crate = R"(
      { "id": "target", "name": "Target", "transform": { "position": [0, 1, 10.5] },
        "components": [ { "type": "BoxCollider", "size": [4, 4, 1] },
                        { "type": "Rigidbody", "mass": 1, "useGravity": false } ] },)";
  WeaponsWorld w;
  ASSERT_TRUE(
      w.load(gunSceneJson({.gunFields = R"("spread": 0, "impactForce": 150)", .extraObjects = crate})));
  w.step();
  shootOnce(w);
  // The push takes effect in a physics step, and those are 0.02 s apart while a frame is 1/60 s.
  // The extra frames make sure that one has run before the velocity is read.
  w.step(3);
  const Vector3 v = w.find("Target")->getComponent<Rigidbody>()->velocity();
  // 150 N on 1 kg over one 0.02 s physics step: 3 m/s along the shot.
  EXPECT_NEAR(v.z, 3.0f, 0.05f);
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
}

// The flight time is the distance divided by the speed, so at 60 m/s the trail covers 1 m per
// frame. It is still at the muzzle in the frame of the shot and moves from the next one on.
TEST(HitscanGun, TheTrailFliesFromTheMuzzleToTheHitAtTrailSpeed) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(
      gunSceneJson({.gunFields = R"("spread": 0, "trailSpeed": 60)", .extraObjects = targetJson("Walls")})));
  w.step();
  w.input().holdMouse(MouseButton::Left);
  w.step();
  w.input().releaseMouse(MouseButton::Left);
  GameObject* trail = w.findNamed("Trail(Clone)");
  ASSERT_NE(trail, nullptr);
  const Vector3 start = w.find("Camera/Muzzle")->transform().position();
  const Vector3 end{0, 1, 10};
  EXPECT_NEAR(Vector3::distance(trail->transform().position(), start), 0.0f, 1e-4f);
  const float duration = Vector3::distance(start, end) / 60.0f;
  w.step();
  const Vector3 expected = start + (end - start) * ((1.0f / 60.0f) / duration);
  EXPECT_NEAR(Vector3::distance(trail->transform().position(), expected), 0.0f, 1e-3f);
  // More frames than the flight needs, so this also shows that the trail stops at the hit and does
  // not overshoot.
  w.step(15);
  EXPECT_NEAR(Vector3::distance(trail->transform().position(), end), 0.0f, 1e-5f)
      << "it lands exactly on the hit";
}

// The clone is still made, but without a TrailRenderer nothing moves it. The 30 frames are about
// twice what the trail in the test above was given to arrive.
TEST(HitscanGun, ATrailTemplateWithoutATrailRendererStaysAtTheMuzzle) {
  const std::string plainTrail = R"(
      { "id": "plainTrail", "name": "PlainTrail", "transform": { "position": [0, -100, 0] } },)";
  WeaponsWorld w;
  ASSERT_TRUE(
      w.load(gunSceneJson({.gunFields = R"("spread": 0, "bulletTrailPrefab": { "ref": "plainTrail" })",
                           .extraObjects = plainTrail + targetJson("Walls")})));
  w.step();
  shootOnce(w);
  w.step(30);
  GameObject* trail = w.findNamed("PlainTrail(Clone)");
  ASSERT_NE(trail, nullptr);
  EXPECT_NEAR(
      Vector3::distance(trail->transform().position(), w.find("Camera/Muzzle")->transform().position()), 0.0f,
      1e-4f);
}

TEST(HitscanGun, OfferTextShowsTheRoundsMissingFromTheReserveCap) {
  struct Case {
    GunKind kind;
    int reserve;
    int missing;
  };
  // The caps are 180 for the rifle, 36 for the pistol and 90 for the sniper rifle. A pistol with
  // 20 in reserve therefore lacks 16, and a full reserve gives 0, not a negative number.
  const Case cases[] = {{GunKind::Rifle, 150, 30},
                        {GunKind::Rifle, 180, 0},
                        {GunKind::Pistol, 20, 16},
                        {GunKind::Sniper, 45, 45},
                        {GunKind::Sniper, 90, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} with {} in reserve", gunTypeName(c.kind), c.reserve));
    WeaponsWorld w;
    ASSERT_TRUE(w.load(
        gunSceneJson({.kind = c.kind, .gunFields = fmt::format(R"("magazine_Size": {})", c.reserve)})));
    w.step();
    GunView gun = viewOf(*w.find("Gun"));
    EXPECT_EQ(*gun.GetAmmo, c.missing);
    const std::string offer = labelOf(w, "OfferText");
    // The expected text comes from the same lookup as the label, so the test does not depend on
    // the language. The two checks after it make sure that the number really replaced the
    // "[count]" placeholder.
    EXPECT_EQ(offer, localizedCount("Get Ammo Key", c.missing));
    EXPECT_NE(offer.find(std::to_string(c.missing)), std::string::npos);
    EXPECT_EQ(offer.find("[count]"), std::string::npos);
  }
}

TEST(HitscanGun, ReserveChangesShowInTheNextFrame) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(gunSceneJson({})));
  w.step();
  Gun_Script& rifle = *w.find("Gun")->getComponent<Gun_Script>();
  // The field is written directly and nobody tells the gun. It must work out the missing rounds
  // (180 - 100 = 80) and the label again in its own frame.
  rifle.magazine_Size = 100;
  w.step();
  EXPECT_EQ(rifle.GetAmmo, 80);
  EXPECT_EQ(labelOf(w, "AmmoText"), "30/100");
}

// Follows one gun through the whole cycle: empty, the panel on a fire input, a refill, the
// automatic reload. The steps build on each other, so their order matters.
TEST(HitscanGun, AnEmptyGunOffersAmmoOnFireAndReloadsOnceRefilled) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(gunSceneJson({.extraObjects = targetJson("Walls")})));
  w.step();
  Gun_Script& rifle = *w.find("Gun")->getComponent<Gun_Script>();
  rifle.currentAmmo = 0;
  rifle.magazine_Size = 0;
  // Being empty is not enough to open the panel, and with no reserve no reload may start either.
  // Only the input below opens it.
  w.step();
  EXPECT_EQ(labelOf(w, "AmmoText"), "0/0");
  EXPECT_FALSE(w.findNamed("AmmoPanel")->activeSelf());
  EXPECT_FALSE(rifle.isReloading);

  w.input().holdMouse(MouseButton::Left);
  w.step();
  EXPECT_TRUE(w.findNamed("AmmoPanel")->activeSelf());
  EXPECT_FALSE(rifle.isShooting);
  EXPECT_EQ(w.player().Windows_Sensitivity, 0.0f) << "the desktop look freezes for the panel";
  EXPECT_FALSE(w.player().m_cursorIsLocked);
  // A wall stands in front of the gun, so any real shot would have left a trail.
  EXPECT_EQ(w.countNamed("Trail(Clone)"), 0);
  w.input().releaseMouse(MouseButton::Left);

  // An ammunition pickup adds half of what is missing to the reserve.
  rifle.magazine_Size += rifle.GetAmmo / 2;
  EXPECT_EQ(rifle.magazine_Size, 90);
  // One frame with rounds in reserve closes the panel and starts the automatic reload, with no
  // input. After its 0.5 s, 30 of the 90 rounds are in the magazine and 60 remain.
  w.step();
  EXPECT_FALSE(w.findNamed("AmmoPanel")->activeSelf());
  EXPECT_TRUE(rifle.isReloading);
  w.stepSeconds(0.55f);
  EXPECT_EQ(labelOf(w, "AmmoText"), "30/60");
}

TEST(HitscanGun, EmptyGunInputsOpenThePanelAsEachPlatformAllows) {
  enum class Ask { LeftMouse, VirtualFire, VirtualReload, KeyR };
  struct Case {
    bool mobile;
    Ask ask;
    bool opens;
    bool freezesLook;
  };
  // The R key and both virtual buttons open the panel on either platform. The mouse does so only
  // on the desktop, and only there does the panel freeze the look.
  const Case cases[] = {
      {false, Ask::LeftMouse, true, true},     {false, Ask::VirtualFire, true, true},
      {false, Ask::VirtualReload, true, true}, {false, Ask::KeyR, true, true},
      {true, Ask::LeftMouse, false, false},    {true, Ask::VirtualFire, true, false},
      {true, Ask::VirtualReload, true, false}, {true, Ask::KeyR, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("mobile {} input {}", c.mobile, static_cast<int>(c.ask)));
    WeaponsWorld w(c.mobile ? Platform::Phone : Platform::Desktop);
    ASSERT_TRUE(w.load(gunSceneJson({.gunFields = R"("magazine_Size": 0)"})));
    w.step();
    w.find("Gun")->getComponent<Gun_Script>()->currentAmmo = 0;
    w.step();
    switch (c.ask) {
      case Ask::LeftMouse:
        w.input().holdMouse(MouseButton::Left);
        break;
      case Ask::VirtualFire:
        w.input().virtualButton("Fire", true);
        break;
      case Ask::VirtualReload:
        w.input().virtualButton("Reload", true);
        break;
      case Ask::KeyR:
        w.input().press(Key::R);
        break;
    }
    // Taken before the input, because a sensitivity that was already 0 must not count as frozen by
    // the panel.
    const float sensitivityBefore = w.player().Windows_Sensitivity;
    w.step();
    EXPECT_EQ(w.findNamed("AmmoPanel")->activeSelf(), c.opens);
    EXPECT_EQ(w.player().Windows_Sensitivity == 0.0f && sensitivityBefore != 0.0f, c.freezesLook);
  }
}

TEST(HitscanGun, PhonesFireWithTheVirtualButtonOnly) {
  WeaponsWorld w(Platform::Phone);
  ASSERT_TRUE(w.load(gunSceneJson({.gunFields = R"("spread": 0)"})));
  w.step();
  Gun_Script& rifle = *w.find("Gun")->getComponent<Gun_Script>();
  // Three frames with the mouse held must cost no round on a phone; the virtual button then fires
  // within a single frame.
  w.input().holdMouse(MouseButton::Left);
  w.step(3);
  EXPECT_EQ(rifle.currentAmmo, 30);
  w.input().releaseMouse(MouseButton::Left);
  w.input().virtualButton("Fire", true);
  w.step();
  EXPECT_TRUE(rifle.isShooting);
  EXPECT_EQ(rifle.currentAmmo, 29);
}

TEST(HitscanGun, SwitchingTheGunOffCutsAReloadShortWithoutMovingRounds) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(gunSceneJson({})));
  w.step();
  Gun_Script& rifle = *w.find("Gun")->getComponent<Gun_Script>();
  rifle.currentAmmo = 10;
  w.input().press(Key::R);
  w.step();
  ASSERT_TRUE(rifle.isReloading);
  w.find("Gun")->setActive(false);
  // Longer than the 2 s reload, so a timer that kept running while the gun was off would have
  // moved the rounds by now.
  w.stepSeconds(3.0f);
  // The gun is inactive here; findNamed also returns inactive objects, as the checks on the closed
  // AmmoPanel show.
  w.findNamed("Gun")->setActive(true);
  // Checked before any step: the flag is cleared by switching the gun on, not by its next frame.
  // The steps after it show that the reload does not resume.
  EXPECT_FALSE(rifle.isReloading) << "selecting the gun again clears the cut-off reload";
  w.step();
  EXPECT_EQ(rifle.currentAmmo, 10);
  EXPECT_EQ(rifle.magazine_Size, 180);
  EXPECT_EQ(labelOf(w, "AmmoText"), "10/180");
}

TEST(HitscanGun, InstanceIsTheGunOnceItHasRun) {
  WeaponsWorld w;
  ASSERT_TRUE(w.load(gunSceneJson({.kind = GunKind::Pistol})));
  // Loading alone must not set the handle; the first frame does. Earlier tests may have run a
  // pistol in the same process, so the handle must also read as empty once that gun is gone.
  EXPECT_FALSE(PistolGun_Script::Instance);
  w.step();
  EXPECT_EQ(PistolGun_Script::Instance.get(), w.find("Gun")->getComponent<PistolGun_Script>());
  EXPECT_EQ(PistolGun_Script::Instance->currentAmmo, 12);
}
