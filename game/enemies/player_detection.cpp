/*
 * Keeps a numbered list of handlers and turns a collider entering the trigger into one call per
 * stored handler, followed by a log line.
 */
#include "game/enemies/player_detection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

PlayerDetection::HandlerId PlayerDetection::subscribeOnPlayer(Handler handler) {
  // Ids only count up, so the id of a removed handler is not handed to a later subscriber.
  const HandlerId id = nextId_++;
  onPlayer_.emplace_back(id, std::move(handler));
  return id;
}

void PlayerDetection::unsubscribeOnPlayer(HandlerId id) {
  std::erase_if(onPlayer_, [id](const auto& entry) { return entry.first == id; });
}

void PlayerDetection::raiseOnPlayer(engine::Transform& target) {
  // Copied first: a handler may subscribe or unsubscribe while being told.
  const auto handlers = onPlayer_;
  // The loop runs over the copy, so a handler removed during this pass is still called, and one
  // added during it waits for the next announcement.
  for (const auto& [id, handler] : handlers)
    if (handler) handler(target);
}

void PlayerDetection::onTriggerEnter(engine::Collider&) {
  engine::GameObject* target = player.get();
  if (!target) return;
  raiseOnPlayer(target->transform());
  engine::Log::info("Player Detected");
}

void PlayerDetection::reflect(engine::TypeBuilder<PlayerDetection>& t) {
  t.field("player", &PlayerDetection::player);
}
