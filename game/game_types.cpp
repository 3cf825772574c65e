/*
 * Brings the registration of the game's component types together in one call that runs each area's
 * own function in turn. No type is named here: a new one belongs in its area's function, and a new
 * area needs its include and its call added.
 */
#include "game/game_types.h"

#include "game/ads/ads_types.h"
#include "game/bot/bot_types.h"
#include "game/enemies/enemy_types.h"
#include "game/flow/flow_types.h"
#include "game/mission/device_types.h"
#include "game/mission/mission_types.h"
#include "game/player/player_health_types.h"
#include "game/player/player_types.h"
#include "game/settings/accessibility_types.h"
#include "game/settings/settings_types.h"
#include "game/shop/shop_types.h"
#include "game/weapons/arsenal_types.h"
#include "game/weapons/range_types.h"
#include "game/weapons/weapon_types.h"

void registerGameTypes() {
  registerPlayerTypes();
  registerPlayerHealthTypes();
  registerWeaponTypes();
  registerEnemyTypes();
  registerShopTypes();
  registerAudioManagerTypes();
  registerFlowTypes();
  registerAdsTypes();
  registerArsenalTypes();
  registerDeviceTypes();
  registerMissionTypes();
  registerAccessibilityTypes();
  registerBotTypes();
  registerRangeTypes();
}
