// AnimationClip: a shared, immutable asset of keyframed curves and timed events. Curves move the
// transforms of named descendants of the animated object (by a path of child names such as
// "Hips/Spine/Chest"; "" is the object itself) and switch their active flags; events call a named
// operation (with an optional int/float/bool/string argument) on the components of the animated
// object when the playhead passes their time.
//
// Clips are JSON files under assets/ ("anim/humanoid/walk.clip.json", format in
// assets/anim/README.md) loaded through the AssetDatabase, or written inline in a controller.
// An Animator samples them; nothing here touches a scene. Main thread only (like every asset,
// a clip is read-only once loaded).
#pragma once

#include "engine/core/reflection.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ClipProperty { Position, Rotation, Scale, Active };

enum class CurveInterpolation {
  Linear,  // straight between keys
  Step,    // holds each key until the next
  Smooth,  // eases in and out of every key (smoothstep per segment)
};

// One curve: keys sorted by time. Vector curves (position, scale, rotation keyed as Euler
// degrees) keep `vectors`; rotation keyed as quaternions keeps `rotations`; active flags keep
// `flags` (always stepped).
struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::Position;
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  bool eulerKeys = true;  // rotation: Euler keys interpolated per angle (so 0 -> 360 spins once)
  std::vector<float> times;
  std::vector<Vector3> vectors;
  std::vector<Quaternion> rotations;
  std::vector<char> flags;

  size_t keyCount() const { return times.size(); }
  Vector3 sampleVector(float t) const;
  Quaternion sampleRotation(float t) const;
  bool sampleFlag(float t) const;
};

struct AnimationEvent {
  float time = 0;        // seconds from the clip's start
  std::string function;  // operation name looked up on the animated object's components
  OpArg argument;        // none, int, float, bool or string
};

class AnimationClip : public AssetBase {
 public:
  // Parses a clip from JSON text; `label` names it in error messages. Returns nullptr (after
  // logging "label: /json/path: what is wrong") when the text is not a usable clip; a single
  // bad curve or event is reported and skipped.
  static std::shared_ptr<AnimationClip> parse(std::string_view jsonText, const std::string& label);
  // The AssetDatabase loader.
  static std::shared_ptr<AnimationClip> loadFile(const std::filesystem::path& file,
                                                 const std::string& assetPath);

  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<ClipCurve>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

  // Building in code (generated content, tests). Curves keep their keys sorted; the length grows
  // to cover the last key or event unless setLength() fixed it.
  void setLength(float seconds);
  void setLoop(bool loop) { loop_ = loop; }
  void addCurve(ClipCurve curve);
  void addEvent(AnimationEvent event);

 private:
  float length_ = 0;
  bool lengthFixed_ = false;
  bool loop_ = false;
  std::vector<ClipCurve> curves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
