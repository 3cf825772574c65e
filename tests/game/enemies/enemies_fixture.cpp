/*
 * Builds the worlds the enemy tests run in and writes the scene text they load. The JSON helpers
 * only return strings; no object exists until load wraps them in a scene and hands it to the
 * world. Callers join the pieces with commas, so none of them ends in one. Constructing the world
 * registers the component types first, because scenes name components by type.
 */
#include "enemies_fixture.h"

#include "game/enemies/enemy_types.h"
#include "game/game_types.h"
#include "game/player/player_health_types.h"
#include "game/shop/shop_types.h"

#include <fmt/format.h>

namespace enemies_test {

namespace {

void registerEverything() {
  registerGameTypes();
  registerEnemyTypes();
  registerShopTypes();
  registerPlayerHealthTypes();
}

}  // namespace

EnemiesWorld::EnemiesWorld() { engine::testing::World::registerTypes(&registerEverything); }

bool EnemiesWorld::load(const std::string& objects) {
  return world_.loadSceneJson(R"({ "objects": [ )" + objects + " ] }");
}

// Searches inactive objects too, but an object already marked for destruction counts as gone.
bool EnemiesWorld::exists(std::string_view name) const {
  for (engine::GameObject* go : world_.engine().liveObjects(true))
    if (go->name() == name && !go->isDestroying()) return true;
  return false;
}

// Returns two top-level objects, since the player's health bar reference points into the HUD; a
// scene using it should not reuse the ids "player" and "hud".
std::string playerJson(float x, float y, float z) {
  return fmt::format(R"({{ "id": "player", "name": "Player", "tag": "Player", "layer": "Player",
      "transform": {{ "position": [{}, {}, {}] }},
      "components": [ {{ "type": "CharacterController", "radius": 0.4, "height": 1.8 }},
        {{ "type": "AudioSource", "playOnAwake": false }},
        {{ "type": "PlayerManager", "reGenerate": 0, "healthBar": {{ "ref": "hud/HealthBar" }} }} ] }},
    {{ "id": "hud", "name": "HUD", "components": [ {{ "type": "Canvas" }} ], "children": [
      {{ "name": "HealthBar", "components": [ {{ "type": "RectTransform" }}, {{ "type": "Slider", "maxValue": 1 }},
                                          {{ "type": "HealthBar", "slider": {{ "ref": "hud/HealthBar" }} }} ] }},
      {{ "name": "Hurt", "components": [ {{ "type": "RectTransform" }}, {{ "type": "Image", "enabled": false }} ] }} ] }})",
                     x, y, z);
}

std::string playerWithHitBodyJson(float x, float y, float z) {
  std::string json = playerJson(x, y, z);
  // The first "components" in the text is the player's own, as the HUD follows it, so the child
  // lands in the player. That key must stay in playerJson: without it find returns npos and insert
  // throws.
  json.insert(json.find(R"("components")"),
              R"("children": [ { "name": "Enemy Detector", "tag": "METAL", "layer": "Player",
        "transform": { "position": [0, 0.1, 0] },
        "components": [ { "type": "CapsuleCollider", "radius": 0.52, "height": 1.95 },
                        { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ] } ],
      )");
  return json;
}

std::string floorJson(const std::string& name, float top, const std::string& layer) {
  // The box is 1 m thick, so its centre sits half a metre under the top: top 0 gives y = -0.5.
  return fmt::format(R"({{ "name": "{}", "layer": "{}", "transform": {{ "position": [0, {}, 0] }},
      "components": [ {{ "type": "BoxCollider", "size": [40, 1, 40] }} ] }})",
                     name, layer, top - 0.5f);
}

}  // namespace enemies_test
