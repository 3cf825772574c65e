/*
 * Hides ad buttons at wake-up and hands them to the ad manager, which decides from then on when
 * they show. A registrar reaches the manager directly, through its queue or by a routine that
 * waits for it, and all three paths end in registerButtons(). Button clicks pass through
 * ButtonScript, which does nothing without a manager.
 */
#include "game/ads/consent_and_buttons.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"

const std::vector<std::string>* engine::EnumNames<ButtonType>::names() {
  // Static storage keeps the returned pointer valid for the rest of the program.
  static const std::vector<std::string> n{"Interstitial", "Rewarded"};
  return &n;
}

void UI_Manager::reflect(engine::TypeBuilder<UI_Manager>& t) {
  t.field("consentPopup", &UI_Manager::consentPopup);
  t.op("Accept_Consent", &UI_Manager::Accept_Consent)
      .op("Decline_Consent", &UI_Manager::Decline_Consent)
      .op("Reset_Consent", &UI_Manager::Reset_Consent);
}

void InfoButtonRegistrar::awake() {
  // An explicit list is used as it is; the object's own Button is only the fallback for an empty
  // one.
  if (targetButtons.empty()) {
    if (auto* own = gameObject().getComponent<engine::Button>()) targetButtons.emplace_back(own);
  }
  for (auto& b : targetButtons)
    if (b) b->gameObject().setActive(false);
  // A registrar that sits on its own button has just hidden itself, and a hidden object runs no
  // routine: it waits in the ad manager's queue instead, and the manager registers it when it
  // starts. Either way the buttons are registered once a manager exists.
  if (!gameObject().activeInHierarchy()) {
    if (AdsManager::Instance)
      registerButtons();
    else
      AdsManager::queueRegistrar(this);
  }
}

void InfoButtonRegistrar::start() { startRoutine(RegisterWhenManagerExists()); }

engine::Routine InfoButtonRegistrar::RegisterWhenManagerExists() {
  while (!AdsManager::Instance) co_await engine::nextFrame();
  registerButtons();
}

void InfoButtonRegistrar::registerButtons() {
  // The flag lets the paths overlap without registering twice. It is set only once a manager
  // exists, so an early call changes nothing and a later one can still succeed.
  if (registered_ || !AdsManager::Instance) return;
  registered_ = true;
  for (auto& b : targetButtons) {
    if (!b) continue;
    if (buttonType == ButtonType::Rewarded)
      AdsManager::Instance->RegisterRewardedButton(b.get());
    else
      AdsManager::Instance->RegisterInterstitialButton(b.get());
  }
}

// Takes the buttons out of the list chosen by buttonType, so that field must not change after
// registration.
void InfoButtonRegistrar::onDestroy() {
  if (!AdsManager::Instance) return;
  for (auto& b : targetButtons) {
    if (!b) continue;
    if (buttonType == ButtonType::Rewarded)
      AdsManager::Instance->UnregisterRewardedButton(b.get());
    else
      AdsManager::Instance->UnregisterInterstitialButton(b.get());
  }
}

void InfoButtonRegistrar::reflect(engine::TypeBuilder<InfoButtonRegistrar>& t) {
  t.field("buttonType", &InfoButtonRegistrar::buttonType)
      .field("targetButtons", &InfoButtonRegistrar::targetButtons);
}

void ButtonScript::Rewarded() {
  if (AdsManager::Instance) AdsManager::Instance->ShowRewarded();
}

void ButtonScript::Interstitial() {
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}

void ButtonScript::reflect(engine::TypeBuilder<ButtonScript>& t) {
  t.op("Rewarded", &ButtonScript::Rewarded).op("Interstitial", &ButtonScript::Interstitial);
}
