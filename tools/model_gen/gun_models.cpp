/*
 * Builds each gun and prop by appending boxes, revolved profiles and lofted sections into one mesh
 * per named part. All vertices are given in the model's own frame; a part that the rig moves also
 * carries an origin, which the glTF writer subtracts later. The level of detail reaches the round
 * and curved shapes through their segment counts and the grenade's ring through its cell size,
 * while the boxes stay the same. Guns get their colours from a material per part, the props from
 * vertex tints over one shared material.
 */
#include "tools/model_gen/gun_models.h"

#include "tools/model_gen/recipe_kit.h"

namespace model_gen {

namespace {

constexpr const char* kDark = "materials/gun_dark.json";
constexpr const char* kMetal = "materials/gun_metal.json";
constexpr const char* kTan = "materials/gun_tan.json";
constexpr const char* kWood = "materials/gun_wood.json";
constexpr const char* kLens = "materials/scope_lens.json";
constexpr const char* kPainted = "materials/painted.json";

// Where the rig's moving objects sit in the Gun frame (shared by all three guns).
const glm::vec3 kSlideOrigin{0, 0.04f, 0};
// Moving this shifts the pivot, not the resting geometry: a magazine vertex at y = -0.1 is stored
// at -0.04 and put back by the node.
const glm::vec3 kMagazineOrigin{0, -0.06f, 0.05f};

// Lets several shapes be added as a single part, which then has one name, one material and one
// origin.
ModelMesh join(std::initializer_list<ModelMesh> parts) {
  ModelMesh m;
  for (const auto& p : parts) m.append(p);
  return m;
}

// A pistol-style grip: a rounded section lofted down and back from `top`.
ModelMesh gripAt(const glm::vec3& top, float length, float rakeDeg, float hx, float hz, int lod) {
  float rake = glm::radians(rakeDeg);
  // A unit vector, straight down at a rake of 0 and leaning towards -Z as it grows. At 14 degrees
  // it is about (0, -0.97, -0.24), so a 0.1 m grip ends 97 mm lower and 24 mm further back.
  glm::vec3 dir(0, -std::cos(rake), -std::sin(rake));
  // The corner radius follows the half width, so a narrower grip keeps its rounded look; 0.6 keeps
  // it below hx, and hz must not be smaller than that radius.
  std::vector<glm::vec2> section = roundedRect(hx, hz, 0.6f * hx, segmentsFor(3, lod));
  // The section's x is the gun's X and its y runs along the gun's Z.
  std::vector<LoftStation> st;
  const int n = segmentsFor(5, lod);
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    // The scale is 1 at both ends and peaks at 1.12 halfway, so a half width of 17 mm swells to
    // about 19 mm.
    float swell = 1.0f + 0.12f * std::sin(t * 3.14159f);  // palm swell
    st.push_back({top + dir * (length * t), {swell, swell}});
  }
  return loft(section, st, {0, 0, 1});
}

// A straight box magazine with a base plate; `top` is the top centre, tilted forward by `tiltDeg`.
ModelMesh boxMagazine(const glm::vec3& top, const glm::vec3& size, float tiltDeg, float curve, int lod) {
  std::vector<LoftStation> st;
  // A straight magazine needs only its two end sections; a curved one is split so the bend looks
  // smooth.
  const int n = curve > 0 ? segmentsFor(6, lod) : 1;
  // The tilt is given in degrees but the curve in radians, the extra angle gained by the bottom.
  float tilt = glm::radians(tiltDeg);
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    float bend = tilt + curve * t;
    // Each station is measured from the top at its own angle, not from the station before. For the
    // rifle (5 degrees, curve 0.45, length 0.13) the angle grows from 0.087 to 0.537, which puts
    // the bottom 0.112 below the top and 0.067 ahead. A negative tilt sends the bottom backwards.
    glm::vec3 p = top + glm::vec3(0, -size.y * t * std::cos(bend), size.y * t * std::sin(bend));
    st.push_back({p});
  }
  ModelMesh m = loft(roundedRect(size.x * 0.5f, size.z * 0.5f, 0.003f, 1), st, {0, 0, 1});
  glm::vec3 bottom = st.back().position;
  // The plate is wider and deeper than the body so that a lip shows, and it is turned by the final
  // angle, tilt + curve, to sit square to the line from top to bottom.
  m.append(boxAt({size.x * 1.25f, 0.008f, size.z * 1.15f}, 0.002f, bottom - glm::vec3(0, 0.003f, 0),
                 {glm::degrees(-(tilt + curve)), 0, 0}));
  return m;
}

}  // namespace

