/*
 * Drives the advertising SDK from start-up to reward. The first instance claims the class-wide
 * slot in awake(); start() then settles the game id, registers waiting buttons and initialises the
 * SDK, whose success callback starts the loads. Load results switch the registered buttons on or
 * off, and the end of a show grants any reward and asks for fresh ads. The two loaded flags link
 * both sides: load callbacks set them, and buttons registered later take their first visibility
 * from them.
 */
#include "game/ads/ads_manager.h"

#include <algorithm>

#include "engine/ads/test_ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/io/asset_database.h"
#include "engine/ui/button.h"
#include "game/ads/ad_rewards.h"
#include "game/ads/consent_and_buttons.h"
#include "game/flow/interstitial_ad.h"

void AdsManager::awake() {
  if (!Instance) {
    Instance = this;
    // The menus' interstitial requests (Continue, the pause menu's way back) reach this manager,
    // unless something else already takes them (a test counting them).
    if (!InterstitialAd::Instance.get()) {
      // The callback looks Instance up when it is called instead of capturing this manager, so it
      // does nothing once no manager exists.
      InterstitialAd::Instance = [] {
        if (Instance) Instance->ShowInterstitial();
      };
    }
  } else {
    // Makes start() return at once should it still run on this copy, so the copy neither drains
    // the registrar queue nor initialises the SDK again.
    isCopy_ = true;
    engine::Engine::require().destroy(&gameObject());
  }
  engine::Engine::require().dontDestroyOnLoad(gameObject());
}

void AdsManager::queueRegistrar(InfoButtonRegistrar* registrar) {
  // The queue holds checked references, so a registrar destroyed before a manager starts is
  // skipped when start() walks the queue.
  queuedRegistrars_.get().emplace_back(registrar);
}

// Can be null, so each caller tests the result before using it.
engine::AdsSdk* AdsManager::sdk() const { return engine::ads(engine::Engine::require()); }

void AdsManager::start() {
  if (isCopy_) return;
  // An id set on the component wins; the config file is read only when that field is empty. Either
  // way gameID is overwritten below, so a value set there has no effect.
  if (androidGameID.empty()) {
    androidGameID =
        engine::TestAdNetworkConfig::fromFile(engine::AssetDatabase::instance().resolve("config/ads.json"))
            .gameId;
  }
  gameID = androidGameID;
  // The queue is moved into a local before the loop, so registering cannot disturb the list being
  // walked. The clear() then leaves the shared queue certainly empty, which a moved-from vector
  // does not promise in general.
  auto queued = std::move(queuedRegistrars_.get());
  queuedRegistrars_.get().clear();
  for (auto& registrar : queued)
    if (registrar) registrar->registerButtons();
  engine::AdsSdk* s = sdk();
  // When the SDK is already initialised or not supported, no load is started from here, because
  // the first loads hang on OnInitializationComplete.
  if (s && !s->isInitialized() && s->isSupported()) InitializeAds();
}

void AdsManager::InitializeAds() {
  engine::AdsSdk* s = sdk();
  if (!s) return;
  // The lambdas copy this checked reference rather than the raw pointer, as the answer may come
  // after the manager has been destroyed.
  engine::Ref<AdsManager> self(this);
  s->initialize(gameID, testMode,
                {.complete =
                     [self] {
                       if (self) self->OnInitializationComplete();
                     },
                 .failed =
                     [self](engine::AdsInitializationError e, const std::string& message) {
                       if (self) self->OnInitializationFailed(e, message);
                     }});
}

// One set of callbacks serves both the interstitial and the rewarded unit; the handlers tell them
// apart by the unit id they receive.
engine::AdsLoadCallbacks AdsManager::loadCallbacks() {
  engine::Ref<AdsManager> self(this);
  return {.loaded =
              [self](const std::string& unit) {
                if (self) self->OnAdLoaded(unit);
              },
          .failed =
              [self](const std::string& unit, engine::AdsLoadError e, const std::string& message) {
                if (self) self->OnAdFailedToLoad(unit, e, message);
              }};
}

engine::AdsShowCallbacks AdsManager::showCallbacks() {
  engine::Ref<AdsManager> self(this);
  return {.failure =
              [self](const std::string& unit, engine::AdsShowError e, const std::string& message) {
                if (self) self->OnAdShowFailure(unit, e, message);
              },
          .start =
              [self](const std::string& unit) {
                if (self) self->OnAdShowStart(unit);
              },
          .click =
              [self](const std::string& unit) {
                if (self) self->OnAdShowClick(unit);
              },
          .complete =
              [self](const std::string& unit, engine::AdsShowCompletionState state) {
                if (self) self->OnAdShowComplete(unit, state);
              }};
}

