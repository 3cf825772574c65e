#include "game/ads/ads_types.h"

#include "engine/core/reflection.h"
#include "game/ads/ads_manager.h"
#include "game/ads/consent_and_buttons.h"
#include "game/ads/gdpr_region.h"
#include "game/ads/mediation_managers.h"

void registerAdsTypes() {
  auto& r = engine::TypeRegistry::instance();
  r.add<AdsManager, engine::Behaviour>("AdsManager");
  r.add<ApplovinMax_AdManager, engine::Behaviour>("ApplovinMax_AdManager");
  r.add<LevelPlay_AdManager, engine::Behaviour>("LevelPlay_AdManager");
  r.add<GDPRRegion, engine::Behaviour>("GDPRRegion");
  r.add<UI_Manager, engine::Behaviour>("UI_Manager");
  r.add<InfoButtonRegistrar, engine::Behaviour>("InfoButtonRegistrar");
  r.add<ButtonScript, engine::Behaviour>("ButtonScript");
}
