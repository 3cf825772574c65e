// WebLinks: on the options panel, hands the frame-rate dropdown to the FpsManager that
// survives scene loads (the manager fills it and listens to it), and opens the panel's links
// (privacy policy, more games) in the system browser. Only http and https links open; anything
// else is refused with a warning by the application layer. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>

namespace engine {
class Dropdown;
}

class WebLinks : public engine::Behaviour {
 public:
  engine::Ref<engine::Dropdown> sceneDropdown;

  void start() override;
  // Bound to buttons; the links are scene data. False when the link was refused.
  bool OpenLink(const std::string& link);

  static constexpr const char* kTypeName = "WebLinks";
  static void reflect(engine::TypeBuilder<WebLinks>& t);
};