Model buildPistol(int lod) {
  Model m{"pistol", ModelKind::Gun, {}, {}};
  const int seg = segmentsFor(16, lod);
  // Frame: the lower body with the dust cover, trigger guard and trigger.
  ModelMesh frame = join({
      boxAt({0.032f, 0.026f, 0.15f}, 0.004f, {0, 0.008f, 0.055f}),
      boxAt({0.026f, 0.008f, 0.045f}, 0.002f, {0, -0.02f, 0.045f}),               // guard bottom
      boxAt({0.022f, 0.026f, 0.008f}, 0.002f, {0, -0.009f, 0.07f}),               // guard front
      boxAt({0.006f, 0.02f, 0.008f}, 0.002f, {0, -0.008f, 0.045f}, {-15, 0, 0}),  // trigger
  });
  m.add("Frame", kDark, frame);
  // The grip starts just inside the frame, so no gap shows where the two parts meet.
  ModelMesh grip = gripAt({0, -0.002f, 0.012f}, 0.1f, 14, 0.017f, 0.024f, lod);
  // Chequered panels: raised slabs on both sides of the grip.
  for (float side : {-1.0f, 1.0f})
    grip.append(boxAt({0.004f, 0.06f, 0.03f}, 0.0015f, {side * 0.017f, -0.05f, 0.0f}, {-14, 0, 0}));
  m.add("Grip", kDark, grip);
  // Slide: the chunky top with sights, rear serrations and the barrel's crown at the front.
  ModelMesh slide = join({
      boxAt({0.036f, 0.032f, 0.17f}, 0.005f, {0, 0.036f, 0.05f}),
      boxAt({0.006f, 0.008f, 0.01f}, 0.0015f, {0, 0.055f, 0.125f}),   // front sight
      boxAt({0.03f, 0.008f, 0.008f}, 0.0015f, {0, 0.055f, -0.025f}),  // rear sight
      revolveAlongZ(
          {{0, 0}, {0.0075f, 0}, {0.0075f, 0.012f}, {0.004f, 0.012f}, {0.004f, 0.008f}, {0, 0.008f}}, seg,
          {0, 0.03f, 0.133f}, {1, 2, 3, 4}),
  });
  // Four ribs a side, at z from -0.02 to 0.004. Their centres lie on the slide's flank (0.018 is
  // half its 0.036 width), so half of each 3 mm rib stands out; changing the slide's width means
  // changing this too.
  for (int i = 0; i < 4; ++i)
    for (float side : {-1.0f, 1.0f})
      slide.append(boxAt({0.003f, 0.022f, 0.004f}, 0.001f, {side * 0.018f, 0.036f, -0.02f + 0.008f * i}));
  // The slide's vertices stay in the gun's frame and the origin is passed beside them; subtracting
  // it here as well would shift the part twice.
  m.add("Slide", kMetal, slide, kSlideOrigin);
  // The tilt of -14 follows the grip's 14 degree rake from the same z, so the magazine runs down
  // inside it. At 0.105 long from y = -0.01 it ends about 13 mm below the grip, leaving the base
  // plate in view.
  m.add("Magazine", kMetal, boxMagazine({0, -0.01f, 0.012f}, {0.022f, 0.105f, 0.03f}, -14, 0, lod),
        kMagazineOrigin);
  // On the barrel's axis at y = 0.03, 25 mm ahead of the crown's front face at z = 0.145.
  m.points.push_back({"Muzzle", {0, 0.03f, 0.17f}});
  return m;
}

