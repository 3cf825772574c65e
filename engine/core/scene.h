// Scene: a set of root game objects loaded together (a level, the menu). The engine also keeps a
// persistent scene for objects marked to survive loads (dontDestroyOnLoad). A scene is replaced
// as a whole by SceneManager; the old one's objects are destroyed first.
#pragma once

#include "engine/core/fwd.h"

#include <string>
#include <vector>

namespace engine {

class Scene {
 public:
  Scene(std::string name, std::string path, int buildIndex)
      : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // Position in assets/build.json, or -1 for a scene that is not in the build list.
  int buildIndex() const { return buildIndex_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  bool isLoaded() const { return loaded_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneManager;
  std::string name_;
  std::string path_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
