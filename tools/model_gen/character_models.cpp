/*
 * Builds the skeleton, soldier and hostage characters around the rest positions of the humanoid
 * bones. Shapes are lofted, revolved or meshed from distance fields in model space, tinted per
 * vertex, and attached through addBonePart, which ties each part to one bone. The soldier and the
 * hostages start from addClothedBody and then add to its parts by name, so the body has to exist
 * before armour or collar. Glowing and rope pieces are parts of their own because they use other
 * materials.
 */
#include "tools/model_gen/character_models.h"

#include "tools/model_gen/humanoid_skeleton.h"
#include "tools/model_gen/recipe_kit.h"

#include <cmath>

namespace model_gen {

namespace {

constexpr const char* kPainted = "materials/painted.json";

// The name must be one the skeleton has, because the lookup result indexes the bone table
// directly.
glm::vec3 bonePos(const char* name) { return humanoidBones()[humanoidBone(name)].world; }

// The part takes the bone's name unless partName is given, and later code finds parts by that
// name. Several parts may share a bone, as Head and Eyes do. The bone's rest position is passed as
// the part's origin, while the mesh itself stays in model coordinates.
void addBonePart(Model& m, const char* bone, ModelMesh mesh, const char* material = kPainted,
                 const std::string& partName = {}) {
  int b = humanoidBone(bone);
  ModelPart& p =
      m.add(partName.empty() ? bone : partName, material, std::move(mesh), humanoidBones()[b].world);
  // bakeSkinWeights reads this index; a part with a negative one gets no weights.
  p.bone = b;
}

// A limb segment: a tapered loft of a slightly flattened circle from joint a towards joint b.
ModelMesh limb(const glm::vec3& a, const glm::vec3& b, float ra, float rb, int lod, float flat = 0.85f) {
  // a and b must differ, or there is no direction to normalise.
  glm::vec3 d = glm::normalize(b - a);
  glm::vec3 mid = glm::mix(a, b, 0.45f);
  // The circle has radius 1, so each station's pair is the actual radii. The loft begins 2 cm
  // before a and ends 2.5 cm past b, which buries the ends in the neighbouring segments. For a
  // thigh of 0.078 to 0.058 the middle radius is 0.071 * 1.04, about 0.074, a slight muscle bulge.
  return loft(circleSection(1.0f, segmentsFor(10, lod)),
              {{a - d * 0.02f, {ra * 0.85f, ra * 0.85f * flat}},
               {a + d * 0.03f, {ra, ra * flat}},
               {mid, {glm::mix(ra, rb, 0.35f) * 1.04f, glm::mix(ra, rb, 0.35f) * flat}},
               {b, {rb, rb * flat}},
               {b + d * 0.025f, {rb * 0.8f, rb * 0.8f * flat}}},
              {0, 0, 1});
}

// A long bone: shaft with knobbly ends, along -Y from `top` for `length`.
ModelMesh longBone(const glm::vec3& top, float length, float shaft, int lod) {
  // Knob radius, from which the end rings are scaled: a shaft of 0.011 gives about 0.021.
  float k = shaft * 1.9f;
  // The profile is drawn upwards from 0 to length and then turned 180 degrees about X so that it
  // hangs from top. The end rings have fixed heights, so length must exceed 0.16 for the shaft
  // rings at 0.08 and length - 0.08 to stay in order.
  return placed(revolve({{0, 0},
                         {k * 0.7f, 0.004f},
                         {k, 0.02f},
                         {k * 0.8f, 0.04f},
                         {shaft, 0.08f},
                         {shaft * 0.9f, length * 0.5f},
                         {shaft, length - 0.08f},
                         {k * 0.85f, length - 0.035f},
                         {k, length - 0.015f},
                         {k * 0.6f, length},
                         {0, length + 0.002f}},
                        segmentsFor(7, lod)),
                top, {180, 0, 0});
}

// A torso block from `bottom` to `top`: rounded sections widening to the shoulders.
ModelMesh torso(const glm::vec3& bottom, const glm::vec3& top, float wBottom, float wTop, float depth,
                int lod) {
  // A section of unit size, so the pairs in the stations below set width and depth directly, and
  // the corner rounding scales with them.
  std::vector<glm::vec2> sec = roundedRect(1.0f, 1.0f, 0.55f, segmentsFor(3, lod));
  return loft(sec,
              {{bottom, {wBottom * 0.9f, depth * 0.85f}},
               {glm::mix(bottom, top, 0.3f), {wBottom, depth}},
               {glm::mix(bottom, top, 0.8f), {wTop, depth * 1.05f}},
               {top, {wTop * 0.8f, depth * 0.8f}}},
              {0, 0, 1});
}

// The sole runs from 6 cm behind the ankle to 15 cm in front, sinking and flattening towards the
// toe. scale widens the sole and the ankle tube but leaves the foot's length and height alone.
ModelMesh foot(const glm::vec3& ankle, const glm::vec4& color, int lod, float scale = 1.0f) {
  ModelMesh f = loft(roundedRect(0.045f * scale, 0.04f, 0.02f, segmentsFor(2, lod)),
                     {{ankle + glm::vec3(0, -0.005f, -0.06f), {1.0f, 1.0f}},
                      {ankle + glm::vec3(0, -0.01f, 0.03f), {1.0f, 0.9f}},
                      {ankle + glm::vec3(0, -0.025f, 0.15f), {0.9f, 0.55f}}},
                     {0, 1, 0});
  // The tube rises 6 cm above the ankle, where addClothedBody ends the shin; the limb's 2.5 cm
  // overrun then sits inside it.
  f.append(tube(ankle + glm::vec3(0, 0.06f, -0.01f), ankle + glm::vec3(0, -0.01f, -0.01f), 0.042f * scale,
                0.045f * scale, segmentsFor(10, lod)));
  return tinted(std::move(f), color);
}

// A hand hanging at the side, fingers loosely curled round nothing.
ModelMesh relaxedHand(const char* handBone, bool left, bool bony, const glm::vec4& color, int lod) {
  glm::vec3 wrist = bonePos(handBone);
  GripHand h;
  // The grip centre hangs 7.5 cm below the wrist and 1.2 cm to one side, with the sign flipped
  // between the hands.
  h.centre = wrist + glm::vec3(left ? 0.012f : -0.012f, -0.075f, 0.0f);
  h.along = {0, 0, 1};
  // As in addArm, palmSide points from the held centre to the side where the palm lies. With left
  // at -X, as buildSoldier has it, the palm is on the outside and faces the body.
  h.palmSide = {left ? -1.0f : 1.0f, 0, 0};
  h.held = 0.012f;
  h.curl = 0.45f;
  h.bony = bony;
  h.mirrored = !left;
  h.scale = bony ? 1.0f : 1.05f;
  ModelMesh m = gripHandMesh(h, cellFor(bony ? 0.01f : 0.011f, lod));
  // Fleshed hands need a tube to bridge the wrist and the palm; bony ones go without it.
  if (!bony)
    m.append(tube(wrist + glm::vec3(0, 0.02f, 0), h.centre + glm::vec3(left ? -0.01f : 0.01f, 0.03f, 0),
                  0.03f, 0.032f, segmentsFor(8, lod)));
  return tinted(std::move(m), color);
}

// A human head: skull, jaw, nose and ears; `hair` colours the top and back.
ModelMesh humanHead(const glm::vec4& skin, const glm::vec4& hair, int lod) {
  const glm::vec3 c = bonePos("Head") + glm::vec3(0, 0.1f, 0.01f);
  // Signed distance to the head's surface, negative inside. Each feature is blended in with its
  // own radius, so the large jaw melts in over 3 cm while the small ears keep a tighter join.
  auto field = [c](const glm::vec3& p) {
    float d = sdEllipsoid(p, c, {0.085f, 0.1f, 0.095f});
    d = smoothUnion(d, sdEllipsoid(p, c + glm::vec3(0, -0.055f, 0.03f), {0.06f, 0.05f, 0.065f}),
                    0.03f);  // jaw
    d = smoothUnion(
        d, sdCapsule(p, c + glm::vec3(0, 0.0f, 0.09f), c + glm::vec3(0, -0.025f, 0.105f), 0.008f, 0.012f),
        0.01f);
    for (float s : {-1.0f, 1.0f})
      d = smoothUnion(d, sdEllipsoid(p, c + glm::vec3(s * 0.085f, -0.005f, 0), {0.012f, 0.025f, 0.018f}),
                      0.008f);
    // A neck stub reaching 6 cm below the Head bone; the Neck part's tube ends 2 cm above that
    // bone, so the two overlap and the joint stays covered when the head turns.
    d = smoothUnion(
        d, sdCapsule(p, c + glm::vec3(0, -0.09f, -0.01f), c + glm::vec3(0, -0.16f, -0.005f), 0.045f, 0.048f),
        0.02f);
    return d;
  };
  // Only this box is sampled, so a feature that grows past it is cut off; widen the box together
  // with the field.
  MeshSdfOptions o{c - glm::vec3(0.12f, 0.19f, 0.13f), c + glm::vec3(0.12f, 0.13f, 0.14f),
                   cellFor(0.016f, lod)};
  ModelMesh m = meshSdf(field, o);
  for (size_t i = 0; i < m.vertexCount(); ++i) {
    glm::vec3 q = m.positions[i] - c;
    // The hairline is 3 cm above the centre at the front and drops by a quarter of the distance
    // behind it: at z = -0.02 it is 0.025. Beyond 3 cm behind, the second test takes hair down to
    // y = -0.04. Colour is set per vertex, so the edge is only as sharp as the mesh.
    bool isHair = q.y > 0.03f - 0.25f * std::max(0.0f, -q.z) || (q.z < -0.03f && q.y > -0.04f);
    m.colors[i] = isHair ? hair : skin;
  }
  return m;
}

struct BodyStyle {
  // The builders fill this struct by position, so reordering the colours would silently swap them.
  glm::vec4 top, bottom, boots, skin, hair, belt;
  // Multiplies the widths and depths of the body, not the bone positions, so a bulkier figure
  // keeps its height and its joints.
  float bulk = 1.0f;
};

// The clothed body shared by the soldier and the hostages: torso, limbs, hands, feet and head.
void addClothedBody(Model& m, const BodyStyle& s, int lod, bool helmetHead) {
  const float k = s.bulk;
  // The torso blocks each run a few centimetres past the bone where the next begins, so bending at
  // the waist or chest does not open a gap.
  addBonePart(m, "Hips",
              tinted(torso(bonePos("Hips") + glm::vec3(0, -0.1f, 0),
                           bonePos("Spine") + glm::vec3(0, 0.02f, 0), 0.15f * k, 0.15f * k, 0.1f * k, lod),
                     s.bottom));
  // Belt: a flattened ring around the waist.
  ModelMesh belt = loft(
      roundedRect(0.153f * k, 0.108f * k, 0.06f, segmentsFor(3, lod)),
      {{bonePos("Spine") + glm::vec3(0, -0.035f, 0)}, {bonePos("Spine") + glm::vec3(0, 0.0f, 0)}}, {0, 0, 1});
  ModelMesh belly =
      tinted(torso(bonePos("Spine") - glm::vec3(0, 0.03f, 0), bonePos("Chest") + glm::vec3(0, 0.03f, 0),
                   0.145f * k, 0.16f * k, 0.1f * k, lod),
             s.top);
  // The belt joins the Spine part and so follows that bone. Its section of 0.153 by 0.108 is a
  // little larger than the 0.15 by 0.1 of the hips, which makes it stand out from the cloth.
  belly.append(tinted(belt, s.belt));
  addBonePart(m, "Spine", std::move(belly));
  addBonePart(m, "Chest",
              tinted(torso(bonePos("Chest") - glm::vec3(0, 0.03f, 0),
                           bonePos("Neck") + glm::vec3(0, 0.02f, 0), 0.165f * k, 0.2f * k, 0.11f * k, lod),
                     s.top));
  addBonePart(m, "Neck",
              tinted(tube(bonePos("Neck") - glm::vec3(0, 0.03f, 0), bonePos("Head") + glm::vec3(0, 0.02f, 0),
                          0.05f, 0.045f, segmentsFor(10, lod)),
                     s.skin));
  // With helmetHead set no Head part is made, and the caller has to add one.
  if (!helmetHead) addBonePart(m, "Head", humanHead(s.skin, s.hair, lod));
  for (const char* side : {"Left", "Right"}) {
    std::string sd = side;
    bool left = sd == "Left";
    // Bone names are put together from the side and the limb, so the skeleton must use exactly
    // this pattern for both sides.
    glm::vec3 sh = bonePos((sd + "UpperArm").c_str()), el = bonePos((sd + "LowerArm").c_str()),
              wr = bonePos((sd + "Hand").c_str());
    // Starts 2 cm above the shoulder joint so that the sleeve fills the corner beside the chest.
    addBonePart(m, (sd + "UpperArm").c_str(),
                tinted(limb(sh + glm::vec3(0, 0.02f, 0), el, 0.055f * k, 0.045f * k, lod), s.top));
    addBonePart(m, (sd + "LowerArm").c_str(), tinted(limb(el, wr, 0.045f * k, 0.036f * k, lod), s.top));
    addBonePart(m, (sd + "Hand").c_str(), relaxedHand((sd + "Hand").c_str(), left, false, s.skin, lod));
    glm::vec3 hip = bonePos((sd + "UpperLeg").c_str()), knee = bonePos((sd + "LowerLeg").c_str()),
              ankle = bonePos((sd + "Foot").c_str());
    addBonePart(m, (sd + "UpperLeg").c_str(),
                tinted(limb(hip + glm::vec3(0, 0.04f, 0), knee, 0.078f * k, 0.058f * k, lod), s.bottom));
    // Stops 6 cm above the ankle to leave room for the boot's tube.
    ModelMesh shin =
        tinted(limb(knee, ankle + glm::vec3(0, 0.06f, 0), 0.058f * k, 0.045f * k, lod), s.bottom);
    addBonePart(m, (sd + "LowerLeg").c_str(), std::move(shin));
    addBonePart(m, (sd + "Foot").c_str(), foot(ankle, s.boots, lod, k));
  }
}

}  // namespace

Model buildSkeleton(int lod) {
  Model m{"skeleton", ModelKind::Character, {}, {}};
  const glm::vec4 bone(0.93f, 0.9f, 0.82f, 1), dark(0.55f, 0.5f, 0.42f, 1);
  // Skull: cranium, cheekbones and jaw, with eye sockets and a nasal cavity cut out.
  const glm::vec3 c = bonePos("Head") + glm::vec3(0, 0.1f, 0.0f);
  // The order of the operations matters. Each socket is cut before the cheekbone on its side is
  // added, so the cut does not eat into that bone, and the nose and tooth gap come last because a
  // later union could fill them again.
  auto skull = [c](const glm::vec3& p) {
    float d = sdEllipsoid(p, c + glm::vec3(0, 0.015f, -0.01f), {0.082f, 0.09f, 0.1f});
    d = smoothUnion(d, sdRoundBox(p, c + glm::vec3(0, -0.04f, 0.05f), {0.06f, 0.035f, 0.045f}, 0.02f),
                    0.025f);
    d = smoothUnion(d, sdRoundBox(p, c + glm::vec3(0, -0.085f, 0.045f), {0.045f, 0.018f, 0.04f}, 0.012f),
                    0.015f);  // jaw
    for (float s : {-1.0f, 1.0f}) {
      d = smoothSubtract(d, sdSphere(p, c + glm::vec3(s * 0.032f, -0.012f, 0.09f), 0.024f),
                         0.006f);  // sockets
      d = smoothUnion(d,
                      sdCapsule(p, c + glm::vec3(s * 0.05f, -0.04f, 0.07f),
                                c + glm::vec3(s * 0.072f, -0.035f, 0.02f), 0.009f, 0.008f),
                      0.01f);
    }
    d = smoothSubtract(
        d, sdCapsule(p, c + glm::vec3(0, -0.04f, 0.1f), c + glm::vec3(0, -0.055f, 0.1f), 0.009f, 0.006f),
        0.004f);
    // The gap between the teeth rows.
    d = smoothSubtract(d, sdRoundBox(p, c + glm::vec3(0, -0.072f, 0.09f), {0.035f, 0.003f, 0.02f}, 0.002f),
                       0.002f);
    return d;
  };
  MeshSdfOptions so{c - glm::vec3(0.11f, 0.13f, 0.13f), c + glm::vec3(0.11f, 0.12f, 0.13f),
                    cellFor(0.019f, lod)};
  ModelMesh skullMesh = meshSdf(skull, so);
  skullMesh.setColor(bone);
  // Darken the sockets' insides so the glow reads.
  for (size_t i = 0; i < skullMesh.vertexCount(); ++i) {
    glm::vec3 q = skullMesh.positions[i] - c;
    // The test radius of 0.028 is 4 mm more than the carved 0.024, so it also catches the blended
    // rim of the socket.
    for (float s : {-1.0f, 1.0f})
      if (glm::length(q - glm::vec3(s * 0.032f, -0.012f, 0.09f)) < 0.028f) skullMesh.colors[i] = dark;
  }
  addBonePart(m, "Head", std::move(skullMesh));
  // The eyes are small revolved beads of radius 0.011, set 7 mm further back than the socket
  // centres so they sit inside the hollows. They need a part of their own for the glowing
  // material.
  ModelMesh eyes;
  for (float s : {-1.0f, 1.0f})
    eyes.append(placed(revolve({{0, -0.011f}, {0.008f, -0.008f}, {0.011f, 0}, {0.008f, 0.008f}, {0, 0.011f}},
                               segmentsFor(8, lod)),
                       c + glm::vec3(s * 0.032f, -0.012f, 0.083f)));
  addBonePart(m, "Head", std::move(eyes), "materials/eye_glow.json", "Eyes");
  // Spine column: stacked vertebrae from the pelvis to the skull.
  auto vertebrae = [&](float y0, float y1, int count, float r) {
    ModelMesh col;
    for (int i = 0; i < count; ++i) {
      // y is the middle of a slot and the vertebra fills 80% of it. For 1.55 to 1.7 with 3 pieces
      // the slots are 0.05 high, the centres lie at 1.575, 1.625 and 1.675, and each body is 0.04
      // tall.
      float y = y0 + (y1 - y0) * (i + 0.5f) / count;
      float hgt = (y1 - y0) / count * 0.8f;
      col.append(placed(revolve({{0, 0}, {r, 0.0f}, {r * 1.1f, hgt * 0.5f}, {r, hgt}, {0, hgt}},
                                segmentsFor(6, lod), {1, 3}),
                        {0, y - hgt * 0.5f, -0.03f}));
      col.append(
          boxAt({0.012f, hgt * 0.7f, 0.035f}, 0.004f, {0, y, -0.055f}, {20, 0, 0}));  // spinous process
    }
    return tinted(std::move(col), bone);
  };
  // These columns and the ribcage use fixed heights, not bone positions, so a change to the
  // skeleton's proportions must be carried over here by hand. Spine and cage meet at 1.32, and the
  // cage reaches 1 cm into the neck's range.
  addBonePart(m, "Neck", vertebrae(1.55f, 1.7f, 3, 0.016f));
  addBonePart(m, "Spine", vertebrae(1.08f, 1.32f, 4, 0.022f));
  // Ribcage: ribs as flat lofted arcs from the spine round to the sternum.
  ModelMesh cage = vertebrae(1.32f, 1.56f, 4, 0.02f);
  const int ribs = 4;
  for (int r = 0; r < ribs; ++r) {
    // The four pairs sit at 1.5, 1.445, 1.39 and 1.335, each wider and deeper than the one above.
    float y = 1.5f - 0.055f * r;
    float w = 0.11f + 0.012f * std::min(r, 3), dz = 0.085f + 0.006f * r;
    for (float s : {-1.0f, 1.0f}) {
      std::vector<LoftStation> st;
      const int n = segmentsFor(6, lod);
      for (int i = 0; i <= n; ++i) {
        // Sweeps from 9 to 171 degrees, so a rib starts just beside the spine and ends just short
        // of the middle in front. For the top pair z goes from about -0.094 to 0.074, and the
        // front end hangs nearly 3 cm lower than the back.
        float a = 3.14159f * (0.05f + 0.9f * static_cast<float>(i) / n);
        st.push_back(
            {{s * w * std::sin(a), y - 0.03f * std::sin(a * 0.5f), -0.03f - dz * std::cos(a) + 0.02f}});
      }
      cage.append(tinted(loft(roundedRect(0.004f, 0.01f, 0.003f, 0), st, {0, 1, 0}), bone));
    }
  }
  cage.append(tinted(boxAt({0.026f, 0.17f, 0.014f}, 0.005f, {0, 1.44f, 0.08f}), bone));  // sternum
  for (float s : {-1.0f, 1.0f}) {
    cage.append(tinted(
        tube({s * 0.015f, 1.54f, 0.07f}, {s * 0.19f, 1.53f, 0.0f}, 0.009f, 0.008f, segmentsFor(6, lod)),
        bone));  // clavicle
    cage.append(tinted(boxAt({0.09f, 0.1f, 0.012f}, 0.004f, {s * 0.1f, 1.48f, -0.085f}, {0, s * 15, 0}),
                       bone));  // shoulder blade
  }
  // Vertebrae, ribs, sternum, collarbones and shoulder blades form one part on the Chest bone, so
  // the arms move without dragging the collarbones along.
  addBonePart(m, "Chest", std::move(cage));
  // Pelvis: a bony basin.
  const glm::vec3 hp = bonePos("Hips");
  auto pelvis = [hp](const glm::vec3& p) {
    // Starts far outside everything, so the first union simply yields the first shape.
    float d = 1e9f;
    for (float s : {-1.0f, 1.0f}) {
      d = smoothUnion(d, sdEllipsoid(p, hp + glm::vec3(s * 0.07f, 0.02f, -0.01f), {0.055f, 0.06f, 0.02f}),
                      0.02f);
      d = smoothUnion(d,
                      sdCapsule(p, hp + glm::vec3(s * 0.04f, -0.03f, 0.03f),
                                hp + glm::vec3(s * 0.1f, -0.04f, 0.0f), 0.014f, 0.02f),
                      0.015f);
    }
    d = smoothUnion(d, sdRoundBox(p, hp + glm::vec3(0, 0.0f, -0.035f), {0.03f, 0.05f, 0.015f}, 0.01f),
                    0.02f);  // sacrum
    return d;
  };
  // The braces give the lower corner, the upper corner and the cell size of the sampled box.
  ModelMesh pelvisMesh = meshSdf(
      pelvis, {hp - glm::vec3(0.15f, 0.1f, 0.08f), hp + glm::vec3(0.15f, 0.1f, 0.08f), cellFor(0.018f, lod)});
  addBonePart(m, "Hips", tinted(std::move(pelvisMesh), bone));
  for (const char* side : {"Left", "Right"}) {
    std::string sd = side;
    bool left = sd == "Left";
    glm::vec3 sh = bonePos((sd + "UpperArm").c_str()), el = bonePos((sd + "LowerArm").c_str()),
              wr = bonePos((sd + "Hand").c_str());
    // longBone can only hang straight down, so its length is the height difference between the
    // joints plus 1 cm of overlap. This relies on a rest pose with the arms at the sides.
    addBonePart(m, (sd + "UpperArm").c_str(),
                tinted(longBone(sh + glm::vec3(0, 0.015f, 0), sh.y - el.y + 0.01f, 0.011f, lod), bone));
    // The forearm is two thin bones, the second moved 1.6 cm sideways and 6 mm forward, merged
    // into one part so that they move together.
    ModelMesh fore = longBone(el + glm::vec3(0.008f, 0, 0), el.y - wr.y, 0.008f, lod);
    fore.append(longBone(el + glm::vec3(-0.008f, 0, 0.006f), el.y - wr.y, 0.007f, lod));
    addBonePart(m, (sd + "LowerArm").c_str(), tinted(std::move(fore), bone));
    addBonePart(m, (sd + "Hand").c_str(), relaxedHand((sd + "Hand").c_str(), left, true, bone, lod));
    glm::vec3 hip = bonePos((sd + "UpperLeg").c_str()), knee = bonePos((sd + "LowerLeg").c_str()),
              ankle = bonePos((sd + "Foot").c_str());
    addBonePart(m, (sd + "UpperLeg").c_str(),
                tinted(longBone(hip + glm::vec3(0, 0.0f, 0), hip.y - knee.y + 0.01f, 0.015f, lod), bone));
    // Built like the forearm, with a thick bone and a thinner one that starts 1 cm lower and ends
    // at the same height.
    ModelMesh shin = longBone(knee + glm::vec3(0.006f, 0, 0.004f), knee.y - ankle.y, 0.013f, lod);
    shin.append(longBone(knee + glm::vec3(-0.018f, -0.01f, -0.004f), knee.y - ankle.y - 0.01f, 0.007f, lod));
    addBonePart(m, (sd + "LowerLeg").c_str(), tinted(std::move(shin), bone));
    // Foot bones: a heel block and five toes.
    ModelMesh f = tinted(boxAt({0.05f, 0.035f, 0.07f}, 0.012f, ankle + glm::vec3(0, -0.025f, -0.01f)), bone);
    for (int t = 0; t < 5; ++t) {
      // Offsets run from -2 to 2 cm in 1 cm steps and are negated on the right foot to mirror it.
      // The factors 0.7 and 1.2 fan the toes out: the first goes from 14 mm at its root to 24 mm
      // at its tip.
      float x = (-0.02f + 0.01f * t) * (left ? 1.0f : -1.0f);
      f.append(tinted(
          tube(ankle + glm::vec3(x * 0.7f, -0.02f, 0.02f),
               ankle + glm::vec3(x * 1.2f, -0.04f, 0.13f - 0.006f * t), 0.006f, 0.004f, segmentsFor(5, lod)),
          bone));
    }
    addBonePart(m, (sd + "Foot").c_str(), std::move(f));
  }
  return m;
}

Model buildSoldier(int lod) {
  Model m{"soldier", ModelKind::Character, {}, {}};
  BodyStyle s{{0.2f, 0.24f, 0.17f, 1},
              {0.18f, 0.21f, 0.15f, 1},
              {0.08f, 0.07f, 0.06f, 1},
              {0.62f, 0.46f, 0.36f, 1},
              {0.1f, 0.08f, 0.06f, 1},
              {0.1f, 0.1f, 0.09f, 1},
              1.08f};
  // Must come before the armour, which is appended to the parts made here. The true leaves out the
  // human head, since the helmet below becomes the Head part.
  addClothedBody(m, s, lod, true);
  const glm::vec4 armour(0.22f, 0.23f, 0.25f, 1), strap(0.1f, 0.1f, 0.1f, 1);
  // Armour plates ride the bones they cover.
  auto addTo = [&](const char* partName, const ModelMesh& extra) {
    // Matches by part name and does nothing if no part has it. The added geometry shares the
    // part's material and bone, so a plate moves with the limb under it.
    for (auto& p : m.parts)
      if (p.name == partName) p.mesh.append(extra);
  };
  addTo("Chest",
        tinted(boxAt({0.3f, 0.24f, 0.06f}, 0.018f, bonePos("Chest") + glm::vec3(0, 0.11f, 0.1f), {-4, 0, 0}),
               armour));
  addTo("Chest",
        tinted(boxAt({0.3f, 0.26f, 0.05f}, 0.018f, bonePos("Chest") + glm::vec3(0, 0.1f, -0.1f)), armour));
  addTo("Spine",
        tinted(boxAt({0.27f, 0.1f, 0.05f}, 0.015f, bonePos("Spine") + glm::vec3(0, 0.1f, 0.095f)), armour));
  for (const char* side : {"Left", "Right"}) {
    std::string sd = side;
    float sx = sd == "Left" ? -1.0f : 1.0f;
    // sx mirrors both the outward shift and the 25 degree tilt, so the pads slope away from the
    // neck on both sides.
    addTo(
        (sd + "UpperArm").c_str(),
        tinted(boxAt({0.09f, 0.03f, 0.13f}, 0.012f,
                     bonePos((sd + "UpperArm").c_str()) + glm::vec3(sx * 0.02f, 0.02f, 0), {0, 0, sx * -25}),
               armour));
    addTo((sd + "LowerLeg").c_str(),
          tinted(boxAt({0.08f, 0.2f, 0.04f}, 0.012f,
                       bonePos((sd + "LowerLeg").c_str()) + glm::vec3(0, -0.14f, 0.055f)),
                 armour));
    addTo((sd + "LowerLeg").c_str(),
          tinted(boxAt({0.085f, 0.06f, 0.05f}, 0.015f,
                       bonePos((sd + "LowerLeg").c_str()) + glm::vec3(0, 0.0f, 0.05f)),
                 armour));  // knee pad
    // A strap-coloured block over the back and palm serves as a glove, with the fingers of the
    // relaxed hand still showing.
    addTo((sd + "Hand").c_str(), tinted(boxAt({0.05f, 0.06f, 0.075f}, 0.012f,
                                              bonePos((sd + "Hand").c_str()) + glm::vec3(0, -0.06f, 0)),
                                        strap));
  }
  // Helmet with a face mask; the visor slit glows.
  const glm::vec3 c = bonePos("Head") + glm::vec3(0, 0.1f, 0.01f);
  // The neck opening is cut after the shell and mask are joined but before the neck stub is added;
  // cutting later would slice the stub off as well. The visor slit comes last so that nothing
  // fills it.
  auto helmet = [c](const glm::vec3& p) {
    float d = sdEllipsoid(p, c + glm::vec3(0, 0.01f, 0), {0.105f, 0.115f, 0.12f});
    d = smoothUnion(d, sdRoundBox(p, c + glm::vec3(0, -0.06f, 0.03f), {0.08f, 0.06f, 0.085f}, 0.03f),
                    0.02f);                   // mask
    // Intersects with the half-space above c.y - 0.13: a point 2 cm below that plane gets at least
    // 0.02 and so counts as outside.
    d = std::max(d, -(p.y - (c.y - 0.13f)));  // open at the neck
    d = smoothUnion(
        d, sdCapsule(p, c + glm::vec3(0, -0.09f, -0.01f), c + glm::vec3(0, -0.17f, -0.005f), 0.045f, 0.048f),
        0.02f);
    d = smoothSubtract(d, sdRoundBox(p, c + glm::vec3(0, -0.005f, 0.12f), {0.075f, 0.016f, 0.04f}, 0.008f),
                       0.005f);  // visor slit
    return d;
  };
  ModelMesh head = meshSdf(
      helmet, {c - glm::vec3(0.13f, 0.2f, 0.14f), c + glm::vec3(0.13f, 0.14f, 0.15f), cellFor(0.018f, lod)});
  // The split is by height alone: everything more than 11 cm below the centre is skin, which
  // covers the neck stub and also the lowest edge of the mask.
  for (size_t i = 0; i < head.vertexCount(); ++i)
    head.colors[i] = head.positions[i].y < c.y - 0.11f ? s.skin : glm::vec4(0.16f, 0.19f, 0.13f, 1);
  addBonePart(m, "Head", std::move(head));
  // A thin slab at the height of the slit, seen through it. Being a separate part, it can use the
  // glow material while the helmet stays painted.
  addBonePart(m, "Head", boxAt({0.13f, 0.022f, 0.02f}, 0.006f, c + glm::vec3(0, -0.005f, 0.1f)),
              "materials/visor_glow.json", "Visor");
  return m;
}

namespace {

Model buildHostage(const char* name, const glm::vec4& suit, int lod) {
  Model m{name, ModelKind::Character, {}, {}};
  // The trousers are the suit colour darkened to 85%, with alpha multiplied by 1 and so unchanged.
  // A bulk of 0.95 makes the hostages slimmer than the soldier's 1.08.
  BodyStyle s{suit,
              suit * glm::vec4(0.85f, 0.85f, 0.85f, 1),
              {0.12f, 0.1f, 0.09f, 1},
              {0.78f, 0.6f, 0.48f, 1},
              {0.2f, 0.13f, 0.08f, 1},
              {0.15f, 0.15f, 0.15f, 1},
              0.95f};
  // Passing false keeps the human head, coloured with the skin and hair given above.
  addClothedBody(m, s, lod, false);
  // Jumpsuit details: collar and chest pocket.
  for (auto& p : m.parts)
    if (p.name == "Chest") {
      // The collar joins the Chest part, so it stays with the shoulders when the neck bends.
      p.mesh.append(
          tinted(tube(bonePos("Neck") - glm::vec3(0, 0.01f, 0), bonePos("Neck") + glm::vec3(0, 0.025f, 0),
                      0.075f, 0.065f, segmentsFor(12, lod)),
                 suit * 0.8f));
      p.mesh.append(
          tinted(boxAt({0.07f, 0.07f, 0.012f}, 0.004f, bonePos("Chest") + glm::vec3(-0.07f, 0.12f, 0.105f)),
                 suit * 0.9f));
    }
  // Rope loops round both wrists (hidden once the hostage is freed).
  for (const char* hand : {"LeftHand", "RightHand"}) {
    glm::vec3 w = bonePos(hand) + glm::vec3(0, -0.01f, 0);
    // The ring's outer radius is 0.036 + 0.008 = 0.044, which fits inside the box's 0.05. The
    // sleeve end has a radius of about 0.034, so the rope partly sinks into it and looks tight.
    ModelMesh rope = meshSdf(
        [w](const glm::vec3& p) { return sdTorus(p, w, 0.036f, 0.008f); },
        {w - glm::vec3(0.05f, 0.02f, 0.05f), w + glm::vec3(0.05f, 0.02f, 0.05f), cellFor(0.009f, lod)});
    // Each loop is its own part, LeftHandRope or RightHandRope, so it can be hidden without
    // touching the hand, and it follows the hand's bone.
    addBonePart(m, hand, std::move(rope), "materials/rope.json", std::string(hand) + "Rope");
  }
  return m;
}

}  // namespace

// The two hostages differ only in name and suit colour; shape and proportions come from
// buildHostage.
Model buildHostagePurple(int lod) { return buildHostage("hostage_purple", {0.36f, 0.2f, 0.5f, 1}, lod); }
Model buildHostageRed(int lod) { return buildHostage("hostage_red", {0.62f, 0.14f, 0.12f, 1}, lod); }

}  // namespace model_gen
