#include "engine/core/engine.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {
Engine* gCurrent = nullptr;

template <class F>
void forSubtree(GameObject& go, F&& f) {
  f(go);
  for (int i = 0, n = go.childObjectCount(); i < n; ++i) forSubtree(*go.childObject(i), f);
}
}  // namespace

void Engine::makeCurrent(Engine* e) {
  gCurrent = e;
  EngineContext::setCurrent(e ? e->context_.get() : nullptr);
}

Engine::Engine(EngineConfig config) : config_(config), context_(std::make_unique<EngineContext>()) {
  previous_ = gCurrent;
  makeCurrent(this);
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  scenes_ = std::make_unique<SceneManager>(*this);
  scenes_->setDeterministic(config_.deterministicLoading);
  active_ = std::make_unique<Scene>("Untitled", "", -1);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
  templates_ = std::make_unique<Scene>("Templates", "", -1);
}

Engine::~Engine() {
  Engine* saved = gCurrent;
  makeCurrent(this);
  scenes_.reset();  // joins a background loader
  unloadScene(*active_);
  unloadScene(*persistent_);
  unloadScene(*templates_);
  for (auto& t : tasks_)
    if (t && t->top) t->top.destroy();
  tasks_.clear();
  objects_.clear();
  // A system may still look another up while it goes: each leaves its slot as it is destroyed.
  for (auto& s : systems_) {
    for (auto& slot : systemSlots_)
      if (slot == s.get()) slot = nullptr;
    s.reset();
  }
  systems_.clear();
  systemSlots_.clear();
  // The context goes last, while this engine is still current for anything its slots'
  // destructors reach (the preference store saves, for one).
  context_.reset();
  makeCurrent(saved == this ? previous_ : saved);
}

Engine* Engine::current() { return gCurrent; }

Engine& Engine::require() {
  ENGINE_ASSERT(gCurrent, "no engine is running");
  return *gCurrent;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::tick(float unscaledDeltaTime) {
  CurrentScope scope(this);

  for (auto& s : systems_) s->beginFrame();  // 1

  // 2: time
  float udt = std::clamp(unscaledDeltaTime, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = udt;
  time_.deltaTime = udt * time_.timeScale;
  time_.unscaledTime += udt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  runStarts();     // 3
  runFixedSteps(); // 4
  dispatch(kUpdate, &Behaviour::hasUpdate_, [](Behaviour* b) { b->update(); }, "update");  // 5
  runRoutines();   // 6
  runInvokes();
  for (auto& s : systems_) s->animate(time_.deltaTime);  // 7
  for (auto& s : systems_) s->navigate(time_.deltaTime);
  dispatch(kLateUpdate, &Behaviour::hasLateUpdate_, [](Behaviour* b) { b->lateUpdate(); }, "lateUpdate");  // 8
  runDestructions();  // 9
  scenes_->processPending();
  compactLists();
  for (auto& s : systems_) s->endFrame();  // 10
}

void Engine::runStarts() {
  // Starts queued by other starts run in this same pass, before anyone's first update.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    auto* b = static_cast<Behaviour*>(Object::resolve(startQueue_[i]));
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || b->destroyed_ || !b->activeAndEnabled_) continue;
    b->started_ = true;
    if (dispatching_ == 0) {
      b->listIndex_[kAll] = static_cast<int>(lists_[kAll].size());
      lists_[kAll].push_back(b);
    }
    addToCallLists(*b);
    guarded(b, "start", [b] { b->start(); });
  }
  startQueue_.clear();
}

void Engine::runFixedSteps() {
  if (time_.timeScale <= 0.0f) return;
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    dispatch(kFixedUpdate, &Behaviour::hasFixedUpdate_, [](Behaviour* b) { b->fixedUpdate(); }, "fixedUpdate");
    for (auto& s : systems_) s->physicsStep(static_cast<float>(step));
    time_.inFixedStep = false;
  }
}

