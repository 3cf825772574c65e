// Engine: creating objects, awakening and enabling their components, destroying objects and
// components, unloading scenes, and the objects kept across loads.
#include "engine/core/engine.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/object_pool.h"

#include <algorithm>

namespace engine {
namespace {
// Visits a parent before its children. The child count is read once, after f has run on the
// object, so f must not add or remove siblings of the object it is given.
template <class F>
void forSubtree(GameObject& go, F&& f) {
  f(go);
  for (int i = 0, n = go.childObjectCount(); i < n; ++i) forSubtree(*go.childObject(i), f);
}
}  // namespace

// Components of an object under construction wait for finishConstruction, which awakens them when
// the whole hierarchy is ready.
void Engine::componentAdded(Component& c) {
  if (c.gameObject_->constructing_) return;
  refreshComponent(c);
}

// Brings one component in line with its object's active state and its own enabled flag: awake
// once, then onEnable or onDisable on a change, with start queued for runStarts. Calling it again
// with nothing changed does nothing more.
void Engine::refreshComponent(Component& c) {
  if (c.destroyed_) return;
  GameObject& go = *c.gameObject_;
  auto* b = dynamic_cast<Behaviour*>(&c);
  // Routines end when the object becomes inactive; disabling only the component leaves them
  // running.
  if (!go.activeInHierarchy_ && b) stopAllRoutines(*b);
  if (go.activeInHierarchy_ && !c.awoken_) {
    // Set before the call, so a refresh triggered from inside awake does not awaken the component
    // a second time.
    c.awoken_ = true;
    guarded(&c, "awake", [&c] { c.awake(); });
    if (c.destroyed_) return;
  }
  // Worked out after awake, which may itself have changed the enabled flag or the object's active
  // state.
  bool now = go.activeInHierarchy_ && c.enabled_;
  if (now == c.activeAndEnabled_) return;
  c.activeAndEnabled_ = now;
  if (now) {
    // A behaviour that started earlier rejoins the call lists here; one enabled for the first time
    // joins them in runStarts.
    if (b && b->started_) addToCallLists(*b);
    guarded(&c, "onEnable", [&c] { c.onEnable(); });
    // onEnable may have disabled the behaviour again, so the flag is tested anew. startQueued_
    // keeps one behaviour from being queued twice when it is switched off and on before its start.
    if (b && !b->started_ && !b->startQueued_ && b->activeAndEnabled_) {
      b->startQueued_ = true;
      startQueue_.push_back(b->handle());
    }
  } else {
    if (b) removeFromCallLists(*b);
    guarded(&c, "onDisable", [&c] { c.onDisable(); });
  }
}

GameObject* Engine::createGameObject(std::string name, Scene* scene) {
  GameObject* go = createUnderConstruction(std::move(name), scene, false);
  go->constructing_ = false;
  Transform* p = go->transform().parent();
  go->updateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
  return go;
}

// Makes an object that is already stored, listed as a root and given its Transform, but with
// constructing_ set so that no component wakes. The caller must clear that flag and update the
// active state, as createGameObject and finishConstruction do.
GameObject* Engine::createUnderConstruction(std::string name, Scene* scene, bool asTemplate) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name_ = std::move(name);
  go->constructing_ = true;
  go->template_ = asTemplate;
  go->scene_ = asTemplate ? templates_.get() : (scene ? scene : active_.get());
  auto t = std::make_unique<Transform>();
  t->gameObject_ = go;
  go->transform_ = t.get();
  go->components_.push_back(std::move(t));
  go->scene_->roots_.push_back(go);
  // Must equal the object's position in objects_: freeGameObject uses it to find the slot without
  // a search, and compactLists renews it.
  go->storeIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  ++liveObjectCount_;
  return go;
}

// The flag is cleared in the whole tree before anything is awakened, so a component that one
// object's awake adds to another object of the tree is not held back.
void Engine::finishConstruction(GameObject& root) {
  forSubtree(root, [](GameObject& g) { g.constructing_ = false; });
  Transform* p = root.transform().parent();
  root.updateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

// Only queues the removal; runDestructions carries it out. Without a delay the subtree is marked
// as pending at once, while a timed removal leaves it unmarked until it happens.
void Engine::destroy(Object* object, float delay) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::error("A Transform cannot be destroyed on its own; destroy its game object instead");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object); go && delay <= 0.0f) markDestroying(*go);
  // Stored as a handle, since the object may be gone by then. At time 5 a delay of 2 is due at 7,
  // and a delay of -1 at 5.
  pendingDestroys_.push_back({object->handle(), time_.time + std::max(0.0f, delay)});
}

// Null is accepted because runDestructions passes on whatever a handle resolves to, and that
// object may already be gone.
void Engine::destroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object))
    destroyGameObjectNow(*go);
  else if (auto* c = dynamic_cast<Component*>(object))
    destroyComponentNow(*c);
}

void Engine::markDestroying(GameObject& go) {
  forSubtree(go, [](GameObject& g) { g.destroyPending_ = true; });
}

