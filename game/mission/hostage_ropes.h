// HostageRopes: the cords around a waiting hostage's wrists. The ropes are parts of their own in
// the hostage prefab (they hang from the hand bones); HostageDetect calls `Untie` at the rescue,
// the moment the hostage stands up to follow, so the freed hands no longer carry them.
//
// Lifecycle: tied until `Untie`, untied for the rest of the level. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <vector>

namespace engine {
class GameObject;
}

class HostageRopes : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> ropes;  // hidden by `Untie`

  // Hides every rope; a missing entry (a typo in the prefab) is skipped with a warning.
  void Untie();

  static constexpr const char* kTypeName = "HostageRopes";
  static void reflect(engine::TypeBuilder<HostageRopes>& t);
};
