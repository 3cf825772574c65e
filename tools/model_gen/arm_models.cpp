/*
 * Builds the first-person arms for the pistol, rifle and sniper rifle. Each builder places a right
 * and a left hand by offsets from the gun's position, gives a fixed elbow point, and hands both to
 * addArm, which meshes a glove and a sleeve and adds them with the arm's own origin. The lod
 * argument alters mesh fineness only, so the pose is the same at every level.
 */
#include "tools/model_gen/arm_models.h"

#include "tools/model_gen/recipe_kit.h"

#include <cmath>

namespace model_gen {

namespace {

constexpr const char* kSleeve = "materials/sleeve.json";
constexpr const char* kGlove = "materials/glove.json";
const glm::vec3 kRightArm{0, 0, 0};
const glm::vec3 kLeftArm{-0.12f, -0.08f, 0};
// Hand centres are built from this offset but elbows are not, so moving it shifts the hands and
// changes the sleeves' length.
const glm::vec3 kGunInArms{0, 0, 0.05f};

struct ArmPose {
  GripHand hand;
  glm::vec3 elbow;  // where the sleeve leaves the view, in the Arms frame
};

void addArm(Model& m, const std::string& side, const ArmPose& pose, const glm::vec3& origin, int lod) {
  const GripHand& h = pose.hand;
  // Removes the part of palmSide that runs along the grip, leaving a unit vector square to it; the
  // two must not be parallel, or nothing is left to normalise.
  glm::vec3 b =
      glm::normalize(h.palmSide - glm::normalize(h.along) * glm::dot(h.palmSide, glm::normalize(h.along)));
  // For the rifle's left hand, centre (0, 0.008, 0.35) and held 0.03 put the wrist at (0, -0.052,
  // 0.315).
  glm::vec3 wrist = h.centre + b * (h.held + 0.03f) - glm::normalize(h.along) * 0.035f;
  glm::vec3 toElbow = glm::normalize(pose.elbow - wrist);
  ModelMesh glove = gripHandMesh(h, cellFor(0.0085f, lod));
  // The glove's cuff: a short flared tube from the heel of the hand back over the wrist.
  glove.append(tube(wrist - toElbow * 0.03f, wrist + toElbow * 0.05f, 0.028f, 0.034f, segmentsFor(12, lod)));
  // The sleeve starts 3.5 cm past the wrist and the cuff ends at 5 cm, so the two overlap.
  ModelMesh sleeve = loft(circleSection(1.0f, segmentsFor(12, lod)),
                          {{wrist + toElbow * 0.035f, {0.036f, 0.033f}},
                           {wrist + toElbow * 0.2f, {0.045f, 0.042f}},
                           {pose.elbow, {0.052f, 0.048f}}},
                          {0, 1, 0});
  // Folds: two slightly thicker rings around the sleeve.
  for (float t : {0.09f, 0.26f})
    sleeve.append(tube(wrist + toElbow * t, wrist + toElbow * (t + 0.025f), 0.04f + 0.02f * t,
                       0.04f + 0.02f * t, segmentsFor(12, lod)));
  m.add(side + "Sleeve", kSleeve, std::move(sleeve), origin);
  m.add(side + "Glove", kGlove, std::move(glove), origin);
}

// 0 gives straight up and a positive angle leans the top towards +Z: rake(14) is about (0, 0.97,
// 0.24).
glm::vec3 rake(float deg) { return {0, std::cos(glm::radians(deg)), std::sin(glm::radians(deg))}; }

}  // namespace

Model buildPistolArms(int lod) {
  Model m{"fp_arms_pistol", ModelKind::Arms, {}, {}};
  glm::vec3 grip = kGunInArms + glm::vec3(0, -0.05f, 0.0f);
  addArm(m, "Right",
         {{grip, rake(14), {0.35f, 0, -1}, 0.02f, 1.0f, 1.0f, false, true}, {0.06f, -0.2f, -0.42f}},
         kRightArm, lod);
  addArm(m, "Left",
         {{grip + glm::vec3(-0.01f, -0.012f, 0.012f), rake(14), {-1, 0, -0.1f}, 0.032f, 1.0f, 0.9f},
          {-0.16f, -0.22f, -0.38f}},
         kLeftArm, lod);
  return m;
}

Model buildRifleArms(int lod) {
  Model m{"fp_arms_rifle", ModelKind::Arms, {}, {}};
  glm::vec3 grip = kGunInArms + glm::vec3(0, -0.07f, -0.045f);
  addArm(m, "Right",
         {{grip, rake(18), {0.35f, 0, -1}, 0.019f, 1.0f, 1.0f, false, true}, {0.07f, -0.2f, -0.42f}},
         kRightArm, lod);
  // Left hand under the handguard, fingers up its sides.
  addArm(m, "Left",
         {{kGunInArms + glm::vec3(0, 0.008f, 0.3f), {0, 0, 1}, {0, -1, 0}, 0.03f, 1.0f, 0.8f},
          {-0.14f, -0.22f, -0.1f}},
         kLeftArm, lod);
  return m;
}

Model buildSniperArms(int lod) {
  Model m{"fp_arms_sniper", ModelKind::Arms, {}, {}};
  glm::vec3 grip = kGunInArms + glm::vec3(0, -0.08f, -0.065f);
  addArm(m, "Right",
         {{grip, rake(20), {0.35f, 0, -1}, 0.02f, 1.0f, 1.0f, false, true}, {0.07f, -0.2f, -0.45f}},
         kRightArm, lod);
  addArm(m, "Left",
         {{kGunInArms + glm::vec3(0, -0.02f, 0.26f), {0, 0, 1}, {0, -1, 0}, 0.028f, 1.0f, 0.8f},
          {-0.14f, -0.22f, -0.12f}},
         kLeftArm, lod);
  return m;
}

}  // namespace model_gen