template <class Call>
void Engine::dispatch(CallList which, bool Behaviour::*has, Call call, const char* name) {
  // The update lists hold only active-and-enabled behaviours whose type has the call, and they
  // do not grow while walked, so the loop checks nothing but a removed slot. Behaviours started
  // or enabled during this pass wait for the next frame. The try block sits outside the loop so
  // the common path pays nothing for it.
  ++dispatching_;
  std::vector<Behaviour*>& list = lists_[which];
  Behaviour** const begin = list.data();
  Behaviour** const end = begin + list.size();
  Behaviour** p = begin;
  while (p != end) {
    try {
      for (; p != end; ++p) {
        Behaviour* b = *p;
        if (!b) continue;
        if (which == kAll && !(b->activeAndEnabled_ && b->*has)) continue;
        call(b);
      }
    } catch (const MissingReference& e) {
      reportMissingReference(*p, e, name);
      ++p;
    } catch (const std::exception& e) {
      reportException(*p, e, name);
      ++p;
    }
  }
  if (--dispatching_ == 0) {
    for (auto [k, b] : pendingListAdds_) {
      if (!b) continue;
      b->listIndex_[k] = static_cast<int>(lists_[k].size());
      lists_[k].push_back(b);
    }
    pendingListAdds_.clear();
  }
}

void Engine::dropCall(Behaviour& b, int list) {
  int index = b.listIndex_[list];
  if (index >= 0) {
    lists_[list][static_cast<size_t>(index)] = nullptr;
    b.listIndex_[list] = -1;
    needsCompaction_ = true;
  }
}

void Engine::addToCallLists(Behaviour& b) {
  bool Behaviour::*flags[4] = {nullptr, &Behaviour::hasUpdate_, &Behaviour::hasFixedUpdate_,
                               &Behaviour::hasLateUpdate_};
  for (int k = kUpdate; k <= kLateUpdate; ++k) {
    if (b.listIndex_[k] != -1 || !(b.*flags[k])) continue;
    if (dispatching_ > 0) {
      b.listIndex_[k] = kPendingSlot;
      pendingListAdds_.push_back({k, &b});
      continue;
    }
    b.listIndex_[k] = static_cast<int>(lists_[k].size());
    lists_[k].push_back(&b);
  }
}

