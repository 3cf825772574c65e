/*
 * Keeps two lists of buttons in step with a loaded flag for each ad kind, and chooses one of two
 * sets of ad keys by store. Registering a button shows or hides it by the flag's current value; a
 * later Activate call switches the whole list and stores the new flag, so early and late
 * registrations agree. Both managers pass through claimInstance when they wake.
 * LevelPlay_AdManager then fills its empty keys from the settings file before AdUnitIDs copies one
 * set into the fields in use.
 */
#include "game/ads/mediation_managers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/io/asset_database.h"
#include "engine/ui/button.h"
#include "game/ads/ad_rewards.h"
#include "game/ads/package_manager.h"

namespace {

// Keep-the-first: true when `self` may stay (and is now kept across loads).
template <class T>
bool claimInstance(engine::ClassWide<engine::Ref<T>>& instance, T* self) {
  // The comparison with self lets the instance already held claim again. For a second copy the
  // whole game object is destroyed, together with whatever other components sit on it.
  if (instance && instance.get().get() != self) {
    engine::Engine::require().destroy(&self->gameObject());
    return false;
  }
  instance = self;
  engine::Engine::require().dontDestroyOnLoad(self->gameObject());
  return true;
}

// Null is ignored. A button registered twice stays in the list once, but its visibility is set
// again, so a repeated call brings it back in line with the flag. The prefix and flag texts only
// feed the log.
void registerButton(std::vector<engine::Ref<engine::Button>>& list, engine::Button* button, bool loaded,
                    const char* prefix, const char* flag) {
  if (!button) return;
  if (std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == button; }))
    list.emplace_back(button);
  engine::Log::info("{}{}{}{}", prefix, button->gameObject().name(), flag, engine::text::boolean(loaded));
  button->gameObject().setActive(loaded);
}

// Empty references are skipped but stay in the list; entries are removed only by the Unregister
// methods.
void activateButtons(std::vector<engine::Ref<engine::Button>>& list, bool state) {
  for (auto& r : list)
    if (r) r->gameObject().setActive(state);
}

}  // namespace

void ApplovinMax_AdManager::awake() { claimInstance(Instance, this); }

// The flag starts false, so a button registered before the first ActivateInterstitialButtons(true)
// is hidden until that call.
void ApplovinMax_AdManager::RegisterInterstitialButton(engine::Button* button) {
  registerButton(interstitialButtons, button, IsInterstitialLoaded,
                 "[AdsManager] RegisterInterstitialButton: ", " - IsInterstitialLoaded=");
}

void ApplovinMax_AdManager::RegisterRewardedButton(engine::Button* button) {
  registerButton(rewardedButtons, button, IsRewardedLoaded,
                 "[AdsManager] RegisterRewardedButton: ", " - IsRewardedLoaded=");
}

// Matches by pointer, so an unknown button changes nothing, and null removes the entries whose
// reference gives null. The button keeps its present visibility.
void ApplovinMax_AdManager::UnregisterInterstitialButton(engine::Button* button) {
  std::erase_if(interstitialButtons, [&](const auto& r) { return r.get() == button; });
}

void ApplovinMax_AdManager::UnregisterRewardedButton(engine::Button* button) {
  std::erase_if(rewardedButtons, [&](const auto& r) { return r.get() == button; });
}

// Besides switching the listed buttons this stores the state, which decides how a button
// registered later starts out.
void ApplovinMax_AdManager::ActivateInterstitialButtons(bool state) {
  engine::Log::info("[AdsManager] ActivateInterstitialButtons -> {}", engine::text::boolean(state));
  activateButtons(interstitialButtons, state);
  IsInterstitialLoaded = state;
}

void ApplovinMax_AdManager::ActivateRewardedButtons(bool state) {
  engine::Log::info("[AdsManager] ActivateRewardedButtons -> {}", engine::text::boolean(state));
  activateButtons(rewardedButtons, state);
  IsRewardedLoaded = state;
}

// The time scale is set to 1 whatever it was before, so a slowed or paused game runs at normal
// speed once the reward is given.
void ApplovinMax_AdManager::GiveRewardedAdReward() {
  engine::Engine::require().time().timeScale = 1.0f;
  ad_rewards::refillGunInHand();
  ad_rewards::refillSprayAndGrenades();
}

