/*
 * Switches game objects on and off through the hierarchy and puts components on them. An object's
 * own flag is combined with its parent's state, and the result is cached and pushed down the tree.
 * The ways of adding a component meet in attach(), which stores it before telling the engine.
 * transform_ must be set before setActive() or the hierarchy calls run.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

#include <algorithm>

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::warning("'{}': layer {} is outside 0..31; kept {}", name_, layer, layer_);
    return;
  }
  layer_ = layer;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent, so its own flag decides.
  Transform* p = transform_->parent();
  updateActiveInHierarchy(p ? p->gameObject().activeInHierarchy_ : true);
}

// An unchanged result ends the walk: switching on a child of an inactive parent records
// activeSelf_ but reaches no component.
void GameObject::updateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && !template_ && !constructing_;
  if (now == activeInHierarchy_) return;
  // Stored before the callbacks so that they see the new state. The loop below goes by index
  // because a callback may add a component and reallocate the list.
  activeInHierarchy_ = now;
  // Components of this object first, then the children: a parent is awake before them.
  if (Engine* e = Engine::current())
    for (size_t i = 0; i < components_.size(); ++i) e->refreshComponent(*components_[i]);
  // The children are walked over a copy (a callback may re-parent one); a few fit on the stack,
  // so switching a panel on or off costs no allocation.
  const std::vector<Transform*>& children = transform_->children_;
  constexpr size_t kOnStack = 16;
  if (children.size() <= kOnStack) {
    Transform* copy[kOnStack];
    const size_t n = children.size();
    std::copy(children.begin(), children.end(), copy);
    for (size_t i = 0; i < n; ++i) copy[i]->gameObject().updateActiveInHierarchy(now);
  } else {
    for (Transform* child : std::vector<Transform*>(children))
      child->gameObject().updateActiveInHierarchy(now);
  }
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  // The first Transform passes while transform_ is still null; a refused one is freed with c.
  if (dynamic_cast<Transform*>(c.get()) && transform_) {
    Log::error("'{}' already has a Transform", name_);
    return nullptr;
  }
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (Engine* e = Engine::current()) e->componentAdded(*raw);
  return raw;
}

Component* GameObject::addComponent(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::instance().find(typeName);
  if (!t || !t->create) {
    Log::error("'{}': no component type named '{}'", name_, typeName);
    return nullptr;
  }
  return attach(t->create());
}

int GameObject::childObjectCount() const { return transform_->childCount(); }
GameObject* GameObject::childObject(int i) const { return &transform_->getChild(i)->gameObject(); }
GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

}  // namespace engine