Model buildRifle(int lod) {
  Model m{"rifle", ModelKind::Gun, {}, {}};
  const int seg = segmentsFor(14, lod);
  ModelMesh receiver = join({
      boxAt({0.048f, 0.04f, 0.3f}, 0.006f, {0, 0.018f, 0.05f}),   // upper
      boxAt({0.042f, 0.04f, 0.17f}, 0.006f, {0, -0.02f, 0.07f}),  // lower + magwell
      boxAt({0.02f, 0.012f, 0.26f}, 0.002f, {0, 0.044f, 0.07f}),  // top rail
      boxAt({0.024f, 0.008f, 0.05f}, 0.002f, {0, -0.05f, 0.0f}),  // trigger guard
      boxAt({0.006f, 0.02f, 0.008f}, 0.002f, {0, -0.04f, 0.005f}, {-15, 0, 0}),
  });
  // Teeth at z from -0.05 to 0.15, within the rail's -0.06 to 0.2. Their undersides at y = 0.0495
  // sink half a millimetre into the rail's top at 0.05, which avoids coplanar faces.
  for (int i = 0; i < 5; ++i)  // rail teeth
    receiver.append(boxAt({0.024f, 0.005f, 0.012f}, 0.0015f, {0, 0.052f, -0.05f + 0.05f * i}));
  receiver.append(gripAt({0, -0.03f, -0.03f}, 0.09f, 18, 0.016f, 0.022f, lod));
  m.add("Receiver", kDark, receiver);
  ModelMesh guard = boxAt({0.056f, 0.056f, 0.22f}, 0.012f, {0, 0.008f, 0.3f});
  // Four raised slabs a side, centred on the handguard's flank at x = 0.028 so that 3 mm of each
  // shows.
  for (int i = 0; i < 4; ++i)
    for (float side : {-1.0f, 1.0f})
      guard.append(boxAt({0.006f, 0.014f, 0.03f}, 0.002f, {side * 0.028f, 0.008f, 0.22f + 0.05f * i}));
  m.add("Handguard", kTan, guard);
  // Starts at z = 0.41, where the handguard ends. The profile steps out for the muzzle device,
  // then turns in to a smaller radius and back to 0.195, leaving a 5 mm recess that reads as the
  // bore.
  m.add("Barrel", kMetal,
        revolveAlongZ({{0, 0},
                       {0.009f, 0},
                       {0.009f, 0.15f},
                       {0.014f, 0.15f},
                       {0.014f, 0.2f},
                       {0.006f, 0.2f},
                       {0, 0.195f}},
                      seg, {0, 0.01f, 0.41f}, {1, 2, 3, 4, 5}));
  // Stock: a tube to a chunky butt, dropping a little.
  ModelMesh stock = loft(roundedRect(0.02f, 0.028f, 0.008f, segmentsFor(2, lod)),
                         {{{0, 0.01f, -0.1f}, {0.8f, 0.8f}},
                          {{0, 0.0f, -0.2f}, {1.0f, 1.3f}},
                          {{0, -0.015f, -0.3f}, {1.1f, 1.9f}},
                          {{0, -0.02f, -0.33f}, {1.1f, 1.9f}}},
                         {0, 1, 0});
  // The pad spans z = -0.345 to -0.325, so it covers the stock's last section at -0.33.
  stock.append(boxAt({0.046f, 0.11f, 0.02f}, 0.006f, {0, -0.02f, -0.335f}));  // butt pad
  m.add("Stock", kTan, stock);
  m.add("Sight", kMetal,
        join({boxAt({0.024f, 0.03f, 0.03f}, 0.004f, {0, 0.066f, -0.04f}),  // rear sight block
              boxAt({0.006f, 0.03f, 0.006f}, 0.0015f, {0, 0.05f, 0.39f}),  // front post
              boxAt({0.022f, 0.012f, 0.02f}, 0.003f, {0, 0.035f, 0.39f})}));
  // The rifle has no slide of its own; its bolt takes the slide's origin, so it pivots where the
  // pistol's slide does.
  m.add("Bolt", kMetal,
        join({boxAt({0.024f, 0.012f, 0.03f}, 0.003f, {0.03f, 0.02f, 0.04f}),
              boxAt({0.012f, 0.016f, 0.012f}, 0.003f, {0.045f, 0.02f, 0.03f})}),
        kSlideOrigin);
  m.add("Magazine", kDark, boxMagazine({0, -0.02f, 0.11f}, {0.028f, 0.13f, 0.06f}, 5, 0.45f, lod),
        kMagazineOrigin);
  // Exactly the barrel's end, 0.41 + 0.2, so the two have to change together.
  m.points.push_back({"Muzzle", {0, 0.01f, 0.61f}});
  return m;
}

