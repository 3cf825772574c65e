#include "game/flow/flow_types.h"

#include "engine/core/reflection.h"
#include "game/flow/intro_loading.h"
#include "game/flow/level_loader.h"

void registerFlowTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<LevelLoader, engine::Behaviour>("LevelLoader");
  r.add<IntroLoading, engine::Behaviour>("IntroLoading");
}
