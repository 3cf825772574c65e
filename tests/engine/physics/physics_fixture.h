// A headless engine with physics installed, and builders for the shapes the tests use.
#pragma once

#include "engine/core/core_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::test {

// Counts every physics callback a behaviour receives, with the other side's name.
class Probe : public Behaviour {
 public:
  std::vector<std::string> triggerEnters, triggerExits, collisionEnters, collisionExits, controllerHits;
  std::vector<Collision> collisions;
  std::vector<ControllerColliderHit> hits;
  void onTriggerEnter(Collider& other) override { triggerEnters.push_back(other.gameObject().name()); }
  void onTriggerExit(Collider& other) override { triggerExits.push_back(other.gameObject().name()); }
  void onCollisionEnter(const Collision& c) override {
    collisionEnters.push_back(c.collider->gameObject().name());
    collisions.push_back(c);
  }
  void onCollisionExit(const Collision& c) override {
    collisionExits.push_back(c.collider->gameObject().name());
  }
  void onControllerColliderHit(const ControllerColliderHit& h) override {
    controllerHits.push_back(h.collider->gameObject().name());
    hits.push_back(h);
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsFixture() {
    registerCoreTypes();
    registerPhysicsTypes();
    reset();
  }

  // A fresh, empty world (for tables of cases that each need their own scene).
  void reset() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(EngineConfig{.headless = true, .fixedDeltaTime = kStep});
    world_ = &installPhysics(*engine_);
  }

  Engine& engine() { return *engine_; }
  PhysicsWorld& world() { return *world_; }
  // One frame of exactly one physics step.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->tick(kStep);
  }

  GameObject* box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
    GameObject* go = engine_->createGameObject(name);
    go->transform().setPosition(position);
    go->setLayer(layer);
    go->addComponent<BoxCollider>()->size = size;
    return go;
  }
  GameObject* sphere(const std::string& name, const Vector3& position, float radius) {
    GameObject* go = engine_->createGameObject(name);
    go->transform().setPosition(position);
    go->addComponent<SphereCollider>()->radius = radius;
    return go;
  }
  GameObject* trigger(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject* go = box(name, position, size);
    go->getComponent<BoxCollider>()->isTrigger = true;
    return go;
  }
  // A 40 x 40 m floor whose top is at y = 0.
  GameObject* floor() { return box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
  Rigidbody* dynamicBox(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1}) {
    GameObject* go = box(name, position, size);
    return go->addComponent<Rigidbody>();
  }
  // A capsule of radius 0.4 and height 1.8 with its feet at `feet`.
  CharacterController* capsule(const Vector3& feet, const std::string& name = "Player") {
    GameObject* go = engine_->createGameObject(name);
    go->setTag("Player");
    auto* cc = go->addComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    go->transform().setPosition(feet + Vector3{0, 0.9f + cc->skinWidth, 0});
    return cc;
  }
  // A 1 m thick ramp, 6 m wide, rising along +z at `degrees`; its top face starts at the origin.
  GameObject* ramp(float degrees, float length = 10.0f) {
    GameObject* go = engine_->createGameObject("Ramp");
    go->transform().setRotation(Quaternion::euler(-degrees, 0, 0));
    Transform& t = go->transform();
    t.setPosition(t.forward() * (length * 0.5f) - t.up() * 0.5f);
    go->addComponent<BoxCollider>()->size = {6, 1, length};
    return go;
  }

  std::unique_ptr<Engine> engine_;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine::test
