#include "engine/core/object_pool.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Puts the copy's transforms back to the original's, child by child while the two trees still
// have the same shape (a script may have moved, turned or shrunk a part during the last life).
void resetTransforms(const GameObject& original, GameObject& copy) {
  const Transform& from = original.transform();
  Transform& to = copy.transform();
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
  to.setLocalScale(from.localScale());
  const int n = original.childObjectCount();
  if (n != copy.childObjectCount()) return;
  for (int i = 0; i < n; ++i) resetTransforms(*original.childObject(i), *copy.childObject(i));
}

}  // namespace

ObjectPool::ObjectPool(const GameObject& original)
    : original_(original.handle()), originalName_(original.name()) {}

ObjectPool::~ObjectPool() {
  // Copies outliving their pool (a pool made by hand, not one of the engine's) become ordinary
  // objects: destroying one then frees it.
  for (ObjectHandle h : made_)
    if (auto* go = static_cast<GameObject*>(Object::resolve(h)); go && go->pool_ == this) go->pool_ = nullptr;
}

GameObject* ObjectPool::original() const { return static_cast<GameObject*>(Object::resolve(original_)); }

size_t ObjectPool::idleCount() const {
  size_t n = 0;
  for (ObjectHandle h : idle_)
    if (Object::resolve(h)) ++n;
  return n;
}

GameObject* ObjectPool::makeCopy(const Vector3& position, const Quaternion& rotation) {
  const GameObject* from = original();
  if (!from) return nullptr;
  GameObject* copy = Engine::require().instantiate(*from, &position, &rotation);
  if (!copy) return nullptr;
  copy->setActive(true);  // handed out in play even when the original is kept switched off
  copy->pool_ = this;
  ++created_;
  // Forget copies that died with their scene, so the list does not grow over a long session.
  std::erase_if(made_, [](ObjectHandle h) { return Object::resolve(h) == nullptr; });
  made_.push_back(copy->handle());
  return copy;
}

void ObjectPool::prewarm(size_t count) {
  idle_.reserve(idle_.size() + count);
  for (size_t i = 0; i < count; ++i) {
    GameObject* copy = makeCopy(Vector3{}, Quaternion::identity());
    if (!copy) {
      Log::warning("The pool of '{}' cannot make copies: its original is gone", originalName_);
      return;
    }
    takeBack(*copy);
  }
}

GameObject* ObjectPool::spawn(const Vector3& position, const Quaternion& rotation) {
  const GameObject* from = original();
  if (!from) {
    Log::warning("The pool of '{}' cannot hand out a copy: its original is gone", originalName_);
    return nullptr;
  }
  while (!idle_.empty()) {
    auto* copy = static_cast<GameObject*>(Object::resolve(idle_.back()));
    idle_.pop_back();
    if (!copy || copy->removing_) continue;  // its scene was unloaded
    resetTransforms(*from, *copy);
    Transform& t = copy->transform();
    t.setPosition(position);
    t.setRotation(rotation);
    copy->setActive(true);
    ++spawned_;
    return copy;
  }
  if (created_ > 0 && !grewNoted_) {
    grewNoted_ = true;
    Log::info("The pool of '{}' ran dry with {} copies made; it grows (give it more at level start)",
              originalName_, created_);
  }
  GameObject* copy = makeCopy(position, rotation);
  if (copy) ++spawned_;
  return copy;
}

void ObjectPool::takeBack(GameObject& copy) {
  Engine::require().parkPooled(copy);
  // Room was reserved for every copy made, so this does not allocate in a steady frame.
  if (idle_.capacity() < made_.size()) idle_.reserve(made_.size());
  idle_.push_back(copy.handle());
}

ObjectPool& ObjectPools::of(const GameObject& original) {
  for (auto& p : pools_)
    if (p->original_ == original.handle()) return *p;
  pools_.push_back(std::make_unique<ObjectPool>(original));
  return *pools_.back();
}

GameObject* spawnPooled(const GameObject& original, const Vector3& position, const Quaternion& rotation) {
  return Engine::require().context().get<ObjectPools>().of(original).spawn(position, rotation);
}

void prewarmPool(const GameObject& original, size_t count) {
  Engine::require().context().get<ObjectPools>().of(original).prewarm(count);
}

}  // namespace engine
