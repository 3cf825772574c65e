// SceneManager: the build list (assets/build.json) and scene changes, by build index, by name or
// by file path, at once or in the background with progress.
//
// A load requested during a frame happens at that frame's step 9: the old scene is destroyed
// (objects marked dontDestroyOnLoad live on in the persistent scene) and the new one is built
// and awoken. A background load reads and parses the files on a worker thread (progress 0..0.9),
// then waits for allowSceneActivation and switches in at step 9 (progress 1, isDone). In
// deterministic mode (test worlds, --headless) the reading happens on the main thread at the
// step 9 after the request, so every run sees the same progress values on the same frames.
// The actual reading and building is done by the SceneSource that engine/io installs.
#pragma once

#include "engine/core/fwd.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Parsed scene data, produced off the main thread.
struct PreparedScene {
  virtual ~PreparedScene() = default;
  std::string name;
  std::string path;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Thread-safe: reads and parses `path` (and what it needs). Returns nullptr and logs on error.
  virtual std::unique_ptr<PreparedScene> prepare(const std::string& path,
                                                 const std::function<void(float)>& progress) = 0;
  // Main thread: creates the objects of `prepared` in `scene` (not yet awoken).
  virtual void build(PreparedScene& prepared, Scene& scene) = 0;
};

struct BuildListEntry {
  std::string name;
  std::string path;  // relative to the assets folder
};

class AsyncOperation {
 public:
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> done_{false};
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  static SceneManager& instance();  // the current engine's

  void setSource(std::shared_ptr<SceneSource> source) { source_ = std::move(source); }
  void setBuildList(std::vector<BuildListEntry> list) { buildList_ = std::move(list); }
  const std::vector<BuildListEntry>& buildList() const { return buildList_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  void setDeterministic(bool deterministic) { deterministic_ = deterministic; }

  Scene& activeScene();
  Scene& persistentScene();

  // By build index, by scene name (as in the build list), or by a file path ending in .json.
  // An unknown scene logs an error and changes nothing; false then.
  bool loadScene(int buildIndex);
  bool loadScene(const std::string& nameOrPath);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& nameOrPath);

  // Builds a scene right now (tests, start-up); returns false on error. The scene is active
  // when this returns and its objects have been awoken.
  bool loadSceneNow(const std::string& nameOrPath);
  bool loadSceneNow(int buildIndex);

  // Resolves a name, index or path to (name, path, buildIndex); nullopt when unknown.
  struct Target {
    std::string name;
    std::string path;
    int buildIndex = -1;
  };
  std::optional<Target> resolve(const std::string& nameOrPath) const;
  std::optional<Target> resolve(int buildIndex) const;

  // Frame step 9 (called by the Engine).
  void processPending();
  bool hasPendingLoad() const { return static_cast<bool>(pending_); }

 private:
  struct PendingLoad {
    Target target;
    std::shared_ptr<AsyncOperation> op;
    bool async = false;
    std::unique_ptr<PreparedScene> prepared;
    bool prepareStarted = false;
    bool failed = false;
    std::thread worker;
    std::mutex mutex;
    std::atomic<bool> workerDone{false};
  };
  std::shared_ptr<AsyncOperation> request(const Target& t, bool async);
  void startPrepare(PendingLoad& p);
  void switchTo(const Target& t, PreparedScene& prepared);

  Engine& engine_;
  std::shared_ptr<SceneSource> source_;
  std::vector<BuildListEntry> buildList_;
  std::unique_ptr<PendingLoad> pending_;
  bool deterministic_ = false;
};

}  // namespace engine
