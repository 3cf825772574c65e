// NavMeshAgent: walks its object over the navigation mesh to a destination — finds the path,
// follows it at `speed` with `acceleration`, turns towards where it goes, slows down and stops
// within `stoppingDistance` of the end, and steers around other agents (the navigation system
// runs all agents as one crowd). Enemies and hostages carry one; game code sets destinations
// and reads the remaining distance and the velocities.
//
// Lifecycle: the agent joins the crowd of the engine's NavMeshSystem in onEnable and leaves it
// in onDisable (a disabled agent stays where it is and is no obstacle for the others). Until the
// level's navmesh is ready (a background bake), the agent waits in place and keeps the
// destination it was given. The system moves the object in the frame's navigation step, after
// the animators; moving the transform from game code moves the agent with it (a jump of more
// than 2 m counts as a warp). Settings are public fields read every step. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/math/vector3.h"

namespace engine {

class NavMeshSystem;

class NavMeshAgent : public Component {
 public:
  ~NavMeshAgent() override;

  float speed = 3.5f;             // top speed along the path, m/s
  float angularSpeed = 120.0f;    // turning speed, degrees per second
  float acceleration = 8.0f;      // m/s², for speeding up and braking
  float stoppingDistance = 0.0f;  // metres from the destination where it stops
  float radius = 0.4f;            // metres, for avoiding other agents
  float height = 1.8f;            // metres
  float baseOffset = 0.0f;        // height of the object's origin above the mesh surface
  bool autoBraking = true;        // slow down before the destination so as not to overshoot
  bool updatePosition = true;     // the agent moves the object; when off the object's own
                                  // position is where the agent is (its motor moves it)
  bool updateRotation = true;     // the agent turns the object towards its walking direction
  bool isStopped = false;         // brakes to a stand and holds, keeping the path

  // Asks for a path to `target` (moved to the nearest point of the mesh). False when the agent
  // is not active or the target is nowhere near the mesh; the old destination then stays.
  bool setDestination(const Vector3& target);
  // The destination as given (the last one accepted by setDestination).
  Vector3 destination() const { return destination_; }
  // Metres left along the path to the destination's point on the mesh; 0 without a
  // destination. While the path is being searched it is the straight-line distance, so an
  // agent never seems to have arrived before it has left.
  float remainingDistance() const;
  // World-space velocity of the agent in m/s, and the velocity it wants (path steering with
  // avoidance) before the acceleration limit.
  Vector3 velocity() const { return velocity_; }
  Vector3 desiredVelocity() const { return desiredVelocity_; }
  // Whether it has a destination it is following (also once it stands there).
  bool hasPath() const;
  // Whether the path is still being searched, or the mesh is still being baked.
  bool pathPending() const;
  // Whether it is placed on the mesh (the mesh is ready and there was mesh under it).
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // The agent's position on the mesh (with updatePosition, also the object's position).
  Vector3 nextPosition() const;
  // The next corner it is walking to (its own position without a path).
  Vector3 steeringTarget() const;

  // Puts the agent (and, with updatePosition, the object) at the mesh point nearest `position`
  // and carries on to the destination from there. False when no mesh is near `position`.
  bool warp(const Vector3& position);
  // Forgets the destination; the agent brakes and stands.
  void resetPath();

  void onEnable() override;
  void onDisable() override;
  static constexpr const char* kTypeName = "NavMeshAgent";
  static void reflect(TypeBuilder<NavMeshAgent>& t);

 private:
  friend class NavMeshSystem;
  NavMeshSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  bool destinationQueued_ = false;  // given while off the crowd; sent when it joins
  Vector3 destination_{};
  Vector3 target_{};        // destination on the mesh
  Vector3 lastPosition_{};  // the object's position after the last step
  Vector3 velocity_{};
  Vector3 desiredVelocity_{};
  bool warnedOffMesh_ = false;
};

}  // namespace engine
