// ObjectBuilder: makes game objects from their JSON description in a scene or prefab file: name,
// tag, layer (by number or by the engine's layer names), active flag, transform, components
// with their fields, children, and prefab instances with their overrides ({"Type": {fields}} or
// {"child/path:Type": {fields}}). Objects are created under construction; the caller resolves
// references (resolveRefs) and then finishes construction, which awakens them. Used by the
// scene loader and the prefab cache.
#pragma once

#include "engine/io/load_report.h"
#include "engine/io/value_reader.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;
class Transform;
struct TypeInfo;

namespace io_detail {

class ObjectBuilder {
 public:
  // The most objects one scene (or one prefab file) may make, prefab instances included. The
  // largest level makes a few thousand.
  static constexpr int kMaxObjectsPerScene = 20000;

  // `prefabFiles`: prefab files already read (by asset path), or nullptr to read them here.
  ObjectBuilder(Engine& engine, Scene* scene, bool asTemplate, LoadReport& report,
                const std::map<std::string, nlohmann::json>* prefabFiles)
      : engine_(engine),
        scene_(scene),
        asTemplate_(asTemplate),
        report_(report),
        values_(engine, report),
        prefabCache_(prefabFiles) {}

  GameObject* buildObject(const nlohmann::json& j, Transform* parent, ObjectScope& scope,
                          const std::string& idPrefix, const std::string& path, int depth);
  void resolveRefs() { values_.resolveRefs(); }

 private:
  using json = nlohmann::json;
  void readTransform(const json& j, Transform& t, const std::string& path);
  void readComponent(const json& j, GameObject& go, const std::string& path, const ObjectScope& scope);
  void applyFields(const json& j, Component& c, const TypeInfo& type, const std::string& path,
                   const ObjectScope& scope, bool skipType);
  GameObject* buildPrefabInstance(const json& j, Transform* parent, ObjectScope& scope, const std::string& id,
                                  const std::string& path, int depth);
  void applyObjectKeys(const json& j, GameObject& go, const std::string& path);

  Engine& engine_;
  Scene* scene_;
  bool asTemplate_;
  LoadReport& report_;
  ValueReader values_;
  const std::map<std::string, json>* prefabCache_;
  std::vector<std::unique_ptr<ObjectScope>> prefabScopes_;
  std::vector<std::string> prefabStack_;  // the prefab files being expanded, outermost first
  std::set<std::string> reportedCycles_;
  int objectsBuilt_ = 0;
  bool budgetReported_ = false;
};

}  // namespace io_detail
}  // namespace engine
