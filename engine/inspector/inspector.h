// Inspector: the model behind the F1 developer overlay — the scene tree (active scene, then the
// persistent scene) in hierarchy order, and each component's reflected fields as text, with
// edits written back through the reflection registry. Everything here is plain data built from
// an Engine, so it runs headless and is tested without a window; the ImGui drawing lives in
// inspector_overlay.h and only reads this model. Main thread only; nothing is cached between
// calls, so the model is always the current frame's state.
#pragma once

#include "engine/core/object.h"
#include "engine/core/reflection.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Component;
class GameObject;

// One game object in the tree. `depth` is 0 for a scene's root objects.
struct InspectorNode {
  std::string name;
  std::string scene;        // the scene's name
  bool persistent = false;  // in the persistent scene (survives loads)
  int depth = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;        // false: greyed out in the overlay
  ObjectHandle handle;                  // resolve with Object::resolve; stays valid if the object dies
  std::vector<std::string> components;  // registered type names, in order
};

// One reflected field of a component, its value as text.
struct InspectorField {
  std::string name;
  std::string typeName;
  FieldKind kind = FieldKind::Int;
  std::string value;
  bool editable = false;  // bool, int, float, double, string, Vector3, Color
};

class Inspector {
 public:
  // Every object of the active scene, then of the persistent scene, parents before children.
  static std::vector<InspectorNode> sceneTree(Engine& engine);
  // The registered fields of `c` (base types' fields first); empty for an unregistered type.
  static std::vector<InspectorField> fieldsOf(Component& c);
  // The registered type name of `c`, or "(unregistered)".
  static std::string typeNameOf(const Component& c);
  // Parses `text` into field `name` of `c`. Returns false, leaves the field unchanged and puts
  // the reason in `message` (and the log) when the field is missing, not editable, or the text
  // does not fit its type.
  static bool setField(Component& c, std::string_view name, std::string_view text,
                       std::string* message = nullptr);
  // The text of one field value (also used for list elements and struct members).
  static std::string valueText(const FieldType& type, const void* field);
  // The scene tree and every component's fields, written to the log (for headless builds and
  // bug reports).
  static void dump(Engine& engine);
  static std::string dumpText(Engine& engine);
};

}  // namespace engine
