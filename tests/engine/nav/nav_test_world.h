// The navigation tests' world: a headless test world with physics and navigation installed and
// the navmesh cache in the world's temporary data folder.
#pragma once

#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/world.h"

namespace navtest {

inline engine::NavMeshSystem& installNavigation(engine::testing::World& world) {
  engine::testing::World::registerTypes(&engine::registerPhysicsTypes);
  engine::testing::World::registerTypes(&engine::registerNavTypes);
  engine::installPhysics(world.engine());
  engine::NavMeshSystem& nav = engine::installNav(world.engine());
  nav.setCacheDir(world.dataDir() / "navcache");
  nav.setBakeMode(engine::NavBakeMode::Synchronous);
  return nav;
}

}  // namespace navtest
