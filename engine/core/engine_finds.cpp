// Engine: finding objects by name, path and tag among the live objects of the scenes.
#include "engine/core/engine.h"

namespace engine {

// Returns a snapshot, so the caller may create or destroy objects while going through it, though a
// pointer dies with its object. The callback's return value steers the walk: true goes on, false
// stops it.
std::vector<GameObject*> Engine::liveObjects(bool includeInactive) const {
  std::vector<GameObject*> out;
  out.reserve(liveObjectCount_);
  forEachLiveObject(includeInactive, [&](GameObject& go) {
    out.push_back(&go);
    return true;
  });
  return out;
}

// Slots emptied by freeGameObject stay null until compactLists, so they are skipped along with
// templates; the size of objects_ would count too many.
size_t Engine::objectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o && !o->template_) ++n;
  return n;
}

// Without a slash the name may match an object at any depth. With one, the first part must name a
// root and the rest is looked up below it: "/Ship/Gun/Tip" gives root "Ship" and then "Gun/Tip".
GameObject* Engine::find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  GameObject* found = nullptr;
  forEachLiveObject(false, [&](GameObject& go) {
    if (slash == std::string_view::npos) {
      if (go.name() == path) found = &go;
    } else if (!go.transform().parent() && go.name() == rootName) {
      Transform* t = go.transform().find(path.substr(slash + 1));
      // The walk vouches only for the root, so the object at the end of the path needs its own
      // check for being active.
      if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
    }
    // A root with the right name but without the rest of the path leaves found null, so the search
    // goes on to other roots of that name.
    return found == nullptr;
  });
  return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachLiveObject(false, [&](GameObject& go) {
    if (go.compareTag(tag)) found = &go;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachLiveObject(false, [&](GameObject& go) {
    if (go.compareTag(tag)) out.push_back(&go);
    return true;
  });
  return out;
}

GameObject* findGameObject(std::string_view nameOrPath) { return Engine::require().find(nameOrPath); }
GameObject* findWithTag(std::string_view tag) { return Engine::require().findWithTag(tag); }
std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) {
  return Engine::require().findGameObjectsWithTag(tag);
}

}  // namespace engine
