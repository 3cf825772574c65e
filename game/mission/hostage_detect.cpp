/*
 * Handles a hostage's rescue and the HUD messages around it. The trigger callback updates the
 * tally first, then wakes the follower, removes the waiting state and ends by choosing a message
 * from the new tally. All messages pass through showMessage, the count ones by way of showCount,
 * and share one panel without knowing of each other. Other code reaches the messages through the
 * plain starter methods, which launch the routines and return at once.
 */
#include "game/mission/hostage_detect.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/i18n/localization.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/mission/hostage_ai_detection.h"
#include "game/mission/hostage_radar.h"
#include "game/mission/hostage_ropes.h"
#include "game/mission/path_finding.h"
#include "game/player/player_manager.h"
#include "game/shop/in_game_buy.h"

void HostageDetect::start() {
  // Overwritten by each hostage that starts, so code using Instance must not expect a particular
  // one.
  Instance = this;
  sphereCollider = getComponent<engine::SphereCollider>();
  hostageDetect = this;
  spriteRenderer = getComponentInChildren<engine::SpriteRenderer>();
  // Every hostage shows the prompt, so it also comes back when a spawner brings new ones.
  startRoutine(Hostage_RESCUE());
}

void HostageDetect::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  // Comes before everything else because the branch at the end and the count messages read the
  // tally this call raises.
  PlayerManager::Instance->Hostage();
  StandingAnime->setTrigger("ReadyToStand");
  aICharacterControl->setEnabled(true);
  if (auto* ropes = getComponent<HostageRopes>()) ropes->Untie();  // the hands come free as it stands
  // Only the alpha changes; the icon keeps its own tint.
  Hostage_Detect_img->color.a = 1.0f;
  gameBuy->KillPoints();

  // Rescued once and for good: nothing can touch it again.
  if (sphereCollider) sphereCollider->setEnabled(false);
  hostageDetect->setEnabled(false);
  if (spriteRenderer) spriteRenderer->setEnabled(false);

  // The radar finds the entry by comparing transform pointers, so its list must hold this same
  // transform.
  if (HostageRadar* radar = engine::findObjectOfType<HostageRadar>())
    radar->RemoveMarkerForHostage(&transform());

  // With four required, a tally of 3 shows the start message with 1 left; a tally of 4 shows the
  // escape message and enables the route. A fifth rescue takes the second branch again.
  if (PlayerManager::Instance->Hostages < kRequiredHostages) {
    startRoutine(Hostage_RESCUE());
  } else {
    startRoutine(Hostage_Escape());
    routeManager->EnableRoute();
  }
}

// The text is taken by value so the routine owns it; a reference could dangle once the caller has
// returned.
engine::Routine HostageDetect::showMessage(std::string text, float seconds) {
  hostageText->setText(std::move(text));
  hostagePanel->setActive(true);
  // Each routine waits on its own clock. If a 10 s message starts at 0 and a 6 s one at 8, the
  // first hides the panel at 10, after the second has shown for 2 s.
  co_await engine::wait(seconds);
  // Hides whatever shows now: an overlapping later message is cut short on purpose.
  hostagePanel->setActive(false);
}

// The key is only a view; the callers here pass string literals, which outlive the routine.
engine::Routine HostageDetect::showCount(std::string_view key, int count, float seconds) {
  Hostage_COUNT = count;
  co_await showMessage(engine::Localization::replaceCount(engine::Localization::text(key), Hostage_COUNT),
                       seconds);
}

engine::Routine HostageDetect::Hostage_RESCUE() {
  // Counts down as rescues go on: 4 with nobody rescued, 3 after the first.
  co_await showCount("hostage.start", kRequiredHostages - PlayerManager::Instance->Hostages, 10.0f);
}

engine::Routine HostageDetect::Hostage_Escape() {
  co_await showCount("hostage.escape", PlayerManager::Instance->Hostages, 15.0f);
}

engine::Routine HostageDetect::Ammo_Rewarded() {
  co_await showMessage(engine::Localization::text("hostage.ammo"), 6.0f);
}

engine::Routine HostageDetect::Healing_Rewarded() {
  co_await showMessage(engine::Localization::text("hostage.healing"), 6.0f);
}

engine::Routine HostageDetect::Amount_Warning() {
  co_await showMessage(engine::Localization::text("hostage.lowamount"), 10.0f);
}

engine::Routine HostageDetect::Mapping() {
  co_await showMessage(engine::Localization::text("hostage.mapping"), 10.0f);
}

engine::Routine HostageDetect::Not_ENOUGH_Hostages() {
  int rescued = PlayerManager::Instance->Hostages;
  // One rescued hostage shares the key for none: tallies 0 and 1 use "hostage.ZeroHostage", 2 and
  // up use "hostage.hostages". The tally is read once, so key and number agree.
  co_await showCount(rescued <= 1 ? "hostage.ZeroHostage" : "hostage.hostages", rescued, 4.0f);
}

void HostageDetect::Ammo_R() { startRoutine(Ammo_Rewarded()); }
void HostageDetect::Healing_R() { startRoutine(Healing_Rewarded()); }
void HostageDetect::Amount() { startRoutine(Amount_Warning()); }
void HostageDetect::Mapping_R() { startRoutine(Mapping()); }
void HostageDetect::Required_Hostages() { startRoutine(Not_ENOUGH_Hostages()); }

void HostageDetect::reflect(engine::TypeBuilder<HostageDetect>& t) {
  t.field("aICharacterControl", &HostageDetect::aICharacterControl)
      .field("gameBuy", &HostageDetect::gameBuy)
      .field("routeManager", &HostageDetect::routeManager)
      .field("StandingAnime", &HostageDetect::StandingAnime)
      .field("Hostage_Detect_img", &HostageDetect::Hostage_Detect_img)
      .field("hostageText", &HostageDetect::hostageText)
      .field("hostagePanel", &HostageDetect::hostagePanel)
      .field("Hostage_COUNT", &HostageDetect::Hostage_COUNT)
      .field("sphereCollider", &HostageDetect::sphereCollider)
      .field("hostageDetect", &HostageDetect::hostageDetect)
      .field("spriteRenderer", &HostageDetect::spriteRenderer);
  // The operation names are strings, so renaming a method here also means checking whatever binds
  // to it by name.
  t.op("Ammo_R", &HostageDetect::Ammo_R)
      .op("Healing_R", &HostageDetect::Healing_R)
      .op("Amount", &HostageDetect::Amount)
      .op("Mapping_R", &HostageDetect::Mapping_R)
      .op("Required_Hostages", &HostageDetect::Required_Hostages);
}
