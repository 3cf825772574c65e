// Engine: copies of a hierarchy (instantiate), with references into the copied hierarchy
// remapped to the copy.
#include "engine/core/engine.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"

#include <unordered_map>

namespace engine {

namespace {

using CopyMap = std::unordered_map<const Object*, Object*>;

// Copies one object with its components, then its children by recursion, and records each source
// and its copy in map. Everything stays under construction, so componentAdded awakens nothing
// before finishConstruction. Only the top object is renamed: "Rock" with a child "Chip" gives
// "Rock(Clone)" with "Chip".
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
    // createUnderConstruction already made the copy's Transform, and its values were set above;
    // copying it again would give the object two.
    if (dynamic_cast<const Transform*>(c.get())) continue;
    const TypeInfo* t = registry.typeOf(*c);
    if (!t || !t->create) {
      Log::error("'{}': a component of an unregistered type cannot be copied; the copy lacks it", src.name());
      continue;
    }
    std::unique_ptr<Component> nc = t->create();
    nc->setEnabled(c->enabled());
    // Object references are copied as they are and still point into the original; instantiate
    // remaps them once the whole tree exists.
    for (const FieldInfo* f : t->allFields())
      f->type->copy(f->address(nc.get()), f->address(const_cast<Component*>(c.get())));
    // Recorded before the move below, which leaves nc empty.
    map[c.get()] = nc.get();
    copy->addComponent(std::move(nc));
  }
  for (int i = 0, n = src.childObjectCount(); i < n; ++i) {
    GameObject* child = cloneTree(e, *src.childObject(i), scene, map, false);
    // The local position, rotation and scale were already copied, so the child must be attached
    // without recomputing them from its world placement.
    child->transform().setParent(&ct, false);
  }
  return copy;
}

void remapValue(const FieldType& type, void* addr, const CopyMap& map);

void remapStruct(const StructInfo& info, void* addr, const CopyMap& map) {
  for (const FieldInfo& f : info.fields) remapValue(*f.type, f.address(addr), map);
}

// Rewrites the references held in one field, going down into lists and structs. With a list of two
// references, one to a child of the original and one to an object elsewhere, the first is changed
// to the copied child and the second stays as it is.
void remapValue(const FieldType& type, void* addr, const CopyMap& map) {
  switch (type.kind) {
    case FieldKind::ObjectRef: {
      Object* o = Object::resolve(type.getHandle(addr));
      // An empty reference, or one whose object is gone, has nothing to look up and is left alone.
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
      if (const StructInfo* s = TypeRegistry::instance().findStruct(type.structType))
        remapStruct(*s, addr, map);
      return;
    default:
      return;
  }
}

}  // namespace

// The order matters: clone the whole tree, remap references, place the root, and only then finish
// construction. So awake and onEnable in the copy already see its own references and its final
// position.
GameObject* Engine::instantiate(const GameObject& original, const Vector3* position,
                                const Quaternion* rotation, Transform* parent, bool worldPositionStays) {
  CurrentScope current(this);
  Scene* scene = parent ? parent->gameObject().scene() : active_.get();
  // A parent that belongs to a template must not draw the copy into the template scene, so the
  // copy is made in the active scene.
  if (scene == templates_.get()) scene = active_.get();
  CopyMap map;
  GameObject* root = cloneTree(*this, original, scene, map, true);
  // References that pointed inside the original now point at the same place in the copy.
  for (auto& [src, dst] : map) {
    // The map also holds game objects and transforms, which serve as targets of references; only
    // the other components have fields to remap. This waits until all objects are cloned because a
    // field may refer to one copied later.
    auto* c = dynamic_cast<Component*>(dst);
    if (!c || dynamic_cast<Transform*>(c)) continue;
    if (const TypeInfo* t = c->typeInfo())
      for (const FieldInfo* f : t->allFields()) remapValue(*f->type, f->address(c), map);
  }
  Transform& rt = root->transform();
  // The parent comes first because the position and rotation set next are world values, which a
  // later change of parent could disturb. With a position given there is no point in keeping the
  // old world placement.
  if (parent) rt.setParent(parent, worldPositionStays && !position);
  if (position) rt.setPosition(*position);
  if (rotation) rt.setRotation(*rotation);
  finishConstruction(*root);
  return root;
}

GameObject* instantiate(const GameObject& original) { return Engine::require().instantiate(original); }
GameObject* instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Engine::require().instantiate(original, &position, &rotation, parent);
}
GameObject* instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  return Engine::require().instantiate(original, nullptr, nullptr, parent, worldPositionStays);
}

}  // namespace engine
