/*
 * Holds a list of corners with the index of the one being walked to, and detects a walker that
 * makes no headway. plan or follow fills the list, next moves the index on, and arrived and
 * remaining count from that index, so next should be called first for a new position.
 */
#include "game/bot/bot_route.h"

#include "engine/nav/nav_mesh.h"

#include <cmath>

namespace bot {

float flatDistance(const engine::Vector3& a, const engine::Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

bool BotRoute::plan(const engine::Vector3& from, const engine::Vector3& to) {
  goal_ = to;
  index_ = 0;
  partial_ = false;
  corners_.clear();
  if (engine::NavMesh::isReady() &&
      engine::NavMesh::calculatePath(from, to, engine::NavMesh::kAllAreas, path_) &&
      path_.corners().size() >= 2) {
    corners_ = path_.corners();
    partial_ =
        path_.status() == engine::NavMeshPathStatus::Partial || flatDistance(corners_.back(), to) > 1.0f;
    index_ = 1;  // corner 0 is where the bot stands
    return true;
  }
  // No way on the mesh (or no mesh): the straight line, marked short of the goal.
  corners_ = {from, to};
  index_ = 1;
  // Without a mesh the straight line is not marked partial.
  partial_ = engine::NavMesh::isReady();
  return false;
}

void BotRoute::clear() {
  corners_.clear();
  index_ = 0;
  partial_ = false;
}

void BotRoute::follow(std::vector<engine::Vector3> points, const engine::Vector3& goal) {
  corners_ = std::move(points);
  goal_ = goal;
  partial_ = false;
  index_ = corners_.size() > 1 ? 1 : 0;
}

// The index only moves forward and stops at the last corner, which arrived then tests.
engine::Vector3 BotRoute::next(const engine::Vector3& position) {
  if (corners_.empty()) return goal_;
  while (index_ + 1 < corners_.size() && flatDistance(position, corners_[index_]) < kCornerReach) ++index_;
  return corners_[index_];
}

bool BotRoute::arrived(const engine::Vector3& position, float reach) const {
  return !corners_.empty() && index_ + 1 >= corners_.size() &&
         flatDistance(position, corners_.back()) < reach;
}

float BotRoute::remaining(const engine::Vector3& position) const {
  if (corners_.empty()) return flatDistance(position, goal_);
  float sum = 0.0f;
  engine::Vector3 at = position;
  for (size_t i = index_; i < corners_.size(); ++i) {
    sum += flatDistance(at, corners_[i]);
    at = corners_[i];
  }
  return sum;
}

// Standing still on purpose or travelling 0.35 m moves the anchor and restarts the window. A bot
// asking to move but still 0.2 m from its anchor after 1.2 s gets true.
bool StuckWatch::update(const engine::Vector3& position, float time, bool moving) {
  if (!moving || !started_) {
    started_ = moving;
    anchor_ = position;
    anchorTime_ = time;
    return false;
  }
  if (flatDistance(position, anchor_) >= kMinTravel) {
    anchor_ = position;
    anchorTime_ = time;
    return false;
  }
  if (time - anchorTime_ < kWindow) return false;
  anchor_ = position;
  anchorTime_ = time;
  return true;
}

void StuckWatch::reset() { started_ = false; }

}  // namespace bot
