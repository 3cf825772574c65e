// PistolGun: the class-based pistol. Before its first frame it writes its numbers over the
// designer's (12 in the magazine, 36 in reserve, spread 0.015, 2.2 shots per second, damage 15
// to 29, a 3.2 s automatic and 2 s manual reload) and fills the magazine; the rest is BaseGun.
#pragma once

#include "game/weapons/base_gun.h"

class PistolGun : public BaseGun {
 public:
  void start() override;
  static constexpr const char* kTypeName = "PistolGun";
  static void reflect(engine::TypeBuilder<PistolGun>& t);
};
