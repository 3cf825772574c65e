// QuickTurn: turns the player round, 180 degrees over 0.15 s, for the dead ends of a labyrinth.
// On a phone the player asks for it with a quick swipe on the look half of the screen: down
// and straight back up (QuickTurnSwipe below); on desktop with a key the player can rebind in
// the accessibility options (stored under "QuickTurnKey", "Q" by default). It never starts
// while the sniper scope is raised, and a turn in progress ignores a second request.
//
// It turns the body of CharacterMovement::Instance about the world up axis, spreading the angle
// over the frames of the turn by elapsed game time (so a paused game does not turn) and
// landing exactly on the full angle in the frame the time is up. It sits in the HUD's
// accessibility prefab and needs no references. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

#include <optional>
#include <span>
#include <string>

// Recognises the quick-turn swipe in the touches of each frame. A finger that lands on the
// look half (right of `halfWidth`) qualifies when, within `maxSeconds` of landing, it has gone
// down by at least `minDepth` pixels and then come back up by at least `returnShare` of the
// deepest point, without drifting sideways more than `maxDrift` of that depth. A straight drag
// in any direction, a slow dip and a swipe on the movement half are not the gesture.
class QuickTurnSwipe {
 public:
  float minDepth = 80.0f;  // pixels; QuickTurn sets it from the screen height
  float returnShare = 0.7f;
  float maxDrift = 0.6f;
  float maxSeconds = 0.35f;

  // Feeds one frame's touches at game time `now`; true in the frame the gesture completes.
  bool feed(std::span<const engine::Touch> touches, float halfWidth, double now);
  void clear() { finger_.reset(); }

 private:
  struct Track {
    int fingerId = 0;
    engine::Vector2 start;
    double startTime = 0.0;
    float deepest = 0.0f;  // largest downward travel so far, pixels
    float maxSide = 0.0f;  // largest sideways travel so far
    bool done = false;     // recognised or ruled out: wait for the finger to lift
  };
  bool step(Track& f, engine::Vector2 position, double now) const;
  std::optional<Track> finger_;
};

class QuickTurn : public engine::Behaviour {
 public:
  float turnDegrees = 180.0f;
  float turnSeconds = 0.15f;
  std::string keyName;  // empty: the stored "QuickTurnKey" (default "Q")
  QuickTurnSwipe swipe;

  static constexpr const char* kTypeName = "QuickTurn";
  static void reflect(engine::TypeBuilder<QuickTurn>& t);
  void start() override;
  void update() override;

  // Starts a turn unless one is running or the scope is up; true when it started.
  bool Turn();
  bool turning() const { return turning_; }
  // The key that turns on desktop now.
  engine::Key key() const { return key_; }
  // Rebinding from the options: stores the key name; false (nothing changes) for an unknown one.
  bool SetKey(std::string name);

 private:
  bool scoped() const;

  engine::Key key_ = engine::Key::Q;
  bool turning_ = false;
  double elapsed_ = 0.0;
  float applied_ = 0.0f;
};
