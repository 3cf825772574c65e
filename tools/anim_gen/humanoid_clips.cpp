/*
 * Turns short pose functions into the humanoid's animation clips. Each function maps a time in
 * seconds to a Pose, either computed from sines for a steady loop or eased between key poses by
 * keyPoses. poseClip samples such a function for each bone in kBones and hands the curves to a
 * ClipBuilder, whose JSON goes into the FileSet under clipPath. The bone table also drives the rig
 * file, the bone paths and the blending, so a bone added there reaches all of them. The ground
 * speeds come from the same swing and length constants as the walk and run clips.
 */
#include "tools/anim_gen/humanoid_clips.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace anim_gen {
namespace {

constexpr double kTau = 6.283185307179586;

// One row of the rig table. A parent must be the exact name of another row, since pathOf looks it
// up by text.
struct Bone {
  const char* name;
  const char* parent;  // nullptr: child of the character's root object
  Vec3 rest;           // local position in metres
};

// Standing upright, arms hanging, facing +Z. Limbs hang along -Y from their joint, so a negative
// x rotation swings a leg or arm forward and a positive one bends a knee back.
const Bone kBones[] = {
    {"Hips", nullptr, {0, 1.0, 0}},
    {"Spine", "Hips", {0, 0.12, 0}},
    {"Chest", "Spine", {0, 0.22, 0}},
    {"Neck", "Chest", {0, 0.22, 0}},
    {"Head", "Neck", {0, 0.1, 0}},
    {"LeftUpperArm", "Chest", {-0.2, 0.18, 0}},
    {"LeftLowerArm", "LeftUpperArm", {0, -0.3, 0}},
    {"LeftHand", "LeftLowerArm", {0, -0.27, 0}},
    {"RightUpperArm", "Chest", {0.2, 0.18, 0}},
    {"RightLowerArm", "RightUpperArm", {0, -0.3, 0}},
    {"RightHand", "RightLowerArm", {0, -0.27, 0}},
    {"LeftUpperLeg", "Hips", {-0.1, -0.05, 0}},
    {"LeftLowerLeg", "LeftUpperLeg", {0, -0.45, 0}},
    {"LeftFoot", "LeftLowerLeg", {0, -0.45, 0}},
    {"RightUpperLeg", "Hips", {0.1, -0.05, 0}},
    {"RightLowerLeg", "RightUpperLeg", {0, -0.45, 0}},
    {"RightFoot", "RightLowerLeg", {0, -0.45, 0}},
};

// Climbs the parent links recursively and joins the names with slashes: "LeftHand" becomes
// "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand". A name that is not in the table comes
// back unchanged.
std::string pathOf(const std::string& name) {
  for (const Bone& b : kBones)
    if (name == b.name) return b.parent ? pathOf(b.parent) + "/" + b.name : std::string(b.name);
  return name;
}

// Euler rotations per bone (degrees) and the hips' local position.
struct Pose {
  // A bone with no entry counts as unrotated, so a pose lists just the bones it bends.
  std::map<std::string, Vec3> rot;
  // Same height as the Hips row in kBones, so a pose that leaves it alone stands at rest height.
  Vec3 hips{0, 1.0, 0};
  Vec3& operator[](const std::string& bone) { return rot[bone]; }
};

using PoseFn = std::function<Pose(double t)>;

Vec3 lerp(const Vec3& a, const Vec3& b, double u) {
  return {a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u, a[2] + (b[2] - a[2]) * u};
}

// Blends two poses that may list different bones: a bone missing from one side blends from or to
// zero. Walking kBones instead of the maps gives the result an entry for every bone. Angles blend
// per component with no wrap-around, so a turn from -160 to -35 passes through the values in
// between.
Pose lerp(const Pose& a, const Pose& b, double u) {
  Pose p;
  for (const Bone& bone : kBones) {
    auto ia = a.rot.find(bone.name), ib = b.rot.find(bone.name);
    Vec3 va = ia == a.rot.end() ? Vec3{0, 0, 0} : ia->second;
    Vec3 vb = ib == b.rot.end() ? Vec3{0, 0, 0} : ib->second;
    p.rot[bone.name] = lerp(va, vb, u);
  }
  p.hips = lerp(a.hips, b.hips, u);
  return p;
}

// Poses at given times, eased between.
PoseFn keyPoses(std::vector<std::pair<double, Pose>> keys) {
  // Needs at least one key, with times in rising order. Times before the first key or after the
  // last hold that key's pose, which is why a clip can be sampled right at its ends.
  return [keys = std::move(keys)](double t) {
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].first) {
        double u = (t - keys[i - 1].first) / (keys[i].first - keys[i - 1].first);
        // Smoothstep: u = 0.25 becomes 0.0625 * 2.5 = 0.156. The slope is zero at both ends, so
        // the motion comes to rest at each key pose.
        u = u * u * (3 - 2 * u);
        return lerp(keys[i - 1].second, keys[i].second, u);
      }
    }
    return keys.back().second;
  };
}

