// Internal: "once per engine" for the warnings given when navigation is missing, so a scene full
// of agents or a query every frame logs one line. An engine is told apart by its address; as a
// new engine may reuse a destroyed one's address, the memory is also cleared with the class-wide
// state at the start of every run and every test world.
#pragma once

#include "engine/core/class_wide.h"

namespace engine {
class Engine;
}

namespace engine::nav_detail {

class WarnOnce {
 public:
  WarnOnce() {
    ClassWideRegistry::add([this] { engine_ = nullptr; });
  }
  WarnOnce(const WarnOnce&) = delete;
  // True the first time it is asked about `e` (never for nullptr).
  bool first(const Engine* e) {
    if (!e || e == engine_) return false;
    engine_ = e;
    return true;
  }

 private:
  const Engine* engine_ = nullptr;
};

}  // namespace engine::nav_detail
