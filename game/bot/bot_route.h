// BotRoute: the way the player bot walks to its current goal. It asks the navigation mesh for a
// path (the same query the route line uses) and hands out the corner to walk towards next,
// moving on when the bot comes within reach of a corner. Without a mesh, or where the query
// fails, the route is the straight line to the goal, so the bot still tries.
//
// StuckWatch notices when the bot wants to move but has hardly moved for a while (a crate, a
// follower in the way, a corner cut too close); PlayerBot then jumps, strafes or replans.
//
// Plain data plus the mesh query; PlayerBot owns one of each. Main thread only.
#pragma once

#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_path.h"

#include <vector>

namespace bot {

// Distance on the floor plane (Y ignored).
float flatDistance(const engine::Vector3& a, const engine::Vector3& b);

class BotRoute {
 public:
  static constexpr float kCornerReach = 0.6f;  // metres: close enough to a corner to take the next

  // Plans from `from` to `to`. Returns false when the mesh gave no path (the route is then the
  // straight line); partial() tells a path that stops short of the goal.
  bool plan(const engine::Vector3& from, const engine::Vector3& to);
  void clear();
  bool empty() const { return corners_.empty(); }
  bool partial() const { return partial_; }
  const engine::Vector3& goal() const { return goal_; }
  const std::vector<engine::Vector3>& corners() const { return corners_; }
  // Follows a given line of points instead (the route line on the floor).
  void follow(std::vector<engine::Vector3> points, const engine::Vector3& goal);

  // The point to walk towards from `position`; corners within reach are passed.
  engine::Vector3 next(const engine::Vector3& position);
  // Whether the last corner (the route's end) is within `reach` metres.
  bool arrived(const engine::Vector3& position, float reach) const;
  // Walking length from `position` along the rest of the route.
  float remaining(const engine::Vector3& position) const;

 private:
  std::vector<engine::Vector3> corners_;
  size_t index_ = 0;
  engine::Vector3 goal_;
  bool partial_ = false;
  engine::NavMeshPath path_;
};

class StuckWatch {
 public:
  static constexpr float kWindow = 1.2f;      // seconds of game time looked back
  static constexpr float kMinTravel = 0.35f;  // metres expected in that time

  // One frame: where the body is, the game time, whether the bot asks to move. True once the
  // bot asked to move for a whole window and travelled less than kMinTravel; the window then
  // starts afresh.
  bool update(const engine::Vector3& position, float time, bool moving);
  void reset();

 private:
  bool started_ = false;
  engine::Vector3 anchor_;
  float anchorTime_ = 0.0f;
};

}  // namespace bot
