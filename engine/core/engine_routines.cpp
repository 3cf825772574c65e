// Engine: the routines (coroutines) of behaviours: start, resume at step 6, stop.
#include "engine/core/engine.h"

#include "engine/core/log.h"

namespace engine {

// Runs the routine up to its first wait before returning, so the id handed back may belong to a
// routine that has already ended. The task of such a routine stays in tasks_ until runRoutines
// sweeps it out.
Behaviour::RoutineId Engine::startRoutine(Behaviour& owner, Routine routine) {
  if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
    Log::warning("A routine of {} could not start because '{}' is inactive", owner.typeName(), owner.name());
    return {};
  }
  // From here on the engine owns the coroutine frame, and finishTask destroys it.
  Routine::Handle h = routine.release();
  if (!h) return {};
  // Tasks of ended routines are kept for the next one: a routine per hit allocates no task.
  std::unique_ptr<RoutineTask> task;
  if (!spareTasks_.empty()) {
    task = std::move(spareTasks_.back());
    spareTasks_.pop_back();
    *task = RoutineTask{};
  } else {
    task = std::make_unique<RoutineTask>();
  }
  // A new id for each start, even on a reused task, so an old RoutineId cannot stop a later
  // routine.
  task->id = nextTaskId_++;
  task->owner = &owner;
  task->top = h;
  task->leaf = h;
  h.promise().task = task.get();
  // Tasks live on the heap, so this pointer holds even if the routine starts others and tasks_
  // grows.
  RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  // Every task made is live or spare, and never more are made than were live at once: this
  // room keeps the spare list from growing when routines end.
  if (spareTasks_.capacity() < tasks_.capacity()) spareTasks_.reserve(tasks_.capacity());
  uint64_t id = raw->id;
  resumeTask(*raw);
  return {id};
}

// Runs one stretch of a routine, up to its next wait or its end. While running is set, a stop only
// leaves a request, since a coroutine frame must not be destroyed while it executes; the request
// is honoured here afterwards.
void Engine::resumeTask(RoutineTask& task) {
  CurrentScope current(this);
  ENGINE_ASSERT(task.leaf && !task.leaf.done(), "resuming a routine that has no frame to resume");
  ENGINE_ASSERT(!task.running, "a routine resumed from inside itself");
  task.running = true;
  task.wait = {};
  task.leaf.resume();
  task.running = false;
  if (task.top.done() || task.stopRequested) finishTask(task);
}

// An empty top marks a task as ended. That makes a second call harmless and tells runRoutines that
// the task can be reused.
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
  // Comes after the report, because the stored exception belongs to the promise inside this frame.
  task.top.destroy();
  task.top = {};
  task.leaf = {};
  task.owner = nullptr;
}

// The count is taken up front: a routine started during this pass has already run its first
// stretch in startRoutine and is next looked at in the next pass.
void Engine::runRoutines() {
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = tasks_[i].get();
    if (!t || !t->top || t->running) continue;
    const RoutineWait& w = t->wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
        ready = true;
        break;
      case RoutineWait::Kind::Seconds:
        // Both a later frame and the time are required. With afterFrame 7 and until 3.0, frame 8
        // at time 2.9 still waits and frame 9 at 3.05 resumes.
        ready = time_.frameCount > w.afterFrame && time_.time >= w.until;
        break;
      case RoutineWait::Kind::Frame:
        ready = time_.frameCount > w.afterFrame;
        break;
      case RoutineWait::Kind::Until:
        if (time_.frameCount > w.afterFrame) {
          Behaviour* owner = t->owner;
          // Asked once per frame; an empty predicate leaves ready false.
          guarded(owner, "a routine's wait", [&] { ready = w.predicate && w.predicate(); });
        }
        break;
    }
    if (ready) resumeTask(*t);
  }
  // Moves ended tasks to the spare list and closes the gaps in place, keeping the order of the
  // rest. A running task stays even without a top, as resumeTask still uses it.
  size_t kept = 0;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (!tasks_[i]->top && !tasks_[i]->running)
      spareTasks_.push_back(std::move(tasks_[i]));
    else
      tasks_[kept++] = std::move(tasks_[i]);
  }
  tasks_.resize(kept);
}

// Owner and id must both match, so a behaviour cannot stop another's routine. A routine that stops
// itself runs on to its next wait and ends there.
void Engine::stopRoutine(Behaviour& owner, Behaviour::RoutineId id) {
  for (auto& t : tasks_) {
    if (!t->top || t->owner != &owner || t->id != id.value) continue;
    if (t->running)
      t->stopRequested = true;
    else
      finishTask(*t);
  }
}

void Engine::stopAllRoutines(Behaviour& owner) {
  for (auto& t : tasks_) {
    if (!t->top || t->owner != &owner) continue;
    if (t->running)
      t->stopRequested = true;
    else
      finishTask(*t);
  }
}

// Tasks that ended but are not yet swept out, and those asked to stop, do not count.
size_t Engine::runningRoutineCount() const {
  size_t n = 0;
  for (auto& t : tasks_)
    if (t->top && !t->stopRequested) ++n;
  return n;
}

}  // namespace engine
