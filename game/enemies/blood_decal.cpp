/*
 * Places a blood decal from a ray hit: the hit's point and normal give its position and rotation,
 * and the copy is then attached to the surface and given a limited life.
 */
#include "game/enemies/blood_decal.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/raycast_hit.h"

engine::Quaternion bloodDecalRotation(const engine::Vector3& normal, float yawDegrees) {
  // The right-hand rotation applies first. On level ground the normal equals up, so the left one
  // changes nothing.
  return engine::Quaternion::fromToRotation(engine::Vector3::up(), normal) *
         engine::Quaternion::euler(90.0f, yawDegrees, 0.0f);
}

engine::GameObject* spawnBloodDecal(const engine::Ref<engine::GameObject>& decalTemplate,
                                    const engine::RaycastHit& hit, float destroyTime) {
  engine::GameObject* tmpl = decalTemplate.get();
  if (!tmpl) {
    engine::Log::warning("No blood decal template (DecalObject) is set; the body leaves no blood");
    return nullptr;
  }
  // On level ground at height 2 the decal lies at 2.01.
  const engine::Vector3 position = hit.point + hit.normal * kBloodDecalLift;
  const engine::Quaternion rotation = bloodDecalRotation(hit.normal, engine::Random::range(0.0f, 360.0f));
  engine::GameObject* decal = engine::instantiate(*tmpl, position, rotation);
  if (!decal) return nullptr;
  // The pose was worked out in world space, so the parenting is asked to keep it.
  if (engine::Transform* ground = hit.transform()) decal->transform().setParent(ground, true);
  engine::destroy(decal, destroyTime);
  return decal;
}
