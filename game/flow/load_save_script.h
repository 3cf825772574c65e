// Load_SaveScript: saves the player's position inside a level and puts the player back there
// at the next start of a scene that carries one. PlayerPosition_Save stores the position;
// PlayerPosition_Load asks for it to be applied; the start-up step applies it once (only when a
// position was ever saved and a load was asked for) and clears the request. All three coordinates
// are kept, so the player lands where the save was made rather than at the level's edge or in a
// wall; a store written before the third coordinate was kept leaves the player's current z.
// Both operations save the store at once. Bound to buttons; main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
}

class Load_SaveScript : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Player;

  void start() override;

  void PlayerPosition_Save();
  void PlayerPosition_Load();

  static constexpr const char* kTypeName = "Load_SaveScript";
  static void reflect(engine::TypeBuilder<Load_SaveScript>& t);
};