void Engine::removeFromCallLists(Behaviour& b) {
  for (int k = kUpdate; k <= kLateUpdate; ++k) {
    int index = b.listIndex_[k];
    if (index == kPendingSlot) {
      for (auto& entry : pendingListAdds_)
        if (entry.first == k && entry.second == &b) entry.second = nullptr;
    } else if (index >= 0) {
      lists_[k][static_cast<size_t>(index)] = nullptr;
      needsCompaction_ = true;
    }
    b.listIndex_[k] = -1;
  }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::componentAdded(Component& c) {
  if (c.gameObject_->constructing_) return;
  refreshComponent(c);
}

void Engine::refreshComponent(Component& c) {
  if (c.destroyed_) return;
  GameObject& go = *c.gameObject_;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!go.activeInHierarchy_ && b) stopAllRoutines(*b);
  if (go.activeInHierarchy_ && !c.awoken_) {
    c.awoken_ = true;
    guarded(&c, "awake", [&c] { c.awake(); });
    if (c.destroyed_) return;
  }
  bool now = go.activeInHierarchy_ && c.enabled_;
  if (now == c.activeAndEnabled_) return;
  c.activeAndEnabled_ = now;
  if (now) {
    if (b && b->started_) addToCallLists(*b);
    guarded(&c, "onEnable", [&c] { c.onEnable(); });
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
  go->storeIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  ++liveObjectCount_;
  return go;
}

void Engine::finishConstruction(GameObject& root) {
  forSubtree(root, [](GameObject& g) { g.constructing_ = false; });
  Transform* p = root.transform().parent();
  root.updateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

namespace {

using CopyMap = std::unordered_map<const Object*, Object*>;

GameObject* cloneTree(Engine& e, const GameObject& src, Scene* scene, CopyMap& map, bool isRoot) {
  GameObject* copy = e.createUnderConstruction(isRoot ? src.name() + "(Clone)" : src.name(), scene, false);
  copy->setTag(src.tag());
  copy->setLayer(src.layer());
  if (!src.activeSelf()) copy->setActive(false);
  Transform& st = src.transform();
  Transform& ct = copy->transform();
  ct.setLocalPosition(st.localPosition());
  ct.setLocalRotation(st.localRotation());
  ct.setLocalScale(st.localScale());
  map[&src] = copy;
  map[&st] = &ct;
  auto& registry = TypeRegistry::instance();
  for (auto& c : src.components()) {
    if (dynamic_cast<const Transform*>(c.get())) continue;
    const TypeInfo* t = registry.typeOf(*c);
    if (!t || !t->create) {
      Log::error("'{}': a component of an unregistered type cannot be copied; the copy lacks it",
                 src.name());
      continue;
    }
    std::unique_ptr<Component> nc = t->create();
    nc->setEnabled(c->enabled());
    for (const FieldInfo* f : t->allFields())
      f->type->copy(f->address(nc.get()), f->address(const_cast<Component*>(c.get())));
    map[c.get()] = nc.get();
    copy->addComponent(std::move(nc));
  }
  for (int i = 0, n = src.childObjectCount(); i < n; ++i) {
    GameObject* child = cloneTree(e, *src.childObject(i), scene, map, false);
    child->transform().setParent(&ct, false);
  }
  return copy;
}

void remapValue(const FieldType& type, void* addr, const CopyMap& map);

void remapStruct(const StructInfo& info, void* addr, const CopyMap& map) {
  for (const FieldInfo& f : info.fields) remapValue(*f.type, f.address(addr), map);
}

void remapValue(const FieldType& type, void* addr, const CopyMap& map) {
  switch (type.kind) {
    case FieldKind::ObjectRef: {
      Object* o = Object::resolve(type.getHandle(addr));
      if (!o) return;
      auto it = map.find(o);
      if (it != map.end()) type.setHandle(addr, it->second->handle());
      return;
    }
    case FieldKind::List: {
      size_t n = type.size(addr);
      for (size_t i = 0; i < n; ++i) remapValue(*type.element, type.at(addr, i), map);
      return;
    }
    case FieldKind::Struct:
      if (const StructInfo* s = TypeRegistry::instance().findStruct(type.structType)) remapStruct(*s, addr, map);
      return;
    default:
      return;
  }
}

}  // namespace

GameObject* Engine::instantiate(const GameObject& original, const Vector3* position,
                                const Quaternion* rotation, Transform* parent, bool worldPositionStays) {
  CurrentScope current(this);
  Scene* scene = parent ? parent->gameObject().scene() : active_.get();
  if (scene == templates_.get()) scene = active_.get();
  CopyMap map;
  GameObject* root = cloneTree(*this, original, scene, map, true);
  // References that pointed inside the original now point at the same place in the copy.
  for (auto& [src, dst] : map) {
    auto* c = dynamic_cast<Component*>(dst);
    if (!c || dynamic_cast<Transform*>(c)) continue;
    if (const TypeInfo* t = c->typeInfo())
      for (const FieldInfo* f : t->allFields()) remapValue(*f->type, f->address(c), map);
  }
  Transform& rt = root->transform();
  if (parent) rt.setParent(parent, worldPositionStays && !position);
  if (position) rt.setPosition(*position);
  if (rotation) rt.setRotation(*rotation);
  finishConstruction(*root);
  return root;
}

void Engine::destroy(Object* object, float delay) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::error("A Transform cannot be destroyed on its own; destroy its game object instead");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object); go && delay <= 0.0f) markDestroying(*go);
  pendingDestroys_.push_back({object->handle(), time_.time + std::max(0.0f, delay)});
}

void Engine::destroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) destroyGameObjectNow(*go);
  else if (auto* c = dynamic_cast<Component*>(object)) destroyComponentNow(*c);
}

