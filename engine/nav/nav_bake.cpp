// NavMeshSystem's bakes: the level's static geometry to a navmesh, now or on a worker thread,
// through the in-memory cache of the last few levels and the disk cache.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_system_impl.h"

#include <chrono>
#include <optional>

namespace engine {

using namespace nav_detail;

// Gets a navmesh for the current static geometry from the cheapest source that has it: the mesh in
// use, bytes kept in memory, the disk cache, then a fresh bake. One key, computed from the
// geometry and the build settings, identifies a result at each of these stages. bakeOrLoad works
// from its arguments alone, so bakeNow can call it directly and a BakeJob can run it on its own
// thread. A job only fills its output; pollBake joins the thread and installs the mesh. Starting
// either kind of bake marks earlier jobs stale, so only the newest job can still deliver.
BakeOutput nav_detail::bakeOrLoad(const NavGeometry& geometry, const NavBuildSettings& settings,
                                  const std::filesystem::path& cacheDir, const std::string& name,
                                  uint64_t key) {
  auto started = std::chrono::steady_clock::now();
  BakeOutput out;
  out.stats.key = key;
  out.stats.triangles = geometry.triangleCount();
  std::optional<NavMeshCache> cache;
  if (!cacheDir.empty()) cache.emplace(cacheDir);
  if (cache) {
    std::string problem;
    if (auto data = cache->load(name, key, &problem)) {
      out.data = std::make_shared<const std::vector<uint8_t>>(std::move(*data));
      out.stats.source = NavBakeSource::DiskCache;
    } else if (!problem.empty()) {
      out.warnings.push_back(std::move(problem));
    }
  }
  if (!out.data) {
    NavBakeResult baked = bakeNavMesh(geometry, settings);
    if (!baked.ok()) {
      out.stats.error = std::move(baked.error);
    } else {
      out.stats.source = NavBakeSource::Baked;
      out.stats.polygons = baked.polygons;
      if (cache) {
        // The store has to come before the move into out.data below, which empties baked.data. A
        // failed store only adds a warning; the bake is still returned.
        std::string problem;
        if (!cache->store(name, key, baked.data, &problem)) out.warnings.push_back(std::move(problem));
      }
      out.data = std::make_shared<const std::vector<uint8_t>>(std::move(baked.data));
    }
  }
  // Covers the cache lookup, the bake and the store, whichever of them ran.
  out.stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return out;
}

bool NavMeshSystem::bakeInBackgroundMode() const {
  switch (config_.bakeMode) {
    case NavBakeMode::Background:
      return true;
    case NavBakeMode::Synchronous:
      return false;
    case NavBakeMode::Auto:
      break;
  }
  // Auto ends up here: a headless engine bakes synchronously, any other in the background.
  return !engine_.headless();
}

bool NavMeshSystem::bakeNow(const std::string& cacheName) {
  // A background job still running was started for an earlier request; once stale, its result
  // can't replace the mesh chosen here.
  for (auto& job : jobs_) job->stale = true;
  NavGeometry geometry = collectStaticGeometry(engine_);
  uint64_t key = navBakeKey(geometry, config_.build);
  if (impl_->mesh && impl_->meshKey == key) return true;  // this geometry is what agents walk on
  for (const auto& c : impl_->memory) {
    if (c.key != key) continue;
    auto started = std::chrono::steady_clock::now();
    auto mesh = NavMeshData::create(*c.data);
    // Bytes that no longer make a mesh end the search, and the code below tries the disk cache or
    // a new bake.
    if (!mesh) break;
    NavBakeStats stats;
    stats.source = NavBakeSource::MemoryCache;
    stats.key = key;
    stats.triangles = geometry.triangleCount();
    stats.polygons = mesh->polygonCount();
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    install(std::move(mesh), stats, key, c.data);
    return true;
  }
  if (geometry.empty()) return noGeometry(cacheName);
  BakeOutput out = bakeOrLoad(geometry, config_.build, config_.cacheDir, cacheName, key);
  for (const auto& w : out.warnings) Log::warning(w);
  // Loads from disk don't count as bakes.
  if (out.stats.source == NavBakeSource::Baked) ++bakeCount_;
  std::unique_ptr<NavMeshData> mesh = out.data ? NavMeshData::create(*out.data) : nullptr;
  if (!mesh) {
    clearMesh();
    lastBake_ = out.stats;
    // An error is already set when the bake itself failed. It is empty when bytes arrived but
    // NavMeshData rejected them.
    if (lastBake_.error.empty()) lastBake_.error = "the navmesh data could not be loaded";
    lastBake_.source = NavBakeSource::None;
    Log::warning("No navmesh for '{}': {}", cacheName, lastBake_.error);
    return false;
  }
  // Counted from the mesh because a disk cache hit leaves the polygon count unset.
  out.stats.polygons = mesh->polygonCount();
  install(std::move(mesh), out.stats, key, out.data);
  return true;
}

bool NavMeshSystem::noGeometry(const std::string& cacheName) {
  clearMesh();
  lastBake_ = {};
  lastBake_.error = "the scene has no static colliders to bake";
  // Menus and cut scenes have nothing to walk on; that only matters when agents want to walk.
  if (!agents_.empty()) Log::warning("No navmesh for '{}': {}", cacheName, lastBake_.error);
  return false;
}

void NavMeshSystem::bakeInBackground(const std::string& cacheName) {
  for (auto& job : jobs_) job->stale = true;
  NavGeometry geometry = collectStaticGeometry(engine_);
  uint64_t key = navBakeKey(geometry, config_.build);
  // The mesh in use already matches, so it stays and no job is started. Earlier jobs are stale by
  // now and can't replace it.
  if (impl_->mesh && impl_->meshKey == key) return;
  // A level baked earlier in this run is installed at once; only real work goes to a thread.
  for (const auto& c : impl_->memory)
    if (c.key == key) {
      // bakeNow collects the geometry again and finds the same entry by its key.
      bakeNow(cacheName);
      return;
    }
  if (geometry.empty()) {
    noGeometry(cacheName);
    return;
  }
  clearMesh();
  auto job = std::make_unique<BakeJob>();
  job->geometry = std::move(geometry);
  job->settings = config_.build;
  job->cacheDir = config_.cacheDir;
  job->name = cacheName;
  job->key = key;
  // jobs_ holds pointers to jobs, so this address stays good when the container grows. The job
  // must outlive its thread, which is why reapFinishedJobs joins before erasing.
  BakeJob* raw = job.get();
  raw->worker = std::thread([raw] {
    raw->output = bakeOrLoad(raw->geometry, raw->settings, raw->cacheDir, raw->name, raw->key);
    // The release store pairs with the acquire load in pollBake: whoever sees done as true also
    // sees the whole output.
    raw->done.store(true, std::memory_order_release);
  });
  jobs_.push_back(std::move(job));
}

// Checking the last job is enough, since each new bake marks all earlier ones stale before adding
// its own.
bool NavMeshSystem::isBaking() const { return !jobs_.empty() && !jobs_.back()->stale; }

void NavMeshSystem::waitForBake() {
  if (!isBaking()) return;
  // After the join, done is set, so pollBake is sure to take the result in this same call.
  if (jobs_.back()->worker.joinable()) jobs_.back()->worker.join();
  pollBake();
}

void NavMeshSystem::pollBake() {
  if (jobs_.empty()) return;
  BakeJob& job = *jobs_.back();
  if (job.stale || !job.done.load(std::memory_order_acquire)) return;
  if (job.worker.joinable()) job.worker.join();
  // Marked before the result is examined, so it is handled once whether or not it loads, and
  // reapFinishedJobs may then remove the job.
  job.stale = true;
  for (const auto& w : job.output.warnings) Log::warning(w);
  if (job.output.stats.source == NavBakeSource::Baked) ++bakeCount_;
  std::unique_ptr<NavMeshData> mesh = job.output.data ? NavMeshData::create(*job.output.data) : nullptr;
  // Unlike bakeNow, no clearMesh here: bakeInBackground called it before starting the job.
  if (!mesh) {
    lastBake_ = job.output.stats;
    if (lastBake_.error.empty()) lastBake_.error = "the navmesh data could not be loaded";
    lastBake_.source = NavBakeSource::None;
    Log::warning("No navmesh for '{}': {}", job.name, lastBake_.error);
    return;
  }
  job.output.stats.polygons = mesh->polygonCount();
  install(std::move(mesh), job.output.stats, job.key, job.output.data);
}

void NavMeshSystem::reapFinishedJobs() {
  // Destroying a std::thread that is still joinable terminates the program, so a stale job stays
  // in the list until its worker has finished and been joined.
  std::erase_if(jobs_, [](const std::unique_ptr<BakeJob>& job) {
    if (!job->stale || !job->done.load(std::memory_order_acquire)) return false;
    if (job->worker.joinable()) job->worker.join();
    return true;
  });
}

}  // namespace engine