// Samples the whole pose once per bone and key and picks out one bone each time, so a pose
// function must return the same pose whenever it gets the same t. Only the hips get a position
// curve; the other bones are moved by rotation alone.
ClipBuilder poseClip(double length, bool loop, const PoseFn& fn, int keys) {
  ClipBuilder clip(length, loop);
  clip.position(
      "Hips", [&](double t) { return fn(t).hips; }, keys);
  for (const Bone& b : kBones) {
    const std::string name = b.name;
    clip.rotation(
        pathOf(name),
        [&](double t) {
          // Writing zero for an unlisted bone, rather than leaving its curve out, is what makes
          // the clip key every bone.
          Pose p = fn(t);
          auto it = p.rot.find(name);
          return it == p.rot.end() ? Vec3{0, 0, 0} : it->second;
        },
        keys);
  }
  return clip;
}

// ---------------------------------------------------------------------------------------------
// Poses

Pose aimPose(double breathe) {
  // `breathe` is in degrees and is added to the chest's pitch; the aim loop passes a small sine,
  // the firing clip passes 0.
  Pose p;
  p["RightUpperArm"] = {-82, 0, 0};
  p["RightLowerArm"] = {-12, 0, 0};
  p["LeftUpperArm"] = {-78, 28, 0};
  p["LeftLowerArm"] = {-35, 0, 0};
  p["Chest"] = {2 + breathe, 0, 0};
  p["Head"] = {4, 0, 0};
  p["LeftUpperLeg"] = {-6, 0, 0};
  p["RightUpperLeg"] = {8, 0, 0};
  p["LeftLowerLeg"] = {8, 0, 0};
  return p;
}

Pose sitPose(double t) {
  // One breath takes 3 s, the length of the sit clip; the two must change together or the loop
  // will jump.
  const double p = kTau * t / 3.0;
  Pose s;
  s.hips = {0, 0.18, -0.05};
  s["Spine"] = {12, 0, 0};
  s["Chest"] = {4 + 2 * std::sin(p), 0, 0};
  // Half the breathing rate gives half a sine over the clip: 0 at the start, 12 degrees at 1.5 s
  // and 0 again at 3 s. The head therefore turns to one side and back, and the loop still closes.
  s["Head"] = {8, 12 * std::sin(p * 0.5), 0};
  // Hands tied behind the back.
  s["LeftUpperArm"] = {30, 0, -10 + 3 * std::sin(2 * p)};
  s["RightUpperArm"] = {30, 0, 10 - 3 * std::sin(2 * p)};
  s["LeftLowerArm"] = {-55, -30, 0};
  s["RightLowerArm"] = {-55, 30, 0};
  // Knees drawn up.
  s["LeftUpperLeg"] = {-120, 0, -6};
  s["RightUpperLeg"] = {-120, 0, 6};
  s["LeftLowerLeg"] = {100, 0, 0};
  s["RightLowerLeg"] = {100, 0, 0};
  s["LeftFoot"] = {20, 0, 0};
  s["RightFoot"] = {20, 0, 0};
  return s;
}

// At t = 0 each sine is zero, so idlePose(0) is the neutral stance that the attack, hurt, death
// and stand-up clips start from or end in.
Pose idlePose(double t) {
  const double p = kTau * t / 2.0;
  Pose s;
  s.hips = {0, 1.0 + 0.005 * std::sin(p), 0};
  s["Chest"] = {2 * std::sin(p), 0, 0};
  s["Head"] = {2, 6 * std::sin(p * 0.5), 0};
  s["LeftUpperArm"] = {0, 0, -4 - 2 * std::sin(p)};
  s["RightUpperArm"] = {0, 0, 4 + 2 * std::sin(p)};
  s["LeftLowerArm"] = {-8, 0, 0};
  s["RightLowerArm"] = {-8, 0, 0};
  return s;
}

