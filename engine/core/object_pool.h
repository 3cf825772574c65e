// ObjectPool: copies of one original (usually a prefab) made ahead and handed out again, so that
// things a fight makes many times a second (an enemy's shot, the burst where it lands) cost no
// allocation once the pool is warm. Game code that would `instantiate` such a thing calls
// `spawnPooled` instead, and removes it with the ordinary `destroy` (with or without a delay,
// from a script or a particle system's stop action): the engine then switches the copy off and
// gives it back to its pool instead of freeing it.
//
// A copy's next life begins as a new copy's would: its transform is set back to the original's
// (then moved to the spawn point), every component's resetForReuse() runs when it goes back,
// onEnable() runs when it is handed out, and its behaviours start() again before their first
// update. Its routines and scheduled calls end when it goes back, and a destruction still due
// from its last life is dropped. Copies live in the scene that was active when they were made
// and die with it; the pool then makes new ones. A pool that runs dry makes another copy (and
// says so once) rather than refuse. Main thread only.
#pragma once

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class ObjectPool {
 public:
  explicit ObjectPool(const GameObject& original);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // An active copy of the original at `position` and `rotation`; nullptr once the original is
  // gone. It is an idle copy when there is one, otherwise a new one.
  GameObject* spawn(const Vector3& position, const Quaternion& rotation);
  // Makes `count` more idle copies now (at level start, so a fight does not make them).
  void prewarm(size_t count);

  // Idle copies that can be handed out (copies whose scene has gone are not counted).
  size_t idleCount() const;
  // Copies this pool has made, in all.
  size_t createdCount() const { return created_; }
  // Copies handed out by spawn(), in all.
  size_t spawnCount() const { return spawned_; }
  bool ranDry() const { return grewNoted_; }
  // The original, or nullptr once it is gone.
  GameObject* original() const;

 private:
  friend class Engine;
  friend class ObjectPools;
  // Called by the engine when a copy of this pool is destroyed: it is parked, not freed.
  void takeBack(GameObject& copy);
  GameObject* makeCopy(const Vector3& position, const Quaternion& rotation);

  ObjectHandle original_;
  std::string originalName_;
  std::vector<ObjectHandle> idle_;  // parked copies, the most recent last
  std::vector<ObjectHandle> made_;  // every copy made, so the pool can let go of them
  size_t created_ = 0;
  size_t spawned_ = 0;
  bool grewNoted_ = false;
};

// The current engine's pools, one per original (a context slot; see engine_context.h).
class ObjectPools {
 public:
  ObjectPool& of(const GameObject& original);
  size_t size() const { return pools_.size(); }

 private:
  std::vector<std::unique_ptr<ObjectPool>> pools_;
};

// Shorthands for game code on the current engine's pools.
GameObject* spawnPooled(const GameObject& original, const Vector3& position, const Quaternion& rotation);
void prewarmPool(const GameObject& original, size_t count);

}  // namespace engine
