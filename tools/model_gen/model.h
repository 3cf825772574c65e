// Model: what one recipe builds — named parts (each with its engine material and its own
// object origin), named points such as the muzzle, and for characters the bone each part rides.
// The model set bakes, checks and writes these; the recipes in gun_models, prop_models,
// arm_models and character_models fill them.
#pragma once

#include "tools/model_gen/model_mesh.h"

#include <string>
#include <vector>

namespace model_gen {

enum class ModelKind { Gun, Prop, Arms, Character };

struct ModelPart {
  std::string name;      // node name and the stem of the part's .glb
  std::string material;  // engine material asset, "materials/gun_metal.json"
  ModelMesh mesh;        // in the model's frame
  // Where the part's game object sits in the model's frame: the part file holds mesh - origin.
  // For character parts this is the bone's bind position.
  glm::vec3 origin{0};
  int bone = -1;  // humanoid bone index for character parts
};

struct ModelPoint {
  std::string name;  // "Muzzle"
  glm::vec3 position;
};

struct Model {
  std::string name;
  ModelKind kind = ModelKind::Prop;
  std::vector<ModelPart> parts;
  std::vector<ModelPoint> points;

  size_t triangleCount() const;
  ModelPart& add(std::string partName, std::string material, ModelMesh mesh, glm::vec3 origin = glm::vec3(0));
};

// Highest-detail triangle budgets the checks hold each kind to.
size_t triangleBudget(ModelKind kind);

// Detail levels: 0 is what the game shows up close; 1 and 2 roughly halve the triangles again.
constexpr int kLodCount = 3;

// A recipe builds the model at one level of detail (segment counts, cell sizes follow `lod`).
using ModelRecipe = Model (*)(int lod);

}  // namespace model_gen
