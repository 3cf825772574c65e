// The two ad-mediation managers, kept inert: they hold the same button registry as the ad
// manager and choose their per-store keys, but call no mediation service (the game's ads run
// through AdsManager alone). Ready for the day a mediation service is connected.
//
// Lifecycle: each keeps its first instance across scene loads; later copies remove themselves.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Button;
}

class ApplovinMax_AdManager : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<ApplovinMax_AdManager>> Instance;

  bool IsRewardedLoaded = false;
  bool IsInterstitialLoaded = false;
  std::vector<engine::Ref<engine::Button>> interstitialButtons;
  std::vector<engine::Ref<engine::Button>> rewardedButtons;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;

  void awake() override;

  void RegisterInterstitialButton(engine::Button* button);
  void UnregisterInterstitialButton(engine::Button* button);
  void RegisterRewardedButton(engine::Button* button);
  void UnregisterRewardedButton(engine::Button* button);
  void ActivateInterstitialButtons(bool state);
  void ActivateRewardedButtons(bool state);
  // Time back to normal, the gun in hand's reserve to its cap, spray and grenades topped up.
  void GiveRewardedAdReward();

  static constexpr const char* kTypeName = "ApplovinMax_AdManager";
  static void reflect(engine::TypeBuilder<ApplovinMax_AdManager>& t);
};

class LevelPlay_AdManager : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<LevelPlay_AdManager>> Instance;

  // Account settings; empty ones are filled from assets/config/mediation.json at creation.
  std::string googleAppKey, googleBannerAdUnitId, googleInterstitialAdUnitId, googleRewardedAdUnitId;
  std::string galaxyAppKey, galaxyBannerAdUnitId, galaxyInterstitialAdUnitId, galaxyRewardedAdUnitId;
  // The set in use, chosen by AdUnitIDs().
  std::string appKey, bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId;

  void awake() override;
  void AdUnitIDs();

  static constexpr const char* kTypeName = "LevelPlay_AdManager";
  static void reflect(engine::TypeBuilder<LevelPlay_AdManager>& t);
};
