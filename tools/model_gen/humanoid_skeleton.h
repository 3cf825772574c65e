// The humanoid skeleton the characters are skinned to: the same bones, parents and bind
// positions as the animation generator's rig (anim/humanoid.rig.json, which a test holds this
// table to), so its clips drive the models. The bind pose has no rotations: a bone's frame is
// the character's frame moved to the bone's joint.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace model_gen {

struct HumanoidBone {
  std::string name;
  int parent;        // index, -1 for the root
  glm::vec3 local;   // position in the parent's frame
  glm::vec3 world;   // bind position in the character's frame (feet on y = 0)
  std::string path;  // "Hips/Spine/Chest" as the clips and prefabs name it
};

const std::vector<HumanoidBone>& humanoidBones();
int humanoidBone(const std::string& name);  // index, or -1

}  // namespace model_gen
