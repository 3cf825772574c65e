/*
 * Steps the listed animators once a frame and lets them join or leave even from inside a step.
 * Each animator stores its own slot index, so leaving needs no search. The functions at the end
 * plug the system and the asset loaders into the engine.
 */
#include "engine/anim/anim_system.h"

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/io/asset_database.h"

#include <algorithm>

namespace engine {

void AnimSystem::animate(float dt) {
  Engine* e = Engine::current();
  const float unscaled = e ? e->time().unscaledDeltaTime : dt;
  // Animators enabled during the step (by an event or a behaviour) start with the next one.
  const size_t n = animators_.size();
  iterating_ = true;
  // Goes by index, because add() may grow the vector and move its storage while an animator is
  // advancing.
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    a->advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
  }
  iterating_ = false;
  if (holes_) compact();
}

size_t AnimSystem::animatorCount() const {
  return static_cast<size_t>(
      std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimSystem::add(Animator& a) {
  if (a.system_ == this && a.systemIndex_ >= 0) return;
  a.system_ = this;
  a.systemIndex_ = static_cast<int>(animators_.size());
  animators_.push_back(&a);
}

void AnimSystem::remove(Animator& a) {
  if (a.system_ != this || a.systemIndex_ < 0) return;
  // Only nulls the slot, so the indices a running animate() relies on stay put until its loop is
  // over.
  animators_[static_cast<size_t>(a.systemIndex_)] = nullptr;
  a.systemIndex_ = -1;
  holes_ = true;
  if (!iterating_) compact();
}

void AnimSystem::compact() {
  size_t out = 0;
  for (Animator* a : animators_) {
    if (!a) continue;
    a->systemIndex_ = static_cast<int>(out);
    // out never passes the slot being read, so packing in place loses nothing: [A, null, B]
    // becomes [A, B] and B's index goes from 2 to 1.
    animators_[out++] = a;
  }
  animators_.resize(out);
  holes_ = false;
}

void installAnim(Engine& engine) {
  if (!engine.system<AnimSystem>()) engine.addSystem<AnimSystem>();
}

void registerAnimTypes() {
  TypeRegistry::instance().add<Animator, Component>();
  auto& db = AssetDatabase::instance();
  db.registerLoader<AnimationClip>(
      [](const std::filesystem::path& f, const std::string& p) { return AnimationClip::loadFile(f, p); });
  db.registerLoader<AnimatorController>([](const std::filesystem::path& f, const std::string& p) {
    return AnimatorController::loadFile(f, p);
  });
}

}  // namespace engine