// Loading begins only here, once the SDK has reported that it is ready. The banner is requested
// just this once, whereas the other two are requested again after each finished show.
void AdsManager::OnInitializationComplete() {
  engine::Log::info("Nimbus Ads Initialized Successfully!");
  LoadInterstitial();
  LoadRewarded();
  LoadBanner();
}

void AdsManager::OnInitializationFailed(engine::AdsInitializationError error, const std::string& message) {
  engine::Log::error("Nimbus Ads Initialization Failed: {} - {}", engine::adsName(error), message);
}

void AdsManager::LoadInterstitial() {
  if (engine::AdsSdk* s = sdk()) s->load(interstitialAdUnitID, loadCallbacks());
}

void AdsManager::LoadRewarded() {
  if (engine::AdsSdk* s = sdk()) s->load(rewardAdUnitID, loadCallbacks());
}

void AdsManager::LoadBanner() {
  engine::AdsSdk* s = sdk();
  if (!s) return;
  // The position is set before the load request, so it is in place by the time the banner is
  // shown.
  s->setBannerPosition(engine::BannerPosition::TopCenter);
  engine::Ref<AdsManager> self(this);
  s->loadBanner(
      bannerAdUnitID,
      {.loaded =
           [self] {
             if (!self) return;
             engine::Log::info("Banner Loaded");
             // The load callback only starts the delay routine; the banner itself appears when
             // that routine has finished waiting.
             self->startRoutine(self->ShowBannerWithDelay());
           },
       .error = [](const std::string& message) { engine::Log::error("Banner Load error: {}", message); }});
}

engine::Routine AdsManager::ShowBannerWithDelay() {
  engine::Log::info("Banner will show in {} seconds...", engine::text::number(bannerShowDelay));
  co_await engine::wait(bannerShowDelay);
  // The SDK is fetched again after the wait, since seconds have passed (3 by default) and an
  // earlier pointer might no longer hold.
  if (engine::AdsSdk* s = sdk()) {
    s->showBanner(bannerAdUnitID, {.click = [] { engine::Log::info("Banner Clicked"); },
                                   .hide = [] { engine::Log::info("Banner Hidden"); },
                                   .show = [] { engine::Log::info("Banner Shown"); }});
  }
}

void AdsManager::ShowInterstitial() {
  if (engine::AdsSdk* s = sdk()) s->show(interstitialAdUnitID, showCallbacks());
}

void AdsManager::ShowRewarded() {
  if (engine::AdsSdk* s = sdk()) s->show(rewardAdUnitID, showCallbacks());
}

// A unit id that matches neither field is only logged. The id fields are compared as they stand
// now, so changing one while a load is under way makes its answer go unrecognised.
void AdsManager::OnAdLoaded(const std::string& adUnit) {
  engine::Log::info("Ad Loaded: {}", adUnit);
  if (adUnit == interstitialAdUnitID) {
    interstitialLoaded = true;
    ActivateInterstitialButtons(true);
  }
  if (adUnit == rewardAdUnitID) {
    rewardedLoaded = true;
    ActivateRewardedButtons(true);
  }
}

// A failed load hides the buttons of that kind and clears the flag, so buttons registered
// afterwards start hidden too. No retry is made here; the next request comes from
// OnAdShowComplete.
void AdsManager::OnAdFailedToLoad(const std::string& adUnit, engine::AdsLoadError,
                                  const std::string& message) {
  engine::Log::error("Failed to load {}: {}", adUnit, message);
  if (adUnit == interstitialAdUnitID) {
    interstitialLoaded = false;
    ActivateInterstitialButtons(false);
  }
  if (adUnit == rewardAdUnitID) {
    rewardedLoaded = false;
    ActivateRewardedButtons(false);
  }
}

void AdsManager::OnAdShowFailure(const std::string& adUnit, engine::AdsShowError error,
                                 const std::string& message) {
  engine::Log::error("Failed To Show {}: {} - {}", adUnit, engine::adsName(error), message);
}

void AdsManager::OnAdShowStart(const std::string& adUnit) { engine::Log::info("Ad Started: {}", adUnit); }

void AdsManager::OnAdShowClick(const std::string& adUnit) { engine::Log::info("Ad Clicked: {}", adUnit); }

