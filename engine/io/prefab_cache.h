// The prefab cache: the template hierarchy of each prefab file, built once per engine (a slot of
// the engine's context) and never active; instantiate copies it. Scene fields that name a prefab
// by path refer to its template.
#pragma once

#include "engine/core/object.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Engine;
class GameObject;

// One engine's prefab templates by asset path.
struct PrefabCache {
  std::unordered_map<std::string, ObjectHandle> templates;
};

// The template hierarchy of a prefab file (built once per engine, never active); nullptr and an
// error when the file is missing or broken.
GameObject* loadPrefab(Engine& engine, std::string_view assetPath);

}  // namespace engine
