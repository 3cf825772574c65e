/*
 * Turns the player's entry into either a level change or a reminder, depending on the rescue count
 * held by PlayerManager. start() stores the time from which the summary's duration is later
 * measured.
 */
#include "game/mission/level_trigger.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/flow/level_loader.h"
#include "game/mission/hostage_detect.h"
#include "game/mission/mission_summary.h"
#include "game/player/player_manager.h"
#include "game/shop/in_game_buy.h"

void levelTrigger::start() { levelStartTime_ = engine::Time::time(); }

void levelTrigger::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  int rescued = PlayerManager::Instance->Hostages;
  if (rescued >= HostageDetect::kRequiredHostages) {
    MissionSummary summary;
    // Without a shop in the scene, kills and points stay at their default 0 and the exit still
    // works.
    if (InGameBUY* shop = engine::findObjectOfType<InGameBUY>()) {
      summary.kills = shop->killed_Count;
      summary.points = shop->killPoints;
    }
    summary.seconds = engine::Time::time() - levelStartTime_;
    summary.hostages = rescued;
    summary.recorded = true;
    // Stored before the load is requested, so the totals are in place when the next scene reads
    // them.
    lastMissionSummary = summary;
    LevelLoader::Instance->LoadLevel(index);
  } else {
    HostageDetect::Instance->Required_Hostages();
  }
}

void levelTrigger::reflect(engine::TypeBuilder<levelTrigger>& t) { t.field("index", &levelTrigger::index); }
