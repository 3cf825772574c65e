/*
 * Gives recipes their detail factors, placed shapes and a gripping hand. The shape helpers build a
 * mesh around its own origin or between two points, then turn and move it where needed. The hand
 * is a distance function instead: gripHandDistance blends a palm, fingers and thumb in a frame
 * derived from the grip, and gripHandMesh hands that function to the mesher.
 */
#include "tools/model_gen/recipe_kit.h"

#include <algorithm>
#include <cmath>

namespace model_gen {

// A base of 24 gives 24, 14 and 10 segments; a base of 6 at level 2 would round to 2 and is raised
// to 4. Levels outside the range use the nearest one.
int segmentsFor(int base, int lod) {
  static const float kScale[kLodCount] = {1.0f, 0.6f, 0.4f};
  return std::max(4, static_cast<int>(std::lround(base * kScale[std::clamp(lod, 0, kLodCount - 1)])));
}

float cellFor(float base, int lod) {
  static const float kScale[kLodCount] = {1.0f, 1.5f, 2.2f};
  return base * kScale[std::clamp(lod, 0, kLodCount - 1)];
}

// The mesh is taken by value, so a caller's own copy stays unchanged.
ModelMesh placed(ModelMesh m, const glm::vec3& position, const glm::vec3& euler) {
  m.transform(placement(position, euler));
  return m;
}

ModelMesh tinted(ModelMesh m, const glm::vec4& color) {
  m.setColor(color);
  return m;
}

ModelMesh boxAt(const glm::vec3& size, float bevel, const glm::vec3& centre, const glm::vec3& euler) {
  return placed(bevelBox(size, bevel), centre, euler);
}

ModelMesh revolveAlongZ(const std::vector<ProfilePoint>& profile, int segments, const glm::vec3& start,
                        const std::vector<int>& creases) {
  // The quarter turn about X carries the profile's Y axis onto +Z before the move to `start`.
  return placed(revolve(profile, segments, creases), start, {90, 0, 0});
}

// The two ends must differ, or the direction cannot be normalised. Within about 26 degrees of
// vertical the reference up switches to Z, because Y would be nearly parallel to the tube.
ModelMesh tube(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int segments) {
  glm::vec3 d = glm::normalize(b - a);
  glm::vec3 up = std::abs(d.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return loft(circleSection(1.0f, segments), {{a, {ra, ra}}, {b, {rb, rb}}}, up);
}

namespace {

struct HandFrame {
  glm::vec3 a, b, c;
};

HandFrame frameOf(const GripHand& h) {
  glm::vec3 a = glm::normalize(h.along);
  // Removes the part of `palmSide` that runs along the cylinder: with axis Y, (0, 0.5, -1) becomes
  // (0, 0, -1). The two directions must not be parallel.
  glm::vec3 b = glm::normalize(h.palmSide - a * glm::dot(h.palmSide, a));
  glm::vec3 c = glm::cross(a, b);
  // Fingers and thumb are both placed by c, so flipping it alone mirrors the whole hand.
  if (h.mirrored) c = -c;
  return {a, b, c};
}

}  // namespace

float gripHandDistance(const GripHand& h, const glm::vec3& p) {
  const HandFrame f = frameOf(h);
  const float s = h.scale;
  const float fingerR = (h.bony ? 0.0055f : 0.0095f) * s;
  const float palmT = (h.bony ? 0.008f : 0.013f) * s;
  // Finger centre lines run one finger radius outside the held surface, so the fingers touch it:
  // 0.016 + 0.0095 = 0.0255 with the defaults.
  const float ring = h.held + fingerR;
  // Palm: a thick plate on the palm side of the held object, the width of four fingers.
  glm::vec3 palmCentre = h.centre + f.b * (h.held + palmT) + f.c * (0.004f * s);
  glm::vec3 q = p - palmCentre;
  glm::vec3 local(glm::dot(q, f.a), glm::dot(q, f.b), glm::dot(q, f.c));
  // A bony hand has no palm plate, so it starts from a huge distance that the rods below replace.
  float d =
      h.bony ? 1e9f : sdRoundBox(local, glm::vec3(0), glm::vec3(0.042f * s, palmT, 0.03f * s), 0.009f * s);
  if (h.bony) {
    // Metacarpals: four thin rods across where the palm would be.
    for (int k = 0; k < 4; ++k) {
      float off = (-0.027f + 0.018f * k) * s;
      glm::vec3 knuckle = h.centre + f.a * off + f.b * ring + f.c * (0.02f * s);
      glm::vec3 wrist = h.centre + f.a * (off * 0.4f) + f.b * (ring + 0.01f * s) - f.c * (0.05f * s);
      d = smoothUnion(d, sdCapsule(p, wrist, knuckle, fingerR * 0.9f, fingerR), 0.004f * s);
    }
  }
  // Fingers: three joints each, curling round the held object from the palm side.
  for (int k = 0; k < 4; ++k) {
    float off = (-0.027f + 0.018f * k) * s;
    float len = (k == 0 || k == 3 ? 0.8f : 1.0f);
    glm::vec3 prev = h.centre + f.a * off + f.b * ring + f.c * (0.02f * s);
    float theta = 0.0f;
    for (int j = 0; j < 3; ++j) {
      // At curl 1 an inner finger turns 1.05 radians per joint, about half a circle after three;
      // the outer two turn 0.8 of that.
      theta += (0.9f * h.curl + 0.15f) * len;
      // A looser hand opens outward joint by joint: curl 0.3 at scale 1 adds 0.014, 0.028 and then
      // 0.042.
      float r = ring + (1.0f - h.curl) * 0.02f * s * static_cast<float>(j + 1);
      glm::vec3 next = h.centre + f.a * off + (f.b * std::cos(theta) + f.c * std::sin(theta)) * r;
      d = smoothUnion(d, sdCapsule(p, prev, next, fingerR, fingerR * 0.9f), 0.004f * s);
      prev = next;
    }
  }
  // Thumb: from the heel of the palm round the other side.
  glm::vec3 base = h.centre + f.a * (0.035f * s) + f.b * (ring + 0.004f * s) - f.c * (0.015f * s);
  // The thumb bends towards -c while the fingers sweep through +c, so the two close from opposite
  // sides.
  glm::vec3 mid = h.centre + f.a * (0.03f * s) + (f.b * 0.5f - f.c * 0.86f) * ring;
  glm::vec3 tip = h.centre + f.a * (0.012f * s) + (-f.b * 0.2f - f.c) * ring;
  d = smoothUnion(d, sdCapsule(p, base, mid, fingerR * 1.15f, fingerR), 0.006f * s);
  d = smoothUnion(d, sdCapsule(p, mid, tip, fingerR, fingerR * 0.9f), 0.004f * s);
  return d;
}

ModelMesh gripHandMesh(const GripHand& h, float cellSize) {
  // Half the side of the cube given to the mesher, which grows with both the held radius and the
  // hand's scale.
  const float reach = h.held + 0.075f * h.scale;
  MeshSdfOptions o;
  o.boundsMin = h.centre - glm::vec3(reach);
  o.boundsMax = h.centre + glm::vec3(reach);
  o.cellSize = cellSize;
  return meshSdf([&](const glm::vec3& p) { return gripHandDistance(h, p); }, o);
}

}  // namespace model_gen
