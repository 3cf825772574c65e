// Engine: one running game world. It owns the game objects, the scenes, the module systems and
// the frame loop, and runs one frame per tick() in the order written in engine/core/README.md.
// Exactly one Engine is current at a time (the application's, or a test World's); the static
// helpers (Time, SceneManager::instance(), destroy, instantiate, the finds) use it.
//
// The engine owns every piece of state of its run: its systems (one O(1) slot per system type)
// and its context (engine_context.h: render registry, asset cache, layer names, platform
// settings, prefab cache, scene-key handlers). Nothing of one engine is seen by another.
#pragma once

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_table.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineConfig {
  bool headless = false;
  float fixedDeltaTime = 0.02f;
  bool deterministicLoading = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();
  static Engine& require();  // current(), asserting there is one
  const EngineConfig& config() const { return config_; }
  bool headless() const { return config_.headless; }

  // One frame with `unscaledDeltaTime` seconds of real time.
  void tick(float unscaledDeltaTime);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  SceneManager& scenes() { return *scenes_; }

  // Systems, called in the order they were added. system<T>() finds the system added as exactly
  // T in O(1): each system type gets a slot index once per process.
  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    static_assert(std::is_base_of_v<EngineSystem, T>, "systems derive from EngineSystem");
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    size_t slot = slot_detail::indexOf<slot_detail::kSystemFamily, T>();
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    if (!systemSlots_[slot]) systemSlots_[slot] = &ref;  // a second one of a type is not found
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class F>
  void forEachSystem(F&& f) {
    for (auto& s : systems_) f(*s);
  }
  template <class T>
  T* system() const {
    size_t slot = slot_detail::indexOf<slot_detail::kSystemFamily, T>();
    return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
  }
  size_t systemCount() const { return systems_.size(); }

  // The rest of this run's state; the static facades of the modules reach it through
  // EngineContext::current().
  EngineContext& context() { return *context_; }
  // This run's layer names (assets/config/layers.json once scene loading is installed).
  LayerTable& layers() { return context_->get<LayerTable>(); }

  // Objects
  GameObject* createGameObject(std::string name = "GameObject", Scene* scene = nullptr);
  // Creates an object for a loader: lifecycle calls wait until finishConstruction().
  GameObject* createUnderConstruction(std::string name, Scene* scene, bool asTemplate);
  // Awakens and enables a hierarchy built with createUnderConstruction.
  void finishConstruction(GameObject& root);
  // Deep copy of a hierarchy; references into the copied hierarchy are remapped to the copy.
  GameObject* instantiate(const GameObject& original, const Vector3* position = nullptr,
                          const Quaternion* rotation = nullptr, Transform* parent = nullptr,
                          bool worldPositionStays = true);
  void destroy(Object* object, float delay = 0.0f);
  void destroyImmediate(Object* object);
  void dontDestroyOnLoad(GameObject& go);
  // Destroys every object of `scene` now (onDisable, onDestroy).
  void unloadScene(Scene& scene);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  Scene& replaceActiveScene(std::string name, std::string path, int buildIndex);

  // Finds: active objects only, never templates or objects being destroyed.
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    forEachLiveObject(includeInactive, [&](GameObject& go) {
      found = go.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    forEachLiveObject(includeInactive, [&](GameObject& go) {
      for (T* c : go.getComponents<T>()) out.push_back(c);
      return true;
    });
    return out;
  }
  // Calls `visit(GameObject&)` for every object in the scenes (not templates, not ones being
  // destroyed) in creation order, until it returns false. No allocation: finds run every frame.
  template <class F>
  void forEachLiveObject(bool includeInactive, F&& visit) const {
    for (const auto& o : objects_) {
      if (!o || o->template_ || o->destroyPending_ || o->removing_) continue;
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (!visit(*o)) return;
    }
  }
  // Every object in the scenes (not templates), active or not when includeInactive.
  std::vector<GameObject*> liveObjects(bool includeInactive = true) const;
  size_t objectCount() const;  // objects in scenes, templates excluded

  // Application focus, delivered to every active behaviour.
  void sendApplicationFocus(bool focused);

  // Routines and scheduled calls (used by Behaviour).
  Behaviour::RoutineId startRoutine(Behaviour& owner, Routine routine);
  void stopRoutine(Behaviour& owner, Behaviour::RoutineId id);
  void stopAllRoutines(Behaviour& owner);
  size_t runningRoutineCount() const;
  void scheduleInvoke(Behaviour& owner, std::string key, std::function<void()> call, float delay,
                      float period);
  void cancelInvoke(Behaviour& owner, std::string_view key);  // empty key: all
  bool isInvoking(const Behaviour& owner, std::string_view key) const;

  // Runs `fn` as a callback of `c`: MissingReference and other exceptions are logged (once per
  // component and field) and the frame goes on.
  template <class F>
  void guarded(Component* c, const char* callback, F&& fn) {
    try {
      fn();
    } catch (const MissingReference& e) {
      reportMissingReference(c, e, callback);
    } catch (const std::exception& e) {
      reportException(c, e, callback);
    }
  }
  void reportMissingReference(Component* c, const MissingReference& e, const char* callback);
  void reportException(Component* c, const std::exception& e, const char* callback);

  // Lifecycle bookkeeping (used by GameObject and Component).
  void refreshComponent(Component& c);
  void componentAdded(Component& c);

  // Switches a pooled copy off and clears its last life (routines, scheduled calls, due
  // destructions, started flags; each component's resetForReuse). Used by ObjectPool.
  void parkPooled(GameObject& root);

 private:
  struct Invoke {
    uint64_t id;
    ObjectHandle owner;
    std::string key;
    std::function<void()> call;
    double due;
    float period;
    bool cancelled = false;
  };
  static constexpr size_t kReservedSchedule = 64;
  struct PendingDestroy {
    ObjectHandle object;
    double due;
  };

  void runStarts();
  void runFixedSteps();
  enum CallList { kAll = 0, kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 3 };
  static constexpr int kPendingSlot = -2;
  template <class Call>
  void dispatch(CallList list, bool Behaviour::*has, Call call, const char* name);
  void runRoutines();
  void runInvokes();
  void runDestructions();
  void compactLists();
  void destroyGameObjectNow(GameObject& go);
  void destroyComponentNow(Component& c);
  void markDestroying(GameObject& go);
  void disableForDestroy(GameObject& go);
  void callOnDestroy(GameObject& go);
  void freeGameObject(GameObject* go);
  void removeBehaviour(Behaviour& b);
  void addToCallLists(Behaviour& b);
  void removeFromCallLists(Behaviour& b);
  void resumeTask(RoutineTask& task);
  void finishTask(RoutineTask& task);

  // Makes `e` the current engine (and its context the current context).
  static void makeCurrent(Engine* e);
  // Makes this engine current for a scope and restores the previous one after it.
  struct CurrentScope {
    explicit CurrentScope(Engine* e) : saved(Engine::current()) { makeCurrent(e); }
    ~CurrentScope() { makeCurrent(saved); }
    Engine* saved;
  };

  EngineConfig config_;
  Engine* previous_ = nullptr;
  // Destroyed last (in ~Engine): systems and components still reach it while they go.
  std::unique_ptr<EngineContext> context_;
  TimeState time_;
  double fixedAccumulator_ = 0.0;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemSlots_;  // by slot index of the system's type

  std::vector<std::unique_ptr<GameObject>> objects_;  // all objects; null after removal
  size_t liveObjectCount_ = 0;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;

  // Started behaviours in creation order, one list per call; null where one was removed. A
  // behaviour is only in the lists of the calls its type overrides.
  std::vector<Behaviour*> lists_[4];
  // While a list is being walked it never grows (its storage stays put); additions wait here.
  int dispatching_ = 0;
  std::vector<std::pair<int, Behaviour*>> pendingListAdds_;
  std::vector<ObjectHandle> startQueue_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<std::unique_ptr<RoutineTask>> spareTasks_;  // ended, kept for the next routine
  uint64_t nextTaskId_ = 1;
  std::vector<Invoke> invokes_;
  uint64_t nextInvokeId_ = 1;
  std::vector<PendingDestroy> pendingDestroys_;
  std::set<std::pair<uint64_t, std::string>> reportedMissing_;
  bool needsCompaction_ = false;
};

// Shorthands for game code; they act on the current engine.
GameObject* instantiate(const GameObject& original);
GameObject* instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
template <class T>
requires std::is_base_of_v<Component, T> T* instantiate(const T& component, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  GameObject* go = instantiate(component.gameObject(), position, rotation, parent);
  return go ? go->getComponent<T>() : nullptr;
}
void destroy(Object* object, float delay = 0.0f);
inline void destroy(Object& object, float delay = 0.0f) { destroy(&object, delay); }
void dontDestroyOnLoad(GameObject& go);
GameObject* findGameObject(std::string_view nameOrPath);
GameObject* findWithTag(std::string_view tag);
std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
template <class T>
T* findObjectOfType(bool includeInactive = false) {
  return Engine::require().findObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  return Engine::require().findObjectsOfType<T>(includeInactive);
}

}  // namespace engine
