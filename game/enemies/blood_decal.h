// The blood decal both enemy families lay under a dead body: a copy of the enemy's decal
// template at a ray hit on the ground, lifted 1 cm off the surface, lying flat on it with a
// random spin, parented to what was hit (so it rides a moving platform) and removed after its
// lifetime. Called by EnemiesHealth and EnemyDamage 0.2 s after a death. Main thread only.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
struct RaycastHit;
}  // namespace engine

inline constexpr float kBloodDecalLift = 0.01f;  // metres off the surface, so it never flickers

// The decal's rotation on a surface with unit normal `normal`: first (90°, yaw, 0°), which lays
// the decal's face down and spins it about the vertical, then world up turned onto the normal.
engine::Quaternion bloodDecalRotation(const engine::Vector3& normal, float yawDegrees);

// Creates the copy and schedules its removal; returns it, or nullptr (with a warning) when
// there is no template.
engine::GameObject* spawnBloodDecal(const engine::Ref<engine::GameObject>& decalTemplate,
                                    const engine::RaycastHit& hit, float destroyTime);
