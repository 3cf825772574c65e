// AdsManager: the game's one link to the advertising SDK. It initialises the SDK once, keeps an
// interstitial and a rewarded ad loaded, shows the banner at the top centre a few seconds after
// it has loaded, and grants the rewards: a completed rewarded ad refills the gun in hand, the
// spray marker and the grenades; a completed interstitial reveals the level map. It keeps the
// registries of on-screen ad buttons and shows those only while an ad of their kind is loaded.
//
// Lifecycle: the first manager created becomes Instance and is kept across scene loads; a
// later copy (a scene holding its own) removes itself. The SDK answers through callbacks that
// hold a checked reference to the manager, so an answer after the manager is gone is dropped.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/ads_sdk.h"
#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
}
class InfoButtonRegistrar;

class AdsManager : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<AdsManager>> Instance;

  std::string androidGameID;  // empty: the game id of assets/config/ads.json
  std::string rewardAdUnitID = "BIDDING_Unit";
  std::string interstitialAdUnitID = "Interstitial_Bidding";
  std::string bannerAdUnitID = "Banner_Bidding";
  std::string gameID;
  std::vector<engine::Ref<engine::Button>> interstitialButtons;
  std::vector<engine::Ref<engine::Button>> rewardedButtons;
  bool rewardedLoaded = false;
  bool interstitialLoaded = false;
  bool testMode = false;
  float bannerShowDelay = 3.0f;

  void awake() override;
  void start() override;

  void ShowInterstitial();
  void ShowRewarded();
  void RegisterInterstitialButton(engine::Button* button);
  void RegisterRewardedButton(engine::Button* button);
  void UnregisterInterstitialButton(engine::Button* button);
  void UnregisterRewardedButton(engine::Button* button);

  void InitializeAds();
  void LoadInterstitial();
  void LoadRewarded();
  void LoadBanner();
  engine::Routine ShowBannerWithDelay();
  void ActivateInterstitialButtons(bool state);
  void ActivateRewardedButtons(bool state);
  void GiveInterstitialReward();
  void GiveRewardedReward();

  // The SDK's listener calls.
  void OnInitializationComplete();
  void OnInitializationFailed(engine::AdsInitializationError error, const std::string& message);
  void OnAdLoaded(const std::string& adUnit);
  void OnAdFailedToLoad(const std::string& adUnit, engine::AdsLoadError error, const std::string& message);
  void OnAdShowFailure(const std::string& adUnit, engine::AdsShowError error, const std::string& message);
  void OnAdShowStart(const std::string& adUnit);
  void OnAdShowClick(const std::string& adUnit);
  void OnAdShowComplete(const std::string& adUnit, engine::AdsShowCompletionState state);

  // A registrar that could not wait for a manager itself (it hid its own object); the first
  // manager to start registers its buttons.
  static void queueRegistrar(InfoButtonRegistrar* registrar);

  static constexpr const char* kTypeName = "AdsManager";
  static void reflect(engine::TypeBuilder<AdsManager>& t);

 private:
  engine::AdsSdk* sdk() const;
  engine::AdsLoadCallbacks loadCallbacks();
  engine::AdsShowCallbacks showCallbacks();
  bool isCopy_ = false;
  static inline engine::ClassWide<std::vector<engine::Ref<InfoButtonRegistrar>>> queuedRegistrars_{};
};