Model buildSniper(int lod) {
  Model m{"sniper", ModelKind::Gun, {}, {}};
  const int seg = segmentsFor(16, lod);
  ModelMesh receiver = join({
      revolveAlongZ({{0.02f, 0}, {0.022f, 0.01f}, {0.022f, 0.25f}, {0.02f, 0.26f}}, seg, {0, 0.012f, -0.07f}),
      boxAt({0.044f, 0.04f, 0.22f}, 0.008f, {0, -0.012f, 0.06f}),  // bedding block
      boxAt({0.024f, 0.008f, 0.05f}, 0.002f, {0, -0.045f, 0.0f}),
      boxAt({0.006f, 0.02f, 0.008f}, 0.002f, {0, -0.036f, 0.005f}, {-15, 0, 0}),
      boxAt({0.012f, 0.022f, 0.02f}, 0.003f, {0, 0.04f, -0.02f}),  // rear scope mount
      boxAt({0.012f, 0.022f, 0.02f}, 0.003f, {0, 0.04f, 0.13f}),   // front scope mount
  });
  m.add("Receiver", kMetal, receiver);
  // Two profile points at the same z make a flat step: the barrel tapers from 12 to 9 mm over 0.44
  // m, then jumps to 16 mm for the muzzle device.
  m.add("Barrel", kDark,
        revolveAlongZ({{0, 0},
                       {0.012f, 0},
                       {0.009f, 0.44f},
                       {0.016f, 0.44f},
                       {0.016f, 0.52f},
                       {0.006f, 0.52f},
                       {0, 0.515f}},
                      seg, {0, 0.012f, 0.27f}, {1, 2, 3, 4, 5}));
  // Wooden stock: fore-end under the barrel, thumbhole grip and a tall cheek-rest butt.
  ModelMesh stock = loft(roundedRect(0.024f, 0.03f, 0.012f, segmentsFor(2, lod)),
                         {{{0, -0.02f, 0.42f}, {0.8f, 0.7f}},
                          {{0, -0.02f, 0.2f}, {1.0f, 0.9f}},
                          {{0, -0.025f, 0.0f}, {1.0f, 1.0f}},
                          {{0, -0.04f, -0.12f}, {1.0f, 1.5f}},
                          {{0, -0.045f, -0.3f}, {1.05f, 2.2f}},
                          {{0, -0.045f, -0.38f}, {1.05f, 2.2f}}},
                         {0, 1, 0});
  // Joined to the stock so that it is wooden and moves with it, whereas the pistol's grip is a
  // separate part and the rifle's belongs to the receiver.
  stock.append(gripAt({0, -0.04f, -0.05f}, 0.085f, 20, 0.017f, 0.024f, lod));
  stock.append(boxAt({0.05f, 0.13f, 0.02f}, 0.006f, {0, -0.045f, -0.385f}));
  m.add("Stock", kWood, stock);
  // Scope: eyepiece bell, tube with turrets, objective bell.
  ModelMesh scope = revolveAlongZ({{0, 0},
                                   {0.018f, 0},
                                   {0.019f, 0.04f},
                                   {0.013f, 0.06f},
                                   {0.013f, 0.16f},
                                   {0.022f, 0.2f},
                                   {0.022f, 0.235f},
                                   {0, 0.235f}},
                                  seg, {0, 0.075f, -0.02f}, {1, 3, 4, 5, 6});
  // The top turret starts at y = 0.082, inside the tube, whose surface is at 0.075 + 0.013 =
  // 0.088, so no gap shows beneath it.
  scope.append(
      placed(revolve({{0, 0}, {0.009f, 0}, {0.009f, 0.022f}, {0, 0.022f}}, segmentsFor(10, lod), {1, 2}),
             {0, 0.082f, 0.08f}));
  // The same kind of turret laid on its side by the -90 degree turn about Z, so that it points
  // along +X.
  scope.append(
      placed(revolve({{0, 0}, {0.008f, 0}, {0.008f, 0.02f}, {0, 0.02f}}, segmentsFor(10, lod), {1, 2}),
             {0.008f, 0.075f, 0.08f}, {0, 0, -90}));
  m.add("ScopeTube", kDark, scope);
  // A separate part because it needs its own material. Its rim lies at z = 0.216 and its centre at
  // 0.218, just in front of the scope's closed face at 0.215; further back it would be hidden.
  m.add(
      "ScopeLens", kLens,
      revolveAlongZ({{0, 0}, {0.019f, 0}, {0.019f, 0.004f}, {0, 0.006f}}, seg, {0, 0.075f, 0.212f}, {1, 2}));
  // The rod's profile never reaches the axis, so its ends are open. One is buried in the bedding
  // block and the other, at x = 0.045, in the knob, which begins at about 0.039.
  m.add("BoltHandle", kMetal,
        join({placed(revolve({{0.006f, 0}, {0.006f, 0.035f}}, segmentsFor(8, lod)), {0.01f, -0.01f, -0.02f},
                     {0, 0, -90}),
              placed(revolve({{0, -0.011f}, {0.008f, -0.008f}, {0.011f, 0}, {0.008f, 0.008f}, {0, 0.011f}},
                             segmentsFor(10, lod)),
                     {0.05f, -0.01f, -0.02f})}),
        kSlideOrigin);
  m.add("Magazine", kDark, boxMagazine({0, 0.0f, 0.03f}, {0.03f, 0.06f, 0.07f}, 0, 0, lod), kMagazineOrigin);
  m.points.push_back({"Muzzle", {0, 0.012f, 0.78f}});
  return m;
}