void ApplovinMax_AdManager::reflect(engine::TypeBuilder<ApplovinMax_AdManager>& t) {
  t.field("IsRewardedLoaded", &ApplovinMax_AdManager::IsRewardedLoaded)
      .field("IsInterstitialLoaded", &ApplovinMax_AdManager::IsInterstitialLoaded)
      .field("interstitialButtons", &ApplovinMax_AdManager::interstitialButtons)
      .field("rewardedButtons", &ApplovinMax_AdManager::rewardedButtons)
      .field("bannerAdUnitId", &ApplovinMax_AdManager::bannerAdUnitId)
      .field("interstitialAdUnitId", &ApplovinMax_AdManager::interstitialAdUnitId)
      .field("rewardedAdUnitId", &ApplovinMax_AdManager::rewardedAdUnitId);
  t.op("GiveRewardedAdReward", &ApplovinMax_AdManager::GiveRewardedAdReward);
}

void LevelPlay_AdManager::awake() {
  // A rejected copy stops here, before it reads the settings or logs a store choice.
  if (!claimInstance(Instance, this)) return;
  // Keys the scene leaves empty come from the account settings file.
  std::ifstream in(engine::AssetDatabase::instance().resolve("config/mediation.json"));
  // With exceptions off, an absent or malformed file gives a discarded value, which is not an
  // object; fill then leaves every field as it was.
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  // A value set in the scene wins over the file. A store section or key that is absent or of the
  // wrong type is passed over by itself: a file holding only google.appKey fills that one field
  // and leaves the other seven.
  auto fill = [&](const char* store, const char* key, std::string& field) {
    if (!field.empty() || !config.is_object() || !config.contains(store) || !config[store].is_object())
      return;
    const auto& s = config[store];
    if (s.contains(key) && s[key].is_string()) field = s[key].get<std::string>();
  };
  fill("google", "appKey", googleAppKey);
  fill("google", "bannerAdUnitId", googleBannerAdUnitId);
  fill("google", "interstitialAdUnitId", googleInterstitialAdUnitId);
  fill("google", "rewardedAdUnitId", googleRewardedAdUnitId);
  fill("galaxy", "appKey", galaxyAppKey);
  fill("galaxy", "bannerAdUnitId", galaxyBannerAdUnitId);
  fill("galaxy", "interstitialAdUnitId", galaxyInterstitialAdUnitId);
  fill("galaxy", "rewardedAdUnitId", galaxyRewardedAdUnitId);
  // Has to follow the fills, because it copies the strings as they stand now.
  AdUnitIDs();
}

// The set in use is a copy, so a later change to a google or galaxy field takes effect only when
// this is called again. Each branch assigns all four fields, so keys of two stores never mix.
void LevelPlay_AdManager::AdUnitIDs() {
  if (PackageManager::IsGooglePlay()) {
    appKey = googleAppKey;
    bannerAdUnitId = googleBannerAdUnitId;
    interstitialAdUnitId = googleInterstitialAdUnitId;
    rewardedAdUnitId = googleRewardedAdUnitId;
    engine::Log::info("***** USING GOOGLE PLAY ADS *****");
  } else {
    // Every identifier other than the Google Play one lands here, the AppGallery build included.
    appKey = galaxyAppKey;
    bannerAdUnitId = galaxyBannerAdUnitId;
    interstitialAdUnitId = galaxyInterstitialAdUnitId;
    rewardedAdUnitId = galaxyRewardedAdUnitId;
    engine::Log::info("***** USING OTHER STORE ADS *****");
  }
}

void LevelPlay_AdManager::reflect(engine::TypeBuilder<LevelPlay_AdManager>& t) {
  t.field("googleAppKey", &LevelPlay_AdManager::googleAppKey)
      .field("googleBannerAdUnitId", &LevelPlay_AdManager::googleBannerAdUnitId)
      .field("googleInterstitialAdUnitId", &LevelPlay_AdManager::googleInterstitialAdUnitId)
      .field("googleRewardedAdUnitId", &LevelPlay_AdManager::googleRewardedAdUnitId)
      .field("galaxyAppKey", &LevelPlay_AdManager::galaxyAppKey)
      .field("galaxyBannerAdUnitId", &LevelPlay_AdManager::galaxyBannerAdUnitId)
      .field("galaxyInterstitialAdUnitId", &LevelPlay_AdManager::galaxyInterstitialAdUnitId)
      .field("galaxyRewardedAdUnitId", &LevelPlay_AdManager::galaxyRewardedAdUnitId)
      .field("appKey", &LevelPlay_AdManager::appKey)
      .field("bannerAdUnitId", &LevelPlay_AdManager::bannerAdUnitId)
      .field("interstitialAdUnitId", &LevelPlay_AdManager::interstitialAdUnitId)
      .field("rewardedAdUnitId", &LevelPlay_AdManager::rewardedAdUnitId);
  t.op("AdUnitIDs", &LevelPlay_AdManager::AdUnitIDs);
}