void Engine::markDestroying(GameObject& go) {
  forSubtree(go, [](GameObject& g) { g.destroyPending_ = true; });
}

void Engine::disableForDestroy(GameObject& root) {
  forSubtree(root, [this](GameObject& g) {
    for (auto& c : g.components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (c->activeAndEnabled_) {
        c->activeAndEnabled_ = false;
        if (b) removeFromCallLists(*b);
        Component* raw = c.get();
        guarded(raw, "onDisable", [raw] { raw->onDisable(); });
      }
      if (b) {
        stopAllRoutines(*b);
        cancelInvoke(*b, {});
      }
    }
  });
}

void Engine::callOnDestroy(GameObject& root) {
  forSubtree(root, [this](GameObject& g) {
    for (auto& c : g.components_) {
      Component* raw = c.get();
      if (raw->awoken_ && !raw->destroyed_) guarded(raw, "onDestroy", [raw] { raw->onDestroy(); });
      raw->destroyed_ = true;
    }
  });
}

void Engine::destroyGameObjectNow(GameObject& go) {
  if (go.removing_) return;
  forSubtree(go, [](GameObject& g) { g.removing_ = true; });
  markDestroying(go);
  disableForDestroy(go);
  callOnDestroy(go);
  Transform& t = go.transform();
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

void Engine::freeGameObject(GameObject* go) {
  for (Transform* c : go->transform().children_) {
    c->parent_ = nullptr;
    freeGameObject(&c->gameObject());
  }
  go->transform().children_.clear();
  for (auto& c : go->components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) removeBehaviour(*b);
  size_t index = go->storeIndex_;
  ENGINE_ASSERT(objects_[index].get() == go, "object store out of step");
  objects_[index].reset();
  --liveObjectCount_;
  needsCompaction_ = true;
}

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
  auto it = std::find_if(list.begin(), list.end(), [raw](auto& p) { return p.get() == raw; });
  if (it != list.end()) list.erase(it);
}

void Engine::removeBehaviour(Behaviour& b) {
  removeFromCallLists(b);
  if (b.listIndex_[kAll] >= 0) {
    lists_[kAll][static_cast<size_t>(b.listIndex_[kAll])] = nullptr;
    b.listIndex_[kAll] = -1;
    needsCompaction_ = true;
  }
}

void Engine::runDestructions() {
  for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
    PendingDestroy pd = pendingDestroys_[i];
    if (pd.due > time_.time) continue;
    pendingDestroys_[i].object = {};
    destroyImmediate(Object::resolve(pd.object));
  }
  std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return p.object.index == 0; });
}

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

void Engine::unloadScene(Scene& scene) {
  CurrentScope current(this);
  // Every root is disabled before any is destroyed, so onDestroy never sees half a scene.
  std::vector<GameObject*> roots = scene.roots_;
  for (GameObject* go : roots) {
    forSubtree(*go, [](GameObject& g) { g.removing_ = true; g.destroyPending_ = true; });
    disableForDestroy(*go);
  }
  for (GameObject* go : roots) callOnDestroy(*go);
  for (GameObject* go : roots) freeGameObject(go);
  scene.roots_.clear();
  compactLists();
}

Scene& Engine::replaceActiveScene(std::string name, std::string path, int buildIndex) {
  if (!active_->roots_.empty()) unloadScene(*active_);
  active_ = std::make_unique<Scene>(std::move(name), std::move(path), buildIndex);
  return *active_;
}

void Engine::dontDestroyOnLoad(GameObject& goIn) {
  GameObject* go = &goIn;
  if (go->transform().parent()) {
    Log::warning("dontDestroyOnLoad works on root objects; '{}' is kept with its root",
                 go->name());
    go = &go->transform().root()->gameObject();
  }
  if (go->scene_ == persistent_.get() || go->template_) return;
  auto& roots = go->scene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
  forSubtree(*go, [this](GameObject& g) { g.scene_ = persistent_.get(); });
  persistent_->roots_.push_back(go);
}