// One walking or running cycle; `phase` 0 is the left leg furthest forward.
Pose gait(double t, double length, double legSwing, double knee, double armSwing, double elbow, double lean,
          double bob, double height) {
  // A full turn over `length`, so the pose at the end equals the pose at 0 and the clip loops,
  // provided the clip is built with the same length.
  const double p = kTau * t / length;
  const double s = std::cos(p);  // left leg forward at 0
  Pose g;
  // Lowest with the legs spread, highest as one passes under the body.
  g.hips = {0, height - bob * std::cos(2 * p), 0};
  g["Spine"] = {lean, 6 * s, 0};
  g["Chest"] = {lean * 0.3, -4 * s, 0};
  g["Head"] = {-lean * 0.5, 0, 0};
  // A negative x rotation is forward, so at t = 0 the left leg is at -legSwing, furthest forward,
  // and the right leg mirrors it.
  g["LeftUpperLeg"] = {-legSwing * s, 0, 0};
  g["RightUpperLeg"] = {legSwing * s, 0, 0};
  // The knee folds while the leg swings through (moving forward).
  g["LeftLowerLeg"] = {8 + knee * std::max(0.0, std::sin(p)), 0, 0};
  g["RightLowerLeg"] = {8 + knee * std::max(0.0, -std::sin(p)), 0, 0};
  g["LeftFoot"] = {-10 * s, 0, 0};
  g["RightFoot"] = {10 * s, 0, 0};
  // The arm moves against the leg on its own side: at t = 0 the left leg is forward and the left
  // arm is back.
  g["LeftUpperArm"] = {armSwing * s, 0, -5};
  g["RightUpperArm"] = {-armSwing * s, 0, 5};
  g["LeftLowerArm"] = {elbow, 0, 0};
  g["RightLowerArm"] = {elbow, 0, 0};
  return g;
}

// Used as the gait's period, the clip's length and the divisor of the ground speed, as kRunLength
// is for the run; event times are half of it.
constexpr double kWalkLength = 1.0;
constexpr double kRunLength = 0.66;
constexpr double kWalkLegSwing = 20;  // degrees either side of straight down
constexpr double kRunLegSwing = 40;
constexpr double kLegLength = 0.9;  // hip to ankle: upper and lower leg, 0.45 m each

PoseFn walkFn() {
  return [](double t) { return gait(t, kWalkLength, kWalkLegSwing, 35, 20, -15, 3, 0.02, 0.97); };
}
PoseFn runFn() {
  return [](double t) { return gait(t, kRunLength, kRunLegSwing, 70, 40, -80, 12, 0.04, 0.9); };
}

// Length of one cycle in metres. A foot swinging A degrees either side covers 2 * leg * sin(A),
// and a cycle has two steps: for 20 degrees, 4 * 0.9 * 0.342 = 1.23 m.
double strideOf(double legSwingDegrees) {
  return 2 * 2 * kLegLength * std::sin(legSwingDegrees * kTau / 360.0);
}

Pose crouchPose(double t) {
  const double p = kTau * t / 2.0;
  Pose c;
  c.hips = {0, 0.64 + 0.005 * std::sin(p), -0.05};
  c["Spine"] = {22, 0, 0};
  c["Chest"] = {4 + 2 * std::sin(p), 0, 0};
  c["Head"] = {-18, 0, 0};
  c["LeftUpperLeg"] = {-70, 0, -4};
  c["RightUpperLeg"] = {-55, 0, 4};
  c["LeftLowerLeg"] = {100, 0, 0};
  c["RightLowerLeg"] = {105, 0, 0};
  c["LeftFoot"] = {-30, 0, 0};
  c["RightFoot"] = {-45, 0, 0};
  c["LeftUpperArm"] = {-30, 0, -8};
  c["RightUpperArm"] = {-30, 0, 8};
  c["LeftLowerArm"] = {-40, 0, 0};
  c["RightLowerArm"] = {-40, 0, 0};
  return c;
}

// The key poses are copies of the idle stance with some bones replaced, so unlisted bones keep
// their idle angles. The clip starts and ends in that same stance, which lets it also be looped.
// The strike is listed twice, at 0.5 and 0.75 s, to hold it.
PoseFn attackFn() {
  Pose rest = idlePose(0);
  Pose windUp = rest;
  windUp["RightUpperArm"] = {-160, 0, 10};
  windUp["RightLowerArm"] = {-35, 0, 0};
  windUp["LeftUpperArm"] = {-40, 0, -10};
  windUp["Chest"] = {-6, -25, 0};
  windUp["Spine"] = {-4, -10, 0};
  Pose strike = rest;
  strike["RightUpperArm"] = {-35, 0, 0};
  strike["RightLowerArm"] = {-10, 0, 0};
  strike["LeftUpperArm"] = {15, 0, -10};
  strike["Chest"] = {12, 20, 0};
  strike["Spine"] = {14, 8, 0};
  strike["LeftUpperLeg"] = {-25, 0, 0};
  strike["LeftLowerLeg"] = {20, 0, 0};
  strike.hips = {0, 0.95, 0.08};
  return keyPoses({{0, rest}, {0.35, windUp}, {0.5, strike}, {0.75, strike}, {1.0, rest}});
}