Model buildGrenade(int lod) {
  Model m{"grenade", ModelKind::Prop, {}, {}};
  const int seg = segmentsFor(16, lod);
  const glm::vec4 olive(0.33f, 0.38f, 0.22f, 1), steel(0.62f, 0.63f, 0.6f, 1);
  ModelMesh body = tinted(revolve({{0, -0.045f},
                                   {0.022f, -0.041f},
                                   {0.031f, -0.025f},
                                   {0.033f, -0.005f},
                                   {0.03f, 0.018f},
                                   {0.02f, 0.033f},
                                   {0.012f, 0.036f},
                                   {0.012f, 0.046f},
                                   {0, 0.046f}},
                                  seg, {6, 7}),
                          olive);
  // Fuse, spoon and pin ring in steel.
  body.append(tinted(boxAt({0.014f, 0.06f, 0.004f}, 0.0015f, {0, 0.02f, 0.03f}, {-12, 0, 0}), steel));
  // The box to be meshed must enclose the whole ring. Its outer reach is 0.01 + 0.0022 = 0.0122
  // around y = 0.052, so it spans about 0.040 to 0.064 within the box's 0.036 to 0.066. The cell
  // size is derived from the tube's thickness, the finest detail here.
  ModelMesh ring = meshSdf(
      [](const glm::vec3& p) {
        // Swapping x and y stands the ring upright with its axis along X. The centre is given in
        // swapped order too: {0.052, -0.016, 0} is x = -0.016, y = 0.052 on the grenade.
        return sdTorus(glm::vec3(p.y, p.x, p.z), {0.052f, -0.016f, 0}, 0.01f, 0.0022f);
      },
      {{-0.022f, 0.036f, -0.014f}, {-0.009f, 0.066f, 0.014f}, cellFor(0.0022f, lod)});
  body.append(tinted(ring, steel));
  m.add("Grenade", kPainted, body);
  return m;
}

Model buildSprayCan(int lod) {
  Model m{"spray_can", ModelKind::Prop, {}, {}};
  const int seg = segmentsFor(18, lod);
  const glm::vec4 paint(0.85f, 0.2f, 0.12f, 1), tin(0.75f, 0.76f, 0.78f, 1), cap(0.95f, 0.95f, 0.92f, 1);
  // The can stands on y = 0, unlike the grenade, whose body lies around its origin.
  ModelMesh can =
      tinted(revolve({{0, 0}, {0.026f, 0.002f}, {0.03f, 0.01f}, {0.03f, 0.15f}}, seg, {2}), paint);
  // Starts on the same ring the painted wall ends on, but as a separate mesh, so the colour
  // changes at a hard edge instead of blending across a face.
  can.append(tinted(
      revolve({{0.03f, 0.15f}, {0.026f, 0.165f}, {0.012f, 0.172f}, {0.01f, 0.176f}, {0, 0.176f}}, seg, {3}),
      tin));
  can.append(tinted(
      revolve({{0, 0.176f}, {0.008f, 0.176f}, {0.008f, 0.192f}, {0, 0.192f}}, segmentsFor(10, lod), {1, 2}),
      cap));
  can.append(
      tinted(boxAt({0.004f, 0.004f, 0.006f}, 0.001f, {0, 0.187f, 0.009f}), glm::vec4(0.1f, 0.1f, 0.1f, 1)));
  m.add("SprayCan", kPainted, can);
  // The front face of the dark spray hole, 0.009 + 0.003, at the same height; move both together.
  m.points.push_back({"Nozzle", {0, 0.187f, 0.012f}});
  return m;
}

}  // namespace model_gen