// ---------------------------------------------------------------------------------------------
// Finds

std::vector<GameObject*> Engine::liveObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  out.reserve(liveObjectCount_);
  forEachLiveObject(includeInactive, [&](GameObject& go) {
    out.push_back(&go);
    return true;
  });
  return out;
}

size_t Engine::objectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o && !o->template_) ++n;
  return n;
}

GameObject* Engine::find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  GameObject* found = nullptr;
  forEachLiveObject(false, [&](GameObject& go) {
    if (slash == std::string_view::npos) {
      if (go.name() == path) found = &go;
    } else if (!go.transform().parent() && go.name() == rootName) {
      Transform* t = go.transform().find(path.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
    }
    return found == nullptr;
  });
  return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachLiveObject(false, [&](GameObject& go) {
    if (go.compareTag(tag)) found = &go;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachLiveObject(false, [&](GameObject& go) {
    if (go.compareTag(tag)) out.push_back(&go);
    return true;
  });
  return out;
}

void Engine::sendApplicationFocus(bool focused) {
  dispatch(kAll, &Behaviour::started_, [focused](Behaviour* b) { b->onApplicationFocus(focused); },
           "onApplicationFocus");
}

// ---------------------------------------------------------------------------------------------
// Routines

Behaviour::RoutineId Engine::startRoutine(Behaviour& owner, Routine routine) {
  if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
    Log::warning("A routine of {} could not start because '{}' is inactive", owner.typeName(),
                 owner.name());
    return {};
  }
  Routine::Handle h = routine.release();
  if (!h) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = nextTaskId_++;
  task->owner = &owner;
  task->top = h;
  task->leaf = h;
  h.promise().task = task.get();
  RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  uint64_t id = raw->id;
  resumeTask(*raw);
  return {id};
}

void Engine::resumeTask(RoutineTask& task) {
  CurrentScope current(this);
  task.running = true;
  task.wait = {};
  task.leaf.resume();
  task.running = false;
  if (task.top.done() || task.stopRequested) finishTask(task);
}

void Engine::finishTask(RoutineTask& task) {
  if (!task.top) return;
  if (task.top.done() && task.top.promise().exception) {
    try {
      std::rethrow_exception(task.top.promise().exception);
    } catch (const MissingReference& e) {
      reportMissingReference(task.owner, e, "a routine");
    } catch (const std::exception& e) {
      reportException(task.owner, e, "a routine");
    } catch (...) {
    }
  }
  task.top.destroy();
  task.top = {};
  task.leaf = {};
  task.owner = nullptr;
}

void Engine::runRoutines() {
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = tasks_[i].get();
    if (!t || !t->top || t->running) continue;
    const RoutineWait& w = t->wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None: ready = true; break;
      case RoutineWait::Kind::Seconds:
        ready = time_.frameCount > w.afterFrame && time_.time >= w.until;
        break;
      case RoutineWait::Kind::Frame: ready = time_.frameCount > w.afterFrame; break;
      case RoutineWait::Kind::Until:
        if (time_.frameCount > w.afterFrame) {
          Behaviour* owner = t->owner;
          guarded(owner, "a routine's wait", [&] { ready = w.predicate && w.predicate(); });
        }
        break;
    }
    if (ready) resumeTask(*t);
  }
  std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return !t->top && !t->running; });
}

void Engine::stopRoutine(Behaviour& owner, Behaviour::RoutineId id) {
  for (auto& t : tasks_) {
    if (!t->top || t->owner != &owner || t->id != id.value) continue;
    if (t->running) t->stopRequested = true;
    else finishTask(*t);
  }
}

void Engine::stopAllRoutines(Behaviour& owner) {
  for (auto& t : tasks_) {
    if (!t->top || t->owner != &owner) continue;
    if (t->running) t->stopRequested = true;
    else finishTask(*t);
  }
}

