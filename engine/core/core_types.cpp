#include "engine/core/core_types.h"

#include "engine/core/reflection.h"

namespace engine {

void registerCoreTypes() {
  auto& r = TypeRegistry::instance();
  r.add<Component>("Component");
  r.add<Behaviour, Component>("Behaviour");
  r.add<Transform, Component>("Transform");
}

}  // namespace engine
