/*
 * Assembles scene JSON from text pieces that the caller joins: the base objects, then the arsenal
 * object, and scene() wraps the result into a document. The base list ends in a comma and the
 * arsenal object doesn't, so the base list can't come last. The pieces are tied together by ids,
 * and the arsenal's references resolve only if the base objects are in the same scene.
 */
#include "arsenal_fixture.h"

#include "engine/testing/world.h"
#include "game/player/player_health_types.h"
#include "game/shop/shop_types.h"
#include "game/weapons/arsenal_types.h"

#include <fmt/format.h>

namespace arsenal_test {

namespace {
void registerAll() {
  registerArsenalTypes();
  registerShopTypes();
  registerPlayerHealthTypes();
}
}  // namespace

void registerArsenalTestTypes() { engine::testing::World::registerTypes(&registerAll); }

std::string arsenalBaseObjects(bool boxFloor) {
  // The slab is 1 thick and centred at y = -0.5, which puts its top at -0.5 + 0.5 = 0.
  const std::string floor = R"(
      { "id": "floor", "name": "Floor", "tag": "Ground", "transform": { "position": [0, -0.5, 0] },
        "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },)";
  // The recoil is set up to be predictable: with recoilY and recoilZ at 0 a kick has no random
  // part, and with returnSpeed at 0 its target doesn't decay, so two kicks add exactly 2 to the
  // target's x.
  return (boxFloor ? floor : std::string()) + R"(
      { "id": "audio", "name": "Audio", "components": [ { "type": "AudioSource" }, { "type": "AudioManager" } ] },
      { "id": "cam", "name": "Camera", "tag": "MainCamera", "transform": { "position": [0, 1.6, 0] },
        "components": [ { "type": "Camera" } ],
        "children": [ { "id": "hand", "name": "Hand", "transform": { "position": [0.2, -0.2, 0] } } ] },
      { "id": "recoil", "name": "Recoil", "components": [ { "type": "CameraRecoil", "recoilX": 1, "recoilY": 0,
          "recoilZ": 0, "snappiness": 0, "returnSpeed": 0 } ] },
      { "id": "grenadePanel", "name": "GrenadePanel", "active": false },
      { "id": "sprayPanel", "name": "SprayPanel", "active": false },
      { "id": "grenadeCount", "name": "GrenadeCount", "components": [ { "type": "Text" } ] },
      { "id": "grenadeOffer", "name": "GrenadeOffer", "components": [ { "type": "Text" } ] },
      { "id": "sprayCount", "name": "SprayCount", "components": [ { "type": "Text" } ] },
      { "id": "sprayOffer", "name": "SprayOffer", "components": [ { "type": "Text" } ] },)";
}

std::string arsenalObject(const std::string& throwFields, const std::string& sprayFields) {
  // This text goes through fmt, so literal braces are doubled and the two single pairs take the
  // extra fields. Their leading comma is added only when there are fields, because JSON allows no
  // trailing comma.
  return fmt::format(R"(
      {{ "id": "arsenal", "name": "Arsenal",
        "components": [
          {{ "type": "AudioSource", "playOnAwake": false }},
          {{ "type": "Grenade_Throw", "grenadePrefab": "prefabs/weapons/grenade.json", "throwPosition": {{ "ref": "hand" }},
            "trajectoryLine": {{ "ref": "arsenal/Line" }}, "GrenadeEarnPanel": {{ "ref": "grenadePanel" }},
            "GrenadeInfo_text": {{ "ref": "grenadeCount" }}, "GetGrenade_text": {{ "ref": "grenadeOffer" }}{} }},
          {{ "type": "SprayDecalScript", "fpsCam": {{ "ref": "cam" }}, "recoilScript": {{ "ref": "recoil" }},
            "sprayObject": "prefabs/effects/paint_mark.json", "sprayedClip": "audio/spray_hiss.wav", "SprayCount_text": [ {{ "ref": "sprayCount" }}, null ],
            "GetSpray_text": {{ "ref": "sprayOffer" }}, "SprayEarnButtonPanel": {{ "ref": "sprayPanel" }}{} }} ],
        "children": [ {{ "name": "Line", "components": [ {{ "type": "LineRenderer", "enabled": false }} ] }} ] }})",
                     throwFields.empty() ? "" : ", " + throwFields,
                     sprayFields.empty() ? "" : ", " + sprayFields);
}

std::string scene(const std::string& objects) {
  return R"({ "name": "ArsenalFixture", "objects": [)" + objects + "\n    ] }";
}

}  // namespace arsenal_test
