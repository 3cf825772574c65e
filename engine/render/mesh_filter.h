// MeshFilter: holds the mesh an object shows; its MeshRenderer draws it with a material. The
// mesh is a shared asset ("builtin/cube", "models/crate.gltf") or one made in code.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/render/mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  void setMesh(std::shared_ptr<Mesh> m);
  static constexpr const char* kTypeName = "MeshFilter";
  static void reflect(TypeBuilder<MeshFilter>& t);
};

}  // namespace engine
