/*
 * Passes the player's position through the preference store in two steps: a save writes the
 * coordinates and a saved flag, while a load request only raises a second flag. The next start()
 * acts on that request, and only when both flags are 1, so a request made before a save moves
 * nobody.
 */
#include "game/flow/load_save_script.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/storage/prefs.h"
#include "game/flow/saved_keys.h"

using engine::Prefs;

void Load_SaveScript::start() {
  if (Prefs::getInt(kPositionSavedKey) != 1 || Prefs::getInt(kPositionToLoadKey) != 1) return;
  engine::Transform& t = Player->transform();
  // Read before the move, because the z lookup below falls back on it.
  const engine::Vector3 current = t.position();
  t.setPosition({Prefs::getFloat(kPositionXKey), Prefs::getFloat(kPositionYKey),
                 Prefs::getFloat(kPositionZKey, current.z)});
  // Clearing the request makes the load one-shot; the saved flag stays 1, so the same position can
  // be asked for again.
  Prefs::setInt(kPositionToLoadKey, 0);
  Prefs::save();
}

void Load_SaveScript::PlayerPosition_Save() {
  const engine::Vector3 p = Player->transform().position();
  Prefs::setFloat(kPositionXKey, p.x);
  Prefs::setFloat(kPositionYKey, p.y);
  Prefs::setFloat(kPositionZKey, p.z);
  Prefs::setInt(kPositionSavedKey, 1);
  Prefs::save();
}

void Load_SaveScript::PlayerPosition_Load() {
  Prefs::setInt(kPositionToLoadKey, 1);
  Prefs::save();
}

void Load_SaveScript::reflect(engine::TypeBuilder<Load_SaveScript>& t) {
  t.field("Player", &Load_SaveScript::Player);
  t.op("PlayerPosition_Save", &Load_SaveScript::PlayerPosition_Save)
      .op("PlayerPosition_Load", &Load_SaveScript::PlayerPosition_Load);
}