// Runs onDisable where it is due and drops all scheduled work, while every object of the subtree
// still exists.
void Engine::disableForDestroy(GameObject& root) {
  forSubtree(root, [this](GameObject& g) {
    for (auto& c : g.components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (c->activeAndEnabled_) {
        // Cleared before onDisable, so the component already counts as disabled while its callback
        // runs.
        c->activeAndEnabled_ = false;
        if (b) removeFromCallLists(*b);
        Component* raw = c.get();
        guarded(raw, "onDisable", [raw] { raw->onDisable(); });
      }
      // Done for disabled behaviours too, because disabling a component does not stop its routines
      // or cancel its invokes.
      if (b) {
        stopAllRoutines(*b);
        cancelInvoke(*b, {});
      }
    }
  });
}

// onDestroy pairs with awake: a component that never woke is marked destroyed without the call.
// The mark makes refreshComponent ignore it from here on.
void Engine::callOnDestroy(GameObject& root) {
  forSubtree(root, [this](GameObject& g) {
    for (auto& c : g.components_) {
      Component* raw = c.get();
      if (raw->awoken_ && !raw->destroyed_) guarded(raw, "onDestroy", [raw] { raw->onDestroy(); });
      raw->destroyed_ = true;
    }
  });
}

// Disables the whole subtree, calls onDestroy, unlinks the root and only then frees memory, so
// callbacks can still reach every object being removed.
void Engine::destroyGameObjectNow(GameObject& go) {
  if (go.removing_) return;
  if (go.pool_) {  // a pooled copy goes back to its pool instead
    go.pool_->takeBack(go);
    return;
  }
  // Set on the whole subtree before any callback runs, so a callback that destroys one of these
  // objects again returns at the first line instead of freeing it twice.
  forSubtree(go, [](GameObject& g) { g.removing_ = true; });
  markDestroying(go);
  disableForDestroy(go);
  callOnDestroy(go);
  Transform& t = go.transform();
  // The root is listed either by its parent or by its scene, and must leave that list before it is
  // freed, or the list would keep a dangling pointer.
  if (t.parent_) {
    auto& sib = t.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
    t.parent_ = nullptr;
  } else if (go.scene_) {
    auto& roots = go.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
  }
  freeGameObject(&go);
}

// Readies a pooled copy for another life: it is switched off, its routines, invokes and list
// entries go, and each component resets itself. Nothing is freed and onDestroy is not called.
void Engine::parkPooled(GameObject& root) {
  CurrentScope current(this);
  root.setActive(false);  // onDisable; routines stop
  forSubtree(root, [this](GameObject& g) {
    // destroy may have marked the subtree as pending before it came back to the pool; the mark
    // must not carry over.
    g.destroyPending_ = false;
    for (auto& c : g.components_) {
      Component* raw = c.get();
      if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        stopAllRoutines(*b);
        cancelInvoke(*b, {});
        // Out of every call list, so it starts again (and joins them again) in its next life.
        removeBehaviour(*b);
        // refreshComponent queues a start only for a behaviour that has not started, so this is
        // what makes start run again.
        b->started_ = false;
      }
      guarded(raw, "resetForReuse", [raw] { raw->resetForReuse(); });
    }
  });
  // A destruction still due from the last life (a burst's timed removal after its particles
  // already ended it) must not cut the next life short.
  for (PendingDestroy& pd : pendingDestroys_) {
    Object* o = Object::resolve(pd.object);
    if (!o) continue;
    const GameObject* g = dynamic_cast<GameObject*>(o);
    if (!g)
      if (auto* c = dynamic_cast<Component*>(o)) g = c->gameObject_;
    // Walks up from the target, so a removal aimed at a child, or at a component on a child, is
    // dropped as well. The emptied entry is swept out by runDestructions.
    for (const Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
      if (&t->gameObject() == &root) {
        pd.object = {};
        break;
      }
  }
}

// Frees children before their parent. The slot in objects_ is only emptied, so the storeIndex_ of
// other objects stays right until compactLists closes the gap. The caller has already run the
// callbacks and unlinked the root.
void Engine::freeGameObject(GameObject* go) {
  for (Transform* c : go->transform().children_) {
    c->parent_ = nullptr;
    freeGameObject(&c->gameObject());
  }
  go->transform().children_.clear();
  for (auto& c : go->components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) removeBehaviour(*b);
  size_t index = go->storeIndex_;
  ENGINE_ASSERT(index < objects_.size() && objects_[index].get() == go, "object store out of step");
  ENGINE_ASSERT(liveObjectCount_ > 0, "more objects freed than made");
  objects_[index].reset();
  --liveObjectCount_;
  needsCompaction_ = true;
}