void AdsManager::OnAdShowComplete(const std::string& adUnit, engine::AdsShowCompletionState state) {
  engine::Log::info("Ad Completed: {} - {}", adUnit, engine::adsName(state));
  // Only the Completed state earns a reward. An ad that ended in another state still reaches the
  // reloads below.
  const bool completed = state == engine::AdsShowCompletionState::Completed;
  if (completed && adUnit == interstitialAdUnitID) {
    engine::Log::info("REWARD THE PLAYER!");
    GiveInterstitialReward();
  }
  if (completed && adUnit == rewardAdUnitID) {
    engine::Log::info("REWARD THE PLAYER!");
    GiveRewardedReward();
  }
  // Both kinds are requested whichever one was shown, so finishing a rewarded ad also asks for a
  // new interstitial.
  LoadRewarded();
  LoadInterstitial();
}

void AdsManager::GiveInterstitialReward() {
  engine::Log::info("Interstitial Reward Triggered");
  ad_rewards::revealMap();
}

// Uses the conditional gun refill, so a pistol at 12 goes to 36 while one at 20 gains nothing.
// Spray charges and grenades are judged separately, whatever gun is in hand.
void AdsManager::GiveRewardedReward() {
  ad_rewards::refillGunInHandIfAtRewardLevel();
  ad_rewards::refillSprayAndGrenades();
}

namespace {

// Registering the same button twice keeps one entry but still applies the visibility again. A
// button that arrives after its ad has loaded is therefore shown at once, and one that arrives
// earlier stays hidden until the load callback switches it on.
void registerButton(std::vector<engine::Ref<engine::Button>>& list, engine::Button* button, bool loaded,
                    const char* prefix, const char* flag) {
  if (!button) return;
  const bool present =
      std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == button; });
  if (!present) list.emplace_back(button);
  engine::Log::info("{}{}{}{}", prefix, button->gameObject().name(), flag, engine::text::boolean(loaded));
  button->gameObject().setActive(loaded);
}

void unregisterButton(std::vector<engine::Ref<engine::Button>>& list, engine::Button* button) {
  // Entries are matched by object identity, and a button that was never listed leaves the list
  // unchanged.
  std::erase_if(list, [&](const auto& r) { return r.get() == button; });
}

void activateButtons(std::vector<engine::Ref<engine::Button>>& list, bool state) {
  // Destroyed buttons stay listed and are skipped.
  for (auto& r : list)
    if (r) r->gameObject().setActive(state);
}

}  // namespace

void AdsManager::RegisterInterstitialButton(engine::Button* button) {
  registerButton(interstitialButtons, button, interstitialLoaded,
                 "[AdsManager] RegisterInterstitialButton: ", " - IsInterstitialLoaded=");
}

void AdsManager::RegisterRewardedButton(engine::Button* button) {
  registerButton(rewardedButtons, button, rewardedLoaded,
                 "[AdsManager] RegisterRewardedButton: ", " - IsRewardedLoaded=");
}

void AdsManager::UnregisterInterstitialButton(engine::Button* button) {
  unregisterButton(interstitialButtons, button);
}

void AdsManager::UnregisterRewardedButton(engine::Button* button) {
  unregisterButton(rewardedButtons, button);
}

void AdsManager::ActivateInterstitialButtons(bool state) {
  engine::Log::info("[AdsManager] ActivateInterstitialButtons -> {}", engine::text::boolean(state));
  activateButtons(interstitialButtons, state);
  // Storing the state here keeps the flag in step with the listed buttons even when this is called
  // directly rather than from a load callback.
  interstitialLoaded = state;
}

void AdsManager::ActivateRewardedButtons(bool state) {
  engine::Log::info("[AdsManager] ActivateRewardedButtons -> {}", engine::text::boolean(state));
  activateButtons(rewardedButtons, state);
  rewardedLoaded = state;
}

void AdsManager::reflect(engine::TypeBuilder<AdsManager>& t) {
  t.field("androidGameID", &AdsManager::androidGameID)
      .field("rewardAdUnitID", &AdsManager::rewardAdUnitID)
      .field("interstitialAdUnitID", &AdsManager::interstitialAdUnitID)
      .field("bannerAdUnitID", &AdsManager::bannerAdUnitID)
      .field("gameID", &AdsManager::gameID)
      .field("interstitialButtons", &AdsManager::interstitialButtons)
      .field("rewardedButtons", &AdsManager::rewardedButtons)
      .field("rewardedLoaded", &AdsManager::rewardedLoaded)
      .field("interstitialLoaded", &AdsManager::interstitialLoaded)
      .field("testMode", &AdsManager::testMode)
      .field("bannerShowDelay", &AdsManager::bannerShowDelay);
  t.op("ShowInterstitial", &AdsManager::ShowInterstitial).op("ShowRewarded", &AdsManager::ShowRewarded);
}