size_t Engine::runningRoutineCount() const {
  size_t n = 0;
  for (auto& t : tasks_)
    if (t->top && !t->stopRequested) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Scheduled calls

void Engine::scheduleInvoke(Behaviour& owner, std::string key, std::function<void()> call,
                            float delay, float period) {
  invokes_.push_back(Invoke{nextInvokeId_++, owner.handle(), std::move(key), std::move(call),
                            time_.time + std::max(0.0f, delay), period});
}

void Engine::cancelInvoke(Behaviour& owner, std::string_view key) {
  for (auto& inv : invokes_)
    if (inv.owner == owner.handle() && (key.empty() || inv.key == key)) inv.cancelled = true;
}

bool Engine::isInvoking(const Behaviour& owner, std::string_view key) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.owner == owner.handle() && (key.empty() || inv.key == key)) return true;
  return false;
}

void Engine::runInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > time_.time) continue;
    auto* owner = static_cast<Behaviour*>(Object::resolve(invokes_[i].owner));
    if (!owner) {
      invokes_[i].cancelled = true;
      continue;
    }
    // The call may schedule more calls (and so move this vector): take what it needs first.
    std::function<void()> call = invokes_[i].call;
    if (invokes_[i].period > 0.0f) invokes_[i].due += invokes_[i].period;
    else invokes_[i].cancelled = true;
    guarded(owner, "an invoked call", call);
  }
  std::erase_if(invokes_, [](const Invoke& inv) { return inv.cancelled; });
}

// ---------------------------------------------------------------------------------------------
// Errors

void Engine::reportMissingReference(Component* c, const MissingReference& e, const char* callback) {
  std::string field;
  if (c) {
    if (const TypeInfo* t = c->typeInfo()) {
      for (const FieldInfo* f : t->allFields()) {
        void* addr = f->address(c);
        if (addr == e.refAddress()) field = f->name;
        else if (f->type->kind == FieldKind::List && f->type->element->kind == FieldKind::ObjectRef) {
          for (size_t i = 0, n = f->type->size(addr); i < n; ++i)
            if (f->type->at(addr, i) == e.refAddress()) field = fmt::format("{}[{}]", f->name, i);
        }
        if (!field.empty()) break;
      }
    }
  }
  uint64_t id = c ? c->instanceId() : 0;
  if (!reportedMissing_.insert({id, field.empty() ? std::string(callback) : field}).second) return;
  std::string typeName = c ? c->typeName() : std::string("?");
  std::string objectName = c ? c->name() : std::string("?");
  if (field.empty()) {
    Log::error("MissingReference: {} on '{}' used an empty or destroyed reference in {}; it goes on",
               typeName, objectName, callback);
  } else {
    Log::error("MissingReference: the field '{}' of {} on '{}' is empty or destroyed (in {}); it goes on",
               field, typeName, objectName, callback);
  }
}

void Engine::reportException(Component* c, const std::exception& e, const char* callback) {
  Log::error("{} on '{}' failed in {}: {}", c ? c->typeName() : std::string("?"),
             c ? c->name() : std::string("?"), callback, e.what());
}

// ---------------------------------------------------------------------------------------------
// Shorthands

GameObject* instantiate(const GameObject& original) { return Engine::require().instantiate(original); }
GameObject* instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Engine::require().instantiate(original, &position, &rotation, parent);
}
GameObject* instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  return Engine::require().instantiate(original, nullptr, nullptr, parent, worldPositionStays);
}
void destroy(Object* object, float delay) {
  if (Engine* e = Engine::current()) e->destroy(object, delay);
}
void dontDestroyOnLoad(GameObject& go) { Engine::require().dontDestroyOnLoad(go); }
GameObject* findGameObject(std::string_view nameOrPath) { return Engine::require().find(nameOrPath); }
GameObject* findWithTag(std::string_view tag) { return Engine::require().findWithTag(tag); }
std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) {
  return Engine::require().findGameObjectsWithTag(tag);
}

}  // namespace engine
