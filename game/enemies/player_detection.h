// PlayerDetection: a trigger volume on an enemy that announces the player. Whenever any collider
// enters it (the entering collider is not examined: another enemy wakes it too) it raises
// OnPlayer with the designer-set player's transform and logs "Player Detected". With no player
// set, entries are ignored and nothing is logged. EnemyMovement and EnemyShooting on the same
// object subscribe at their creation. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <functional>
#include <vector>

class PlayerDetection : public engine::Behaviour {
 public:
  using Handler = std::function<void(engine::Transform&)>;
  using HandlerId = int;

  engine::Ref<engine::GameObject> player;

  // Adds a handler of the announcement; the id removes it again.
  HandlerId subscribeOnPlayer(Handler handler);
  void unsubscribeOnPlayer(HandlerId id);
  // Tells every handler (in subscription order) about `target`.
  void raiseOnPlayer(engine::Transform& target);

  void onTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kTypeName = "PlayerDetection";
  static void reflect(engine::TypeBuilder<PlayerDetection>& t);

 private:
  std::vector<std::pair<HandlerId, Handler>> onPlayer_;
  HandlerId nextId_ = 1;
};
