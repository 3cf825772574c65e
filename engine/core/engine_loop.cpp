// Engine: the frame (tick) and the per-frame call lists of behaviours.
#include "engine/core/engine.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

void Engine::tick(float unscaledDeltaTime) {
  CurrentScope scope(this);

  for (auto& s : systems_) s->beginFrame();  // 1

  // 2: time
  float udt = std::clamp(unscaledDeltaTime, 0.0f, time_.maximumDeltaTime);
  // The step was clamped above, so a long stall cannot make the game leap. With a maximum of 0.1
  // and a timeScale of 0.5, a frame of 2 seconds counts as 0.1 unscaled and 0.05 scaled.
  time_.unscaledDeltaTime = udt;
  time_.deltaTime = udt * time_.timeScale;
  time_.unscaledTime += udt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // Starts come before the fixed steps and updates, so a behaviour's start has run before its
  // first fixedUpdate or update.
  runStarts();      // 3
  runFixedSteps();  // 4
  dispatch(
      kUpdate, &Behaviour::hasUpdate_, [](Behaviour* b) { b->update(); }, "update");  // 5
  runRoutines();                                                                      // 6
  runInvokes();
  for (auto& s : systems_) s->animate(time_.deltaTime);  // 7
  for (auto& s : systems_) s->navigate(time_.deltaTime);
  dispatch(
      kLateUpdate, &Behaviour::hasLateUpdate_, [](Behaviour* b) { b->lateUpdate(); }, "lateUpdate");  // 8
  // Removal waits until all updates are over, so objects destroyed with destroy stay in memory for
  // the rest of the frame's calls. Compaction follows the scene changes to take in their gaps as
  // well.
  runDestructions();                                                                                  // 9
  scenes_->processPending();
  compactLists();
  for (auto& s : systems_) s->endFrame();  // 10
}

// Handles are queued rather than pointers, since a behaviour may be destroyed between its first
// enabling and this pass.
void Engine::runStarts() {
  // Starts queued by other starts run in this same pass, before anyone's first update.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    auto* b = static_cast<Behaviour*>(Object::resolve(startQueue_[i]));
    if (!b) continue;
    b->startQueued_ = false;
    // A behaviour disabled in the meantime is dropped here; with startQueued_ cleared, its next
    // enabling queues it again.
    if (b->started_ || b->destroyed_ || !b->activeAndEnabled_) continue;
    // Must come before addToCallLists, which asserts it, and before start, so that a disable and
    // enable inside start does not queue another one.
    b->started_ = true;
    ENGINE_ASSERT(b->listIndex_[kAll] == -1, "a behaviour starts while already in the list of all");
    if (dispatching_ == 0) {
      b->listIndex_[kAll] = static_cast<int>(lists_[kAll].size());
      lists_[kAll].push_back(b);
    }
    addToCallLists(*b);
    guarded(b, "start", [b] { b->start(); });
  }
  startQueue_.clear();
}

// Saves up scaled time and spends it in equal steps: with a step of 0.02, a frame of 0.05 runs two
// steps and carries about 0.01 over. A frame may therefore run none or several. fixedDeltaTime
// must be above zero for the loop to end.
void Engine::runFixedSteps() {
  if (time_.timeScale <= 0.0f) return;
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // The small tolerance keeps a rounding error in the sum from putting off a step that is due.
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    dispatch(
        kFixedUpdate, &Behaviour::hasFixedUpdate_, [](Behaviour* b) { b->fixedUpdate(); }, "fixedUpdate");
    for (auto& s : systems_) s->physicsStep(static_cast<float>(step));
    time_.inFixedStep = false;
  }
}

// Calls one callback on each behaviour of a list. p is declared outside the try block, so after an
// exception it still tells which behaviour threw, and the walk can go on behind it.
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
        // The list of all also holds started behaviours that are now disabled, so it alone needs
        // this check.
        if (which == kAll && !(b->activeAndEnabled_ && b->*has)) continue;
        call(b);
      }
    } catch (const MissingReference& e) {
      reportMissingReference(*p, e, name);
      // Without this step the loop would call the same behaviour again and throw again.
      ++p;
    } catch (const std::exception& e) {
      reportException(*p, e, name);
      ++p;
    }
  }
  ENGINE_ASSERT(dispatching_ > 0, "dispatch depth below zero");
  ENGINE_ASSERT(list.data() == begin, "a call list grew while it was walked");
  // Only the outermost dispatch adds the waiting behaviours, since an outer walk may still be
  // using the list. A null entry is a behaviour that left again while it waited.
  if (--dispatching_ == 0) {
    for (auto [k, b] : pendingListAdds_) {
      if (!b) continue;
      b->listIndex_[k] = static_cast<int>(lists_[k].size());
      lists_[k].push_back(b);
    }
    pendingListAdds_.clear();
  }
}

// listIndex_ has three states: -1 for not listed, kPendingSlot for waiting in pendingListAdds_,
// and otherwise the position in the list. Testing for -1 keeps a behaviour from being listed
// twice.
void Engine::addToCallLists(Behaviour& b) {
  bool Behaviour::*flags[4] = {nullptr, &Behaviour::hasUpdate_, &Behaviour::hasFixedUpdate_,
                               &Behaviour::hasLateUpdate_};
  for (int k = kUpdate; k <= kLateUpdate; ++k) {
    if (b.listIndex_[k] != -1 || !(b.*flags[k])) continue;
    ENGINE_ASSERT(b.started_ && b.activeAndEnabled_, "only started, active behaviours join the call lists");
    if (dispatching_ > 0) {
      b.listIndex_[k] = kPendingSlot;
      pendingListAdds_.push_back({k, &b});
      continue;
    }
    b.listIndex_[k] = static_cast<int>(lists_[k].size());
    lists_[k].push_back(&b);
  }
}

// Undoes addToCallLists in either state: a waiting entry is blanked so that it never joins, a
// listed one leaves a null slot for compactLists.
void Engine::removeFromCallLists(Behaviour& b) {
  for (int k = kUpdate; k <= kLateUpdate; ++k) {
    int index = b.listIndex_[k];
    if (index == kPendingSlot) {
      for (auto& entry : pendingListAdds_)
        if (entry.first == k && entry.second == &b) entry.second = nullptr;
    } else if (index >= 0) {
      ENGINE_ASSERT(
          static_cast<size_t>(index) < lists_[k].size() && lists_[k][static_cast<size_t>(index)] == &b,
          "a behaviour's call-list index is out of step with the list");
      lists_[k][static_cast<size_t>(index)] = nullptr;
      needsCompaction_ = true;
    }
    b.listIndex_[k] = -1;
  }
}

// Goes through the list of all, with started_ as the flag to test, because this call has no list
// of its own.
void Engine::sendApplicationFocus(bool focused) {
  dispatch(
      kAll, &Behaviour::started_, [focused](Behaviour* b) { b->onApplicationFocus(focused); },
      "onApplicationFocus");
}

}  // namespace engine