// Snaps back within 0.1 s and takes the remaining 0.4 s to recover to the idle stance.
PoseFn hurtFn() {
  Pose rest = idlePose(0);
  Pose hit = rest;
  hit["Spine"] = {-12, 6, 0};
  hit["Chest"] = {-10, 0, 0};
  hit["Head"] = {-22, 10, 0};
  hit["LeftUpperArm"] = {-20, 0, -25};
  hit["RightUpperArm"] = {-20, 0, 25};
  hit.hips = {0, 0.97, -0.06};
  return keyPoses({{0, rest}, {0.1, hit}, {0.5, rest}});
}

PoseFn deathFn() {
  Pose rest = idlePose(0);
  Pose buckle = rest;
  buckle.hips = {0, 0.8, 0};
  buckle["Spine"] = {20, 0, 0};
  buckle["Head"] = {25, 0, 0};
  buckle["LeftUpperLeg"] = {-30, 0, 0};
  buckle["RightUpperLeg"] = {-20, 0, 0};
  buckle["LeftLowerLeg"] = {60, 0, 0};
  buckle["RightLowerLeg"] = {50, 0, 0};
  Pose down = rest;
  // Flat on the back: the whole body turns about the pelvis, legs forward along the floor.
  down.hips = {0, 0.14, -0.3};
  // The one pose here that rotates the hips; being the root bone, they carry every other bone with
  // them.
  down.rot["Hips"] = {-88, 0, 0};
  down["Head"] = {-10, 25, 0};
  down["LeftUpperArm"] = {-10, 0, -60};
  down["RightUpperArm"] = {-10, 0, 70};
  down["LeftLowerArm"] = {-20, 0, 0};
  down["RightLowerArm"] = {-5, 0, 0};
  down["LeftUpperLeg"] = {4, 0, -8};
  down["RightUpperLeg"] = {-6, 0, 10};
  // The last two keys are the same, so the body lies still from 1.0 s to the end of the clip at
  // 1.4 s.
  return keyPoses({{0, rest}, {0.35, buckle}, {1.0, down}, {1.4, down}});
}

PoseFn standUpFn() {
  Pose kneel;
  kneel.hips = {0, 0.55, 0.05};
  kneel["Spine"] = {30, 0, 0};
  kneel["Chest"] = {8, 0, 0};
  kneel["LeftUpperLeg"] = {-95, 0, 0};
  kneel["RightUpperLeg"] = {-20, 0, 0};
  kneel["LeftLowerLeg"] = {95, 0, 0};
  kneel["RightLowerLeg"] = {110, 0, 0};
  kneel["LeftUpperArm"] = {20, 0, -15};
  kneel["RightUpperArm"] = {20, 0, 15};
  kneel["LeftLowerArm"] = {-30, 0, 0};
  kneel["RightLowerArm"] = {-30, 0, 0};
  // The end keys are the sit and idle loops' own poses at time 0, so the clip joins the two
  // without a jump.
  return keyPoses({{0, sitPose(0)}, {0.7, kneel}, {1.6, idlePose(0)}});
}

std::string clipPath(const std::string& name) { return "anim/humanoid/" + name + ".clip.json"; }

}  // namespace

// About 1.23 m/s for the walk; the run gives 2.31 m / 0.66 s, about 3.5 m/s. Changing a swing or a
// length changes these too.
double humanoidWalkGroundSpeed() { return strideOf(kWalkLegSwing) / kWalkLength; }
double humanoidRunGroundSpeed() { return strideOf(kRunLegSwing) / kRunLength; }

