/*
 * Resolves scene requests and replaces the active scene. loadScene and loadSceneAsync leave one
 * pending request, which processPending later carries out; loadSceneNow switches inside the call.
 * An asynchronous load reads on a worker thread, or inline in deterministic mode, while unloading
 * and building happen in switchTo on the calling thread. The worker writes into the pending
 * request, so that object must outlive it.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

// Destroying a joinable std::thread terminates the program, and the worker still writes into the
// pending request, so it is joined first.
SceneManager::~SceneManager() {
  if (pending_ && pending_->worker.joinable()) pending_->worker.join();
}

SceneManager& SceneManager::instance() { return Engine::require().scenes(); }

Scene& SceneManager::activeScene() { return engine_.activeScene(); }
Scene& SceneManager::persistentScene() { return engine_.persistentScene(); }

std::optional<SceneManager::Target> SceneManager::resolve(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return std::nullopt;
  const auto& e = buildList_[static_cast<size_t>(buildIndex)];
  return Target{e.name, e.path, buildIndex};
}

// Tries a build index, then a name or path from the build list, then a scene file. "3" means index
// 3, while "3a" is not fully a number and is looked up as a name. A whole number outside the list
// fails without trying names.
std::optional<SceneManager::Target> SceneManager::resolve(const std::string& nameOrPath) const {
  if (nameOrPath.empty()) return std::nullopt;
  int index = 0;
  auto [ptr, ec] = std::from_chars(nameOrPath.data(), nameOrPath.data() + nameOrPath.size(), index);
  if (ec == std::errc() && ptr == nameOrPath.data() + nameOrPath.size()) return resolve(index);
  for (size_t i = 0; i < buildList_.size(); ++i) {
    const auto& e = buildList_[i];
    if (e.name == nameOrPath || e.path == nameOrPath) return Target{e.name, e.path, static_cast<int>(i)};
  }
  // The length test rejects a bare ".json"; "levels/a.json" gives the name "a" and index -1.
  if (nameOrPath.size() > 5 && nameOrPath.ends_with(".json")) {
    std::string stem = std::filesystem::path(nameOrPath).stem().string();
    return Target{stem, nameOrPath, -1};
  }
  return std::nullopt;
}

bool SceneManager::loadScene(int buildIndex) {
  auto t = resolve(buildIndex);
  if (!t) {
    Log::error("Scene with build index {} is not in the build list ({} scenes)", buildIndex,
               sceneCountInBuildSettings());
    return false;
  }
  request(*t, false);
  return true;
}

bool SceneManager::loadScene(const std::string& nameOrPath) {
  auto t = resolve(nameOrPath);
  if (!t) {
    Log::error("Scene '{}' is not in the build list and is not a scene file", nameOrPath);
    return false;
  }
  request(*t, false);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
  auto t = resolve(buildIndex);
  if (!t) {
    Log::error("Scene with build index {} is not in the build list ({} scenes)", buildIndex,
               sceneCountInBuildSettings());
    return nullptr;
  }
  return request(*t, true);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& nameOrPath) {
  auto t = resolve(nameOrPath);
  if (!t) {
    Log::error("Scene '{}' is not in the build list and is not a scene file", nameOrPath);
    return nullptr;
  }
  return request(*t, true);
}

std::shared_ptr<AsyncOperation> SceneManager::request(const Target& t, bool async) {
  if (pending_) {
    // The newer request wins; a worker still reading the older scene is waited for.
    if (pending_->worker.joinable()) pending_->worker.join();
    // Marks the replaced operation done so that code waiting on it does not wait forever; done
    // therefore does not prove that its scene was loaded.
    if (pending_->op) pending_->op->done_ = true;
    pending_.reset();
  }
  pending_ = std::make_unique<PendingLoad>();
  pending_->target = t;
  pending_->async = async;
  pending_->op = std::make_shared<AsyncOperation>();
  if (async && !deterministic_) startPrepare(*pending_);
  return pending_->op;
}

// A missing source is recorded as a finished, failed load, so processPending ends it by the same
// path as a failed read.
void SceneManager::startPrepare(PendingLoad& p) {
  p.prepareStarted = true;
  if (!source_) {
    Log::error("No scene source is installed; cannot load '{}'", p.target.name);
    p.failed = true;
    p.workerDone = true;
    return;
  }
  auto source = source_;
  auto op = p.op;
  auto work = [&p, source, op] {
    // Reading fills the first 0.9 of the progress: half read reports 0.45. The last step to 1
    // comes after the switch.
    auto prepared =
        source->prepare(p.target.path, [op](float f) { op->progress_ = std::clamp(f, 0.0f, 1.0f) * 0.9f; });
    std::lock_guard lock(p.mutex);
    p.failed = !prepared;
    p.prepared = std::move(prepared);
    if (!p.failed) op->progress_ = 0.9f;
    p.workerDone = true;
  };
  if (deterministic_)
    work();
  else
    p.worker = std::thread(work);
}

void SceneManager::processPending() {
  if (!pending_) return;
  PendingLoad& p = *pending_;
  if (!p.async) {
    if (!source_) {
      Log::error("No scene source is installed; cannot load '{}'", p.target.name);
      pending_.reset();
      return;
    }
    auto prepared = source_->prepare(p.target.path, [](float) {});
    Target t = p.target;
    auto op = p.op;
    // The target and operation were copied because p dies here. Clearing the slot before the
    // switch lets a load requested during it stay queued.
    pending_.reset();
    if (prepared) switchTo(t, *prepared);
    op->progress_ = 1.0f;
    op->done_ = true;
    return;
  }
  if (!p.prepareStarted) {
    startPrepare(p);
    return;  // deterministic: read this frame, switch in at the earliest next frame
  }
  if (!p.workerDone) return;
  if (p.worker.joinable()) p.worker.join();
  if (p.failed) {
    Log::error("Loading scene '{}' failed; staying in '{}'", p.target.name, engine_.activeScene().name());
    p.op->done_ = true;
    pending_.reset();
    return;
  }
  // The prepared scene waits here, checked again on each call, until activation is allowed or a
  // newer request replaces it.
  if (!p.op->allowSceneActivation) return;
  // Taking ownership empties the slot, so a request made during the switch neither destroys the
  // data in use nor gets lost.
  auto owned = std::move(pending_);
  switchTo(owned->target, *owned->prepared);
  owned->op->progress_ = 1.0f;
  owned->op->done_ = true;
}

// Systems hear of the unloading while the old objects still exist, and of the new scene only once
// its objects are finished.
void SceneManager::switchTo(const Target& t, PreparedScene& prepared) {
  Scene& old = engine_.activeScene();
  engine_.forEachSystem([&](EngineSystem& s) { s.sceneUnloading(old); });
  engine_.unloadScene(old);
  Scene& scene = engine_.replaceActiveScene(t.name, t.path, t.buildIndex);
  source_->build(prepared, scene);
  // A copy, because finishing an object may run code that changes the scene's root list during the
  // loop.
  std::vector<GameObject*> roots = scene.rootObjects();
  for (GameObject* go : roots) engine_.finishConstruction(*go);
  engine_.forEachSystem([&](EngineSystem& s) { s.sceneLoaded(scene); });
}

bool SceneManager::loadSceneNow(const std::string& nameOrPath) {
  auto t = resolve(nameOrPath);
  if (!t) {
    Log::error("Scene '{}' is not in the build list and is not a scene file", nameOrPath);
    return false;
  }
  if (!source_) {
    Log::error("No scene source is installed; cannot load '{}'", nameOrPath);
    return false;
  }
  auto prepared = source_->prepare(t->path, [](float) {});
  // Reading comes before any unloading, so a failure leaves the current scene untouched.
  if (!prepared) return false;
  switchTo(*t, *prepared);
  return true;
}

bool SceneManager::loadSceneNow(int buildIndex) {
  auto t = resolve(buildIndex);
  if (!t) {
    Log::error("Scene with build index {} is not in the build list ({} scenes)", buildIndex,
               sceneCountInBuildSettings());
    return false;
  }
  return loadSceneNow(t->path);
}

}  // namespace engine