// Follows the same order as for a whole object: onDisable, end of scheduled work, onDestroy,
// removal. A Transform is refused, since its object cannot do without one.
void Engine::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (dynamic_cast<Transform*>(&c)) return;
  Component* raw = &c;
  if (c.activeAndEnabled_) {
    c.activeAndEnabled_ = false;
    guarded(raw, "onDisable", [raw] { raw->onDisable(); });
  }
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    stopAllRoutines(*b);
    cancelInvoke(*b, {});
    removeBehaviour(*b);
  }
  if (c.awoken_) guarded(raw, "onDestroy", [raw] { raw->onDestroy(); });
  c.destroyed_ = true;
  auto& list = c.gameObject_->components_;
  // Looked up only now, because the callbacks above may have changed the component list. Erasing
  // the entry frees the component, so c must not be used after it.
  auto it = std::find_if(list.begin(), list.end(), [raw](auto& p) { return p.get() == raw; });
  if (it != list.end()) list.erase(it);
}

// Takes the behaviour out of the update lists and the list of all. Slots are set to null, not
// erased, so a dispatch in progress keeps its place and skips them.
void Engine::removeBehaviour(Behaviour& b) {
  removeFromCallLists(b);
  if (b.listIndex_[kAll] >= 0) {
    ENGINE_ASSERT(static_cast<size_t>(b.listIndex_[kAll]) < lists_[kAll].size() &&
                      lists_[kAll][static_cast<size_t>(b.listIndex_[kAll])] == &b,
                  "a behaviour's index in the list of all is out of step");
    lists_[kAll][static_cast<size_t>(b.listIndex_[kAll])] = nullptr;
    b.listIndex_[kAll] = -1;
    needsCompaction_ = true;
  }
}

// The size is read on each turn, so a removal without delay that is queued by an onDestroy is
// carried out in this same pass.
void Engine::runDestructions() {
  for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
    // Copied, because the destruction below may queue more entries and move the vector.
    PendingDestroy pd = pendingDestroys_[i];
    if (pd.due > time_.time) continue;
    // Emptied before the destruction; the empty handle is what the erase at the end looks for.
    pendingDestroys_[i].object = {};
    destroyImmediate(Object::resolve(pd.object));
  }
  std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return p.object.index == 0; });
}

// Closes the gaps left by removals and renews the stored indices: [A, null, B] becomes [A, B], and
// B's index goes from 2 to 1. dispatch walks the lists by raw pointer, so tick calls this after
// its own dispatches.
void Engine::compactLists() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  for (int k = 0; k < 4; ++k) {
    auto& list = lists_[k];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[r]->listIndex_[k] = static_cast<int>(w);
      list[w++] = list[r];
    }
    list.resize(w);
  }
  size_t w = 0;
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    objects_[r]->storeIndex_ = w;
    if (w != r) objects_[w] = std::move(objects_[r]);
    ++w;
  }
  objects_.resize(w);
}

// Works in phases over all roots: disable, onDestroy, free. Unlike destroyGameObjectNow it does
// not ask for a pool, so pooled copies in the scene are freed too.
void Engine::unloadScene(Scene& scene) {
  CurrentScope current(this);
  // Every root is disabled before any is destroyed, so onDestroy never sees half a scene.
  std::vector<GameObject*> roots = scene.roots_;
  for (GameObject* go : roots) {
    forSubtree(*go, [](GameObject& g) {
      g.removing_ = true;
      g.destroyPending_ = true;
    });
    disableForDestroy(*go);
  }
  for (GameObject* go : roots) callOnDestroy(*go);
  for (GameObject* go : roots) freeGameObject(go);
  scene.roots_.clear();
  compactLists();
}

// The old scene's objects must go first: they hold pointers to the Scene that the assignment below
// deletes.
Scene& Engine::replaceActiveScene(std::string name, std::string path, int buildIndex) {
  if (!active_->roots_.empty()) unloadScene(*active_);
  active_ = std::make_unique<Scene>(std::move(name), std::move(path), buildIndex);
  return *active_;
}

// Moves a whole root hierarchy into the persistent scene, out of reach of replaceActiveScene. For
// a child the root is moved instead, and an object already kept, or a template, is left as it is.
void Engine::dontDestroyOnLoad(GameObject& goIn) {
  GameObject* go = &goIn;
  if (go->transform().parent()) {
    Log::warning("dontDestroyOnLoad works on root objects; '{}' is kept with its root", go->name());
    go = &go->transform().root()->gameObject();
  }
  if (go->scene_ == persistent_.get() || go->template_) return;
  auto& roots = go->scene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
  // Every object holds its own scene pointer, so changing only the root's would leave its children
  // pointing at a scene that may be unloaded.
  forSubtree(*go, [this](GameObject& g) { g.scene_ = persistent_.get(); });
  persistent_->roots_.push_back(go);
}

// With no current engine there is nothing to do, and the call is ignored.
void destroy(Object* object, float delay) {
  if (Engine* e = Engine::current()) e->destroy(object, delay);
}
void dontDestroyOnLoad(GameObject& go) { Engine::require().dontDestroyOnLoad(go); }

}  // namespace engine
