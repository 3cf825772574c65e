/*
 * Adds the three shop components to the shared type registry, each with engine::Behaviour as its
 * base.
 */
#include "game/shop/shop_types.h"

#include "engine/core/reflection.h"
#include "game/shop/hud_panel.h"
#include "game/shop/in_game_buy.h"
#include "game/shop/shop_buttons.h"

void registerShopTypes() {
  engine::TypeRegistry::instance().add<InGameBUY, engine::Behaviour>();
  engine::TypeRegistry::instance().add<HudPanel, engine::Behaviour>();
  engine::TypeRegistry::instance().add<ShopButtons, engine::Behaviour>();
}
