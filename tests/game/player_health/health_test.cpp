// Health (the small hit-point counter for props) and HealthBar (the HUD bar).
#include "health_fixture.h"

#include "game/player/health.h"
#include "game/player/health_bar.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace health_test;

// Exercises the two small components alone, each in a bare World with a one-object scene and no
// player or level. The types are registered first because the scene text names them. Health is
// driven through TakeDamage and through switching its object off and on, HealthBar through direct
// calls and one call by name.
TEST(Health, AnObjectDisappearsWhenItsHitPointsRunOutAndStartsAfreshWhenEnabledAgain) {
  registerAll();
  engine::testing::World world;
  world.loadSceneJson(
      R"({"objects": [{"name": "Crate", "components": [{"type": "Health", "startHealth": 3}]}]})");
  GameObject* crate = world.find("Crate");
  auto* health = crate->getComponent<Health>();
  EXPECT_EQ(health->currentHealth, 3);

  health->TakeDamage(2);
  EXPECT_EQ(health->currentHealth, 1);
  EXPECT_TRUE(crate->activeSelf());
  health->TakeDamage(1);
  EXPECT_FALSE(crate->activeSelf()) << "gone at exactly 0";

  // Switching the object back on refills the count to startHealth.
  crate->setActive(true);
  EXPECT_EQ(health->currentHealth, 3);
  health->TakeDamage(5);
  // 3 - 5 is kept as -2: the count is not clamped at 0.
  EXPECT_EQ(health->currentHealth, -2);
  EXPECT_FALSE(crate->activeSelf());
}

TEST(HealthBar, SetMaxHealthFillsTheBarAndSetHealthMovesIt) {
  registerAll();
  engine::testing::World world;
  // The bar refers to the Slider on its own object, found by the name Bar because the object has
  // no id.
  world.loadSceneJson(R"({"objects": [{"name": "Bar", "components": [
      {"type": "Slider"}, {"type": "HealthBar", "slider": {"ref": "Bar"}}]}]})");
  auto* bar = world.find("Bar")->getComponent<HealthBar>();
  auto* slider = world.find("Bar")->getComponent<Slider>();

  bar->SetMaxHealth(100);
  EXPECT_FLOAT_EQ(slider->maxValue(), 100.0f);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  bar->SetHealth(42.5f);
  EXPECT_FLOAT_EQ(slider->value(), 42.5f);

  // The operations are reachable by name, as scene bindings call them.
  EXPECT_TRUE(callOperation(*bar, "SetHealth", 10.0f));
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}
