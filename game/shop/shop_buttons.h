// ShopButtons: what the shop's and the offer panels' buy buttons call. The HUD pieces of the
// shop come as their own prefab, whose buttons can only name objects inside it; this component
// sits in that prefab, holds the level's InGameBUY (set on the prefab's instance) and passes each
// press on to the matching refill. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

class InGameBUY;

class ShopButtons : public engine::Behaviour {
 public:
  engine::Ref<InGameBUY> shop;

  void BuyAmmo();
  void BuySpray();
  void BuyGrenade();

  static constexpr const char* kTypeName = "ShopButtons";
  static void reflect(engine::TypeBuilder<ShopButtons>& t);
};
