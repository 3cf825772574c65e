// TouchLayoutApplier: places the phone's on-screen controls where the player put them in the
// layout editor. At every level start (start()) it reads the default layout
// (`layoutFile`, assets/config/touch_layout.json) and the player's stored places
// ("TouchLayout_<control>" keys), and moves, sizes and fades the HUD's controls by name
// (engine/ui/touch_layout.h). On desktop the controls are off and nothing is done. A stored
// layout that no longer fits this screen (a layout made on a wider phone, say) is not applied:
// the defaults stay and a warning says which control did not fit. Sits in the HUD's
// accessibility prefab; Apply() places them again after the editor saved.
#pragma once

#include "engine/core/component.h"

#include <string>

class TouchLayoutApplier : public engine::Behaviour {
 public:
  std::string layoutFile = "config/touch_layout.json";
  int placed = 0;  // read-only: controls placed by the last Apply

  static constexpr const char* kTypeName = "TouchLayoutApplier";
  static void reflect(engine::TypeBuilder<TouchLayoutApplier>& t);
  void start() override;
  void Apply();
};
