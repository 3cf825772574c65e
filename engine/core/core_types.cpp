/*
 * Registers Component first, then the two types that name it as base.
 */
#include "engine/core/core_types.h"

#include "engine/core/reflection.h"

namespace engine {

void registerCoreTypes() {
  auto& r = TypeRegistry::instance();
  r.add<Component>();
  r.add<Behaviour, Component>();
  r.add<Transform, Component>();
}

}  // namespace engine
