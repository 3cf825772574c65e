// RifleGun: the class-based rifle. Before its first frame it writes its numbers over the
// designer's (30 in the magazine, 180 in reserve, spread 0.03, 10 shots per second, damage 15 to
// 29, push 150, a 0.5 s automatic and 2 s manual reload) and fills the magazine.
#pragma once

#include "game/weapons/base_gun.h"

class RifleGun : public BaseGun {
 public:
  void start() override;
  static constexpr const char* kTypeName = "RifleGun";
  static void reflect(engine::TypeBuilder<RifleGun>& t);
};