void addHumanoid(FileSet& files) {
  // The rig, for prefab makers and tests.
  Json rig = Json::object();
  Json bones = Json::array();
  for (const Bone& b : kBones) {
    Json j = Json::object();
    j["name"] = b.name;
    j["path"] = pathOf(b.name);
    // The root bone's parent is a null pointer, which must become a JSON null and not be read as a
    // string.
    j["parent"] = b.parent ? Json(b.parent) : Json(nullptr);
    j["position"] = Json::array({b.rest[0], b.rest[1], b.rest[2]});
    bones.push_back(std::move(j));
  }
  rig["bones"] = std::move(bones);
  files["anim/humanoid.rig.json"] = rig;

  const int loopKeys = 16;
  files[clipPath("idle")] = poseClip(2.0, true, idlePose, loopKeys).json();
  files[clipPath("walk")] = poseClip(kWalkLength, true, walkFn(), loopKeys).json();
  files[clipPath("run")] = poseClip(kRunLength, true, runFn(), loopKeys).json();
  files[clipPath("crouch")] = poseClip(2.0, true, crouchPose, 8).json();
  files[clipPath("aim")] = poseClip(
                               2.0, true, [](double t) { return aimPose(1.5 * std::sin(kTau * t / 2)); }, 8)
                               .json();
  files[clipPath("attack")] = poseClip(1.0, false, attackFn(), 20).json();
  files[clipPath("hurt")] = poseClip(0.5, false, hurtFn(), 10).json();
  files[clipPath("death")] = poseClip(1.4, false, deathFn(), 14).json();
  files[clipPath("sit")] = poseClip(3.0, true, sitPose, 12).json();
  files[clipPath("stand_up")] = poseClip(1.6, false, standUpFn(), 16).json();
  // A short recoil loop: it kicks back within 0.04 s, then settles until 0.25 s. Both ends are
  // aimPose(0), so shots repeat smoothly and blend with the aim clip.
  files[clipPath("soldier_fire")] = poseClip(0.25, true,
                                             keyPoses({{0, aimPose(0)},
                                                       {0.04,
                                                        [] {
                                                          // Starts from the aiming pose and lifts both upper
                                                          // arms by 8 degrees (-82 to -90, -78 to -86) while
                                                          // the chest tips back by 6.
                                                          Pose k = aimPose(0);
                                                          k["Chest"] = {-4, 0, 0};
                                                          k["RightUpperArm"] = {-90, 0, 0};
                                                          k["LeftUpperArm"] = {-86, 28, 0};
                                                          return k;
                                                        }()},
                                                       {0.25, aimPose(0)}}),
                                             10)
                                        .json();

  // Variants whose events reach the game's handlers. The skeletons' footsteps, roars and swing.
  {
    ClipBuilder c = poseClip(2.0, true, idlePose, loopKeys);
    c.event(1.0, "IdleRoar");
    files[clipPath("skeleton_idle")] = c.json();
  }
  {
    ClipBuilder c = poseClip(kWalkLength, true, walkFn(), loopKeys);
    // The gait has the left leg furthest forward at 0 and the right one half a cycle later, so
    // each footstep event falls on the moment a leg is fully extended.
    c.event(0.0, "RandomFT").event(kWalkLength / 2, "RandomFT");
    files[clipPath("skeleton_walk")] = c.json();
  }
  {
    ClipBuilder c = poseClip(kRunLength, true, runFn(), loopKeys);
    c.event(0.0, "RandomFT").event(kRunLength / 2, "RandomFT");
    files[clipPath("skeleton_run")] = c.json();
  }
  {
    // Loops, unlike the plain attack clip built from the same poses.
    ClipBuilder c = poseClip(1.0, true, attackFn(), 20);
    // At 0.45 s the arm is on its way from the wind-up (0.35) to the strike (0.5): u is 2/3, eased
    // to 0.74, so the event fires just before the blow is complete.
    c.event(0.05, "Angry").event(0.45, "Shoot");
    files[clipPath("skeleton_attack")] = c.json();
  }
  // The training-range walker's footsteps.
  {
    ClipBuilder c = poseClip(kWalkLength, true, walkFn(), loopKeys);
    c.event(0.0, "Step").event(kWalkLength / 2, "Step");
    files[clipPath("walker_walk")] = c.json();
  }
  {
    ClipBuilder c = poseClip(kRunLength, true, runFn(), loopKeys);
    c.event(0.0, "Step").event(kRunLength / 2, "Step");
    files[clipPath("walker_run")] = c.json();
  }
  // The ranged attacker's throw.
  {
    ClipBuilder c = poseClip(1.0, true, attackFn(), 20);
    c.event(0.45, "Shoot");
    files[clipPath("ranged_attack")] = c.json();
  }
}

}  // namespace anim_gen
