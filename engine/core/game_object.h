// GameObject: a named thing in a scene with one Transform and any number of components.
// It has a tag, a layer (0..31, named in assets/config/layers.json; 2 is "Ignore Raycast") and an
// active flag; it is active in the hierarchy when it and all its parents are active.
// Objects are created through the Engine (createGameObject, instantiate, scene loading) and
// removed with Engine::destroy; the engine owns them.
#pragma once

#include "engine/core/fwd.h"
#include "engine/core/object.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  // True for prefab templates and their parts: never active, never found, only copied.
  bool isTemplate() const { return template_; }
  // True once destroy() was called on it or a parent (it goes at the end of the frame or delay).
  bool isDestroying() const { return destroyPending_; }

  // Adds a component at run time: awake() and, when active and enabled, onEnable() run at once.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    detail::noteBehaviourCalls<T>(raw);
    attach(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
  // Adds a registered type by name; nullptr and an error when the name is unknown.
  Component* addComponent(std::string_view typeName);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // This object, then its parents.
  template <class T>
  T* getComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* componentAt(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }
  // Hierarchy through objects (the same as through transform()).
  int childObjectCount() const;
  GameObject* childObject(int i) const;
  GameObject* parentObject() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class ObjectPool;
  GameObject();
  Component* attach(std::unique_ptr<Component> c);
  void updateActiveInHierarchy(bool parentActive);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::string name_ = "GameObject";
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroyPending_ = false;
  bool constructing_ = false;  // fields are still being loaded: lifecycle calls wait
  bool removing_ = false;      // being torn down right now
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t storeIndex_ = 0;       // position in the engine's object store
  ObjectPool* pool_ = nullptr;  // set on a pooled copy's root: destroying it parks it there
};

}  // namespace engine

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (int i = 0, n = childObjectCount(); i < n; ++i) {
    childObject(i)->collectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parentObject())
    if (auto* c = g->template getComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
