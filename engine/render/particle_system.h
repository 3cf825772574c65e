// ParticleSystem: sparks, smoke, dust, blood spray, explosions. It emits camera-facing quads
// at a steady rate and/or in bursts, each with a lifetime, a start speed in the direction of
// its emission shape, gravity and drag, and size and colour that blend over its life. It
// simulates in update() (also in headless runs, so stop actions and isPlaying behave the same
// without a window) and draws through its material (additive soft dot when it has none).
//
// play() starts a cycle of `duration` seconds (repeating when looping); stop() ends emission and
// lets the live particles finish. When a system has stopped and its last particle died, the
// stop action runs once: Destroy removes the object (one-shot impact effects), Disable
// deactivates it (pooled effects). All systems together respect the particle budget of the
// current quality level. Each system has its own seeded random stream, so particles never
// disturb the game's random numbers.
#pragma once

#include "engine/render/renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
enum class ParticleStopAction { None, Destroy, Disable };

template <>
struct EnumNames<ParticleShape> {
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"Point", "Sphere", "Hemisphere", "Cone"};
    return &n;
  }
};
template <>
struct EnumNames<ParticleStopAction> {
  static const std::vector<std::string>* names() {
    static const std::vector<std::string> n{"None", "Destroy", "Disable"};
    return &n;
  }
};

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

class ParticleSystem : public Renderer {
 public:
  float duration = 1.0f;
  bool looping = false;
  bool playOnAwake = true;
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  float startSize = 0.2f;
  float variation = 0.3f;  // random spread of lifetime, speed and size, as a fraction
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float sizeOverLifetimeStart = 1.0f;
  float sizeOverLifetimeEnd = 1.0f;
  float gravityModifier = 0.0f;  // 1 = normal gravity (9.81 m/s² down)
  float drag = 0.0f;             // fraction of speed lost per second
  float emissionRate = 0.0f;     // particles per second while playing
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.05f;
  float coneAngle = 25.0f;  // half-angle in degrees, around the object's forward
  int maxParticles = 500;
  ParticleStopAction stopAction = ParticleStopAction::None;
  int randomSeed = 0;  // 0: derived from the object

  void play();
  void stop();  // emission ends; live particles finish their lives
  void stopAndClear();
  void clear();
  void emit(int count);  // right now, ignoring rate and duration
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Particles alive in every system together, and the ceiling set by the quality level.
  static int liveParticlesTotal();
  static void setParticleBudget(int budget);
  static int particleBudget();

  ~ParticleSystem() override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  // Back in a pool: no particles, not playing, the stop action armed again; start() plays it
  // afresh (when playOnAwake) in the object's next life.
  void resetForReuse() override;
  bool worldBounds(Aabb& out) const override;
  void appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                      std::vector<uint32_t>& indices) const override;
  static constexpr const char* kTypeName = "ParticleSystem";
  static void reflect(TypeBuilder<ParticleSystem>& t);

  // Advances the simulation by dt seconds (update() calls it with the frame's delta time).
  void simulate(float dt);

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
    float size;
  };
  float random01();
  void spawn();
  void finish();

  std::vector<Particle> particles_;
  float elapsed_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool stopActionDone_ = false;
  uint64_t rng_ = 0;
};

}  // namespace engine
