/*
 * Tests the table of 32 layer names behind LayerMask: lookups in both directions, masks built from
 * names, and replacing the whole table. The mask test relies on the default names that the first
 * test pins down.
 */
#include "engine/physics/layer_mask.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each test runs in its own engine, so the names one test sets never reach another.
class LayerMaskTest : public ::testing::Test {
 protected:
  Engine engine_{EngineConfig{.headless = true}};
};

TEST_F(LayerMaskTest, DefaultNamesMapBothWays) {
  struct Case {
    const char* name;
    int layer;
  } cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(LayerMask::nameToLayer(c.name), c.layer);
    EXPECT_EQ(LayerMask::layerToName(c.layer), c.name);
  }
  EXPECT_EQ(LayerMask::nameToLayer("Player"), -1);
  EXPECT_EQ(LayerMask::nameToLayer(""), -1);
  EXPECT_EQ(LayerMask::layerToName(3), "");
  // Layers run from 0 to 31, so 32 and -1 lie just outside and get the same answer as the unnamed
  // layer 3.
  EXPECT_EQ(LayerMask::layerToName(32), "");
  EXPECT_EQ(LayerMask::layerToName(-1), "");
}

TEST_F(LayerMaskTest, GetMaskSetsOneBitPerNamedLayerAndWarnsAboutUnknownNames) {
  EXPECT_EQ(LayerMask::getMask({"Default", "Water"}), (1 << 0) | (1 << 4));
  LogCapture log;
  // The unknown name adds no bit and costs one warning, while UI still gives 1 << 5 = 32.
  EXPECT_EQ(LayerMask::getMask({"Nope", "UI"}), 1 << 5);
  EXPECT_EQ(log.countLevel(LogLevel::Warning), 1);
  EXPECT_EQ(Physics::kDefaultRaycastLayers & LayerMask::getMask({"Ignore Raycast"}), 0);
  EXPECT_EQ(Physics::kDefaultRaycastLayers | LayerMask::getMask({"Ignore Raycast"}), Physics::kAllLayers);
}

TEST_F(LayerMaskTest, SetNamesReplacesTheTable) {
  std::array<std::string, 32> names;
  names[0] = "Default";
  names[2] = "Ignore Raycast";
  names[8] = "Player";
  names[31] = "Enemy";
  LayerMask::setNames(names);
  EXPECT_EQ(LayerMask::nameToLayer("Player"), 8);
  // Layer 31 takes the sign bit of an int mask, so the shift is done unsigned and then cast.
  EXPECT_EQ(LayerMask::getMask({"Enemy"}), static_cast<int>(1u << 31));
  EXPECT_EQ(LayerMask::nameToLayer("Water"), -1);
}

}  // namespace
}  // namespace engine
