/*
 * Turns a table of parent names and local offsets into the bone list, once, on first use, and
 * hands out the same list from then on. World positions and paths are built from the parent's
 * finished entry, so each parent must stand above its children in the table. A bone's index is its
 * row, which the glTF writer relies on for its joints.
 */
#include "tools/model_gen/humanoid_skeleton.h"

namespace model_gen {

const std::vector<HumanoidBone>& humanoidBones() {
  static const std::vector<HumanoidBone> bones = [] {
    struct Row {
      const char* name;
      const char* parent;
      glm::vec3 local;
    };
    const Row rows[] = {
        {"Hips", nullptr, {0, 1, 0}},
        {"Spine", "Hips", {0, 0.12f, 0}},
        {"Chest", "Spine", {0, 0.22f, 0}},
        {"Neck", "Chest", {0, 0.22f, 0}},
        {"Head", "Neck", {0, 0.1f, 0}},
        {"LeftUpperArm", "Chest", {-0.2f, 0.18f, 0}},
        {"LeftLowerArm", "LeftUpperArm", {0, -0.3f, 0}},
        {"LeftHand", "LeftLowerArm", {0, -0.27f, 0}},
        {"RightUpperArm", "Chest", {0.2f, 0.18f, 0}},
        {"RightLowerArm", "RightUpperArm", {0, -0.3f, 0}},
        {"RightHand", "RightLowerArm", {0, -0.27f, 0}},
        {"LeftUpperLeg", "Hips", {-0.1f, -0.05f, 0}},
        {"LeftLowerLeg", "LeftUpperLeg", {0, -0.45f, 0}},
        {"LeftFoot", "LeftLowerLeg", {0, -0.45f, 0}},
        {"RightUpperLeg", "Hips", {0.1f, -0.05f, 0}},
        {"RightLowerLeg", "RightUpperLeg", {0, -0.45f, 0}},
        {"RightFoot", "RightLowerLeg", {0, -0.45f, 0}},
    };
    std::vector<HumanoidBone> out;
    for (const Row& r : rows) {
      HumanoidBone b{r.name, -1, r.local, r.local, r.name};
      if (r.parent) {
        for (size_t i = 0; i < out.size(); ++i)
          if (out[i].name == r.parent) b.parent = static_cast<int>(i);
        // No rotations, so offsets simply add: LeftHand ends at x = -0.2, y = 0.95. An unmatched
        // parent name would leave the index at -1, which is not usable here.
        b.world = out[b.parent].world + r.local;
        b.path = out[b.parent].path + "/" + r.name;
      }
      out.push_back(b);
    }
    return out;
  }();
  return bones;
}

// Names must match exactly, including case.
int humanoidBone(const std::string& name) {
  const auto& bones = humanoidBones();
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace model_gen
