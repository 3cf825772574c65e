/*
 * Adds the seven advertising and consent components to the engine's shared type registry, each
 * with engine::Behaviour as its base; a new component of this group needs its own line here.
 */
#include "game/ads/ads_types.h"

#include "engine/core/reflection.h"
#include "game/ads/ads_manager.h"
#include "game/ads/consent_and_buttons.h"
#include "game/ads/gdpr_region.h"
#include "game/ads/mediation_managers.h"

void registerAdsTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<AdsManager, engine::Behaviour>();
  r.add<ApplovinMax_AdManager, engine::Behaviour>();
  r.add<LevelPlay_AdManager, engine::Behaviour>();
  r.add<GDPRRegion, engine::Behaviour>();
  r.add<UI_Manager, engine::Behaviour>();
  r.add<InfoButtonRegistrar, engine::Behaviour>();
  r.add<ButtonScript, engine::Behaviour>();
}
