// The spray marker: what a spray leaves on walls, on other things and on nothing, the reload
// from the stock, the empty marker's panel, and the life of a paint mark.
#include "arsenal_fixture.h"

#include "engine/audio/audio_system.h"
#include "engine/render/decal.h"
#include "engine/ui/text.h"
#include "game/weapons/camera_recoil.h"
#include "game/weapons/spray_decal_script.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace engine;
using namespace weapons_test;
using namespace arsenal_test;

namespace {

// A 4 m wide slab whose face towards the camera is `faceZ` metres ahead.
std::string slab(const char* tag, float faceZ, const char* name = "Slab") {
  return fmt::format(R"(
      {{ "name": "{}", "tag": "{}", "transform": {{ "position": [0, 1.6, {}] }},
        "components": [ {{ "type": "BoxCollider", "size": [4, 4, 1] }} ] }},)",
                     name, tag, faceZ + 0.5f);
}

struct SprayWorld {
  explicit SprayWorld(const std::string& extra, const std::string& sprayFields = "",
                      engine::testing::WorldOptions options = {})
      : w(options) {
    registerArsenalTestTypes();
    EXPECT_TRUE(w.load(scene(arsenalBaseObjects() + extra + arsenalObject("", sprayFields))));
    w.step();
  }
  SprayDecalScript& spray() { return *w.find("Arsenal")->getComponent<SprayDecalScript>(); }
  std::string label() { return w.find("SprayCount")->getComponent<Text>()->text; }
  void sprayOnce() {
    w.input().press(Key::T);
    w.step();
  }
  int marks() { return w.countNamed("PaintMark(Clone)"); }
  WeaponsWorld w;
};

}  // namespace

TEST(SprayDecalScript, OnlyAWallInReachTakesAMarkButEverySpraySpendsItsCharge) {
  struct Case {
    const char* what;
    std::string scene;
    int marks;
  };
  const Case cases[] = {{"a wall 3 m away", slab("Walls", 3.0f), 1},
                        {"a wall 6 m away, out of reach", slab("Walls", 6.0f), 0},
                        {"an untagged slab 3 m away", slab("Untagged", 3.0f), 0},
                        {"nothing at all", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SprayWorld s(c.scene);
    EXPECT_EQ(s.label(), "1/20");
    s.sprayOnce();
    EXPECT_EQ(s.marks(), c.marks);
    EXPECT_EQ(s.spray().currentAmmo, 0);
    EXPECT_EQ(s.label(), "0/20");
    EXPECT_EQ(s.w.engine().system<AudioSystem>()->timesPlayed("audio/spray_hiss.wav"), 1);
    EXPECT_FLOAT_EQ(s.w.find("Recoil")->getComponent<CameraRecoil>()->targetRotation.x, 1.0f);
    s.w.stepSeconds(5.1f);
    EXPECT_EQ(s.label(), "1/19");
  }
}

TEST(SprayDecalScript, AMarkLiesOnTheWallFacingTheSprayerAndRidesWithIt) {
  SprayWorld s(slab("Walls", 3.0f, "Wall"));
  s.sprayOnce();
  GameObject* mark = s.w.findNamed("PaintMark(Clone)");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(&mark->transform().parent()->gameObject(), s.w.find("Wall"));
  EXPECT_NEAR(mark->transform().position().z, 3.0f, 1e-3f);
  // The mark's forward follows the wall's normal (towards the sprayer); its decal is turned to
  // lie on the surface, lifted towards the viewer.
  EXPECT_NEAR(mark->transform().forward().z, -1.0f, 1e-4f);
  int shown = 0;
  for (Decal* d : mark->getComponentsInChildren<Decal>()) {
    ++shown;
    EXPECT_NEAR(d->transform().forward().z, 1.0f, 1e-4f);
  }
  EXPECT_EQ(shown, 1);  // one shape of the three
  s.w.find("Wall")->transform().setPosition({2, 1.6f, 3.5f});
  EXPECT_NEAR(mark->transform().position().x, 2.0f, 1e-3f);
}

TEST(SprayDecalScript, AMarkDisappearsAfter310Seconds) {
  SprayWorld s(slab("Walls", 3.0f), "", engine::testing::WorldOptions{.fixedDeltaTime = 0.25f});
  s.sprayOnce();
  ASSERT_EQ(s.marks(), 1);
  s.w.stepSeconds(300.0f);
  EXPECT_EQ(s.marks(), 1);
  s.w.stepSeconds(11.0f);
  EXPECT_EQ(s.marks(), 0);
}

TEST(SprayDecalScript, AnEmptyMarkerOffersARefillAndReloadsOnceTheStockReturns) {
  SprayWorld s(slab("Walls", 3.0f), R"("Availableslot": 0)");
  EXPECT_EQ(s.spray().GetSpray, 25);
  s.sprayOnce();
  s.w.step();
  EXPECT_EQ(s.label(), "0/0");
  EXPECT_FALSE(s.spray().SprayEarnButtonPanel->activeSelf());
  s.sprayOnce();
  EXPECT_TRUE(s.spray().SprayEarnButtonPanel->activeSelf());
  EXPECT_EQ(s.marks(), 1);
  // A rewarded ad refills the stock: the panel hides in the next frame and the reload starts.
  s.spray().Availableslot = 20;
  s.w.step();
  EXPECT_FALSE(s.spray().SprayEarnButtonPanel->activeSelf());
  EXPECT_TRUE(s.spray().isReloading);
  EXPECT_EQ(s.spray().GetSpray, 5);
}

TEST(SprayDecalScript, SwitchingTheMarkerOffCutsAReloadWithoutMovingCharges) {
  SprayWorld s(slab("Walls", 3.0f));
  s.sprayOnce();
  ASSERT_TRUE(s.spray().isReloading);
  s.spray().setEnabled(false);
  s.w.stepSeconds(6.0f);
  EXPECT_EQ(s.spray().currentAmmo, 0);
  EXPECT_EQ(s.spray().Availableslot, 20);
  s.spray().setEnabled(true);
  EXPECT_FALSE(s.spray().isReloading);
  s.w.step();
  EXPECT_TRUE(s.spray().isReloading);
}
