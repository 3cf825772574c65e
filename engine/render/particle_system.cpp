/*
 * Simulates particles on the CPU and turns them into camera-facing quads. Each update() runs
 * simulate(), which fires due bursts, adds rate emission, then ages and moves the particles and
 * drops the dead ones. New particles all pass through spawn(), which checks the system's own cap
 * and a live count shared through the engine context. Whatever removes particles must give them
 * back to that count, as clear() and simulate() do. When emission is over and the list is empty,
 * finish() runs the stop action.
 */
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Live particles of every system of the current run, against one budget per run.
struct ParticleBudget {
  int live = 0;
  int budget = 4000;
};
ParticleBudget& particleBudgetState() { return EngineContext::current().get<ParticleBudget>(); }
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.01745329252f;
}  // namespace

int ParticleSystem::liveParticlesTotal() { return particleBudgetState().live; }
// Lowering the budget below the live count kills nothing; spawn() just refuses until enough
// particles have died.
void ParticleSystem::setParticleBudget(int budget) { particleBudgetState().budget = std::max(0, budget); }
int ParticleSystem::particleBudget() { return particleBudgetState().budget; }

float ParticleSystem::random01() {
  // xorshift64*: tiny, fast and good enough for where a spark flies.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The shift keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
  // stays below 1.
  return static_cast<float>((rng_ * 2685821657736338717ULL) >> 40) / static_cast<float>(1ULL << 24);
}

void ParticleSystem::awake() {
  uint64_t seed = randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : instanceId() * 0x9E3779B97F4A7C15ULL;
  // Xorshift never leaves a state of zero, so the low bit is forced on.
  rng_ = seed | 1;
  if (!material) material = Material::makeAdditive(Color::white(), Texture::softDot());
}

void ParticleSystem::start() {
  if (playOnAwake && !playing_ && !stopActionDone_) play();
}

void ParticleSystem::play() {
  playing_ = true;
  emitting_ = true;
  stopActionDone_ = false;
  elapsed_ = 0.0f;
  emitAccumulator_ = 0.0f;
  nextBurst_ = 0;
  // simulate() walks the bursts with the cursor nextBurst_ and stops at the first that is not due,
  // so they must be in time order.
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::stopAndClear() {
  stop();
  clear();
}

void ParticleSystem::clear() {
  particleBudgetState().live -= static_cast<int>(particles_.size());
  particles_.clear();
}

void ParticleSystem::onDestroy() { clear(); }

void ParticleSystem::resetForReuse() {
  stopAndClear();
  // Room for every particle it may hold, so its next lives never grow the list.
  particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  stopActionDone_ = false;
  // simulate() runs the stop action only when elapsed_ is above 0, so a reset system waiting for
  // play() does not trigger it.
  elapsed_ = 0.0f;
  emitAccumulator_ = 0.0f;
  nextBurst_ = 0;
}

// Also here: an engine torn down without destroying its objects must not shrink the budget.
ParticleSystem::~ParticleSystem() { clear(); }

void ParticleSystem::emit(int count) {
  for (int i = 0; i < std::max(0, count); ++i) spawn();
}

void ParticleSystem::spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles ||
      particleBudgetState().live >= particleBudgetState().budget)
    return;
  Transform& t = transform();
  // With variation 0.3 a value of 3 lands between 2.1 and 3.9. A variation above 1 can turn a
  // value negative, hence the clamps below.
  auto vary = [&](float v) { return v * (1.0f + variation * (random01() * 2.0f - 1.0f)); };
  Vector3 dir;
  Vector3 offset;
  switch (shape) {
    case ParticleShape::Point:
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      // Uniform direction on the sphere (hemisphere: the half around forward).
      float z = random01() * 2.0f - 1.0f, a = random01() * 6.2831853f;
      float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {r * std::cos(a), r * std::sin(a), z};
      // Folded in local space, before the rotation, so the half kept is the object's forward one.
      if (shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
      dir = t.rotation() * dir;
      if (shape != ParticleShape::Point) offset = dir * (shapeRadius * random01());
      break;
    }
    case ParticleShape::Cone: {
      float maxCos = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDegToRad);
      // Picking z evenly between the cone's cosine and 1 spreads directions evenly over the solid
      // angle; picking the angle evenly would crowd the axis. At 25 degrees z runs from about
      // 0.906 to 1.
      float z = 1.0f - random01() * (1.0f - maxCos), a = random01() * 6.2831853f;
      float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = t.rotation() * Vector3{r * std::cos(a), r * std::sin(a), z};
      // The square root evens out the disc: a draw of 0.25 gives half the radius, which encloses a
      // quarter of the area.
      float ro = shapeRadius * std::sqrt(random01()), ao = random01() * 6.2831853f;
      offset = t.rotation() * Vector3{ro * std::cos(ao), ro * std::sin(ao), 0};
      break;
    }
  }
  Particle p;
  p.position = t.position() + offset;
  p.velocity = dir * std::max(0.0f, vary(startSpeed));
  p.age = 0.0f;
  // Kept above zero because appendGeometry() divides the age by it.
  p.lifetime = std::max(0.01f, vary(startLifetime));
  p.size = std::max(0.0f, vary(startSize));
  particles_.push_back(p);
  ++particleBudgetState().live;
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  if (emitting_) {
    float cycle = std::max(0.01f, duration);
    float before = elapsed_;
    elapsed_ += dt;
    // Bursts whose time falls inside this step, across a loop boundary too.
    while (true) {
      // The min() keeps bursts set past the cycle's end from firing. With a 1 s loop at 0.9 s, a
      // step of 0.3 s fires a burst at 0.95 s, wraps to 0.2 s and then fires one at 0.1 s.
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= std::min(elapsed_, cycle)) {
        if (bursts[nextBurst_].time >= before || before == 0.0f) emit(bursts[nextBurst_].count);
        ++nextBurst_;
      }
      if (elapsed_ < cycle) break;
      if (!looping) {
        emitting_ = false;
        break;
      }
      elapsed_ -= cycle;
      before = 0.0f;
      nextBurst_ = 0;
      if (elapsed_ == 0.0f) break;
    }
    if (emissionRate > 0.0f) {
      // The fraction carries over: at 50 per second and 0.016 s steps, the first step adds 0.8 and
      // emits none, the second reaches 1.6, emits one and keeps 0.6.
      emitAccumulator_ += emissionRate * dt;
      int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      emit(n);
    }
  }
  Vector3 gravity{0, -kGravity * gravityModifier * dt, 0};
  // Clamped at 0 so that heavy drag or a long step stops a particle instead of reversing it: drag
  // 2 over 0.6 s would give -0.2.
  float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + gravity) * keep;
    p.position += p.velocity * dt;
    // Survivors slide down over the dead in place; w never passes i, so no unread particle is
    // overwritten.
    particles_[w++] = p;
  }
  particleBudgetState().live -= static_cast<int>(particles_.size() - w);
  particles_.resize(w);
  if (!emitting_ && playing_ && particles_.empty()) playing_ = false;
  // Also reached after stop(), which clears playing_ itself. A system that was never played and
  // only had emit() calls still has elapsed_ at 0 and takes no stop action.
  if (!playing_ && !emitting_ && particles_.empty() && !stopActionDone_ && elapsed_ > 0.0f) finish();
}

void ParticleSystem::finish() {
  stopActionDone_ = true;
  switch (stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Destroy:
      destroy(&gameObject());
      break;
    case ParticleStopAction::Disable:
      gameObject().setActive(false);
      break;
  }
}

bool ParticleSystem::worldBounds(Aabb& out) const {
  if (particles_.empty()) return false;
  out = Aabb{};
  float s = 0.0f;
  for (const Particle& p : particles_) {
    out.encapsulate(p.position);
    s = std::max(s, p.size);
  }
  // A quad's corner lies about 0.71 of its size from the centre, so padding by the full size
  // covers it at any camera angle.
  float pad = s * std::max(sizeOverLifetimeStart, sizeOverLifetimeEnd);
  out.min -= Vector3{pad, pad, pad};
  out.max += Vector3{pad, pad, pad};
  return true;
}

void ParticleSystem::appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                                    std::vector<uint32_t>& indices) const {
  std::vector<const Particle*> order;
  order.reserve(particles_.size());
  for (const Particle& p : particles_) order.push_back(&p);
  // Alpha-blended smoke must draw far to near; additive sparks do not care.
  if (drawMaterial().mode == MaterialMode::Transparent)
    std::sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
      return Vector3::dot(a->position - view.position, view.forward) >
             Vector3::dot(b->position - view.position, view.forward);
    });
  for (const Particle* p : order) {
    float life = std::clamp(p->age / p->lifetime, 0.0f, 1.0f);
    float half =
        0.5f * p->size * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * life);
    appendBillboard(p->position, view.right * half, view.up * half, Color::lerp(startColor, endColor, life),
                    verts, indices);
  }
}

namespace {
void describeBurst(StructBuilder<ParticleBurst>& b) {
  b.field("time", &ParticleBurst::time);
  b.field("count", &ParticleBurst::count);
}
}  // namespace

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  TypeRegistry::instance().structure<ParticleBurst>("ParticleBurst", &describeBurst);
  t.field("duration", &ParticleSystem::duration);
  t.field("looping", &ParticleSystem::looping);
  t.field("playOnAwake", &ParticleSystem::playOnAwake);
  t.field("startLifetime", &ParticleSystem::startLifetime);
  t.field("startSpeed", &ParticleSystem::startSpeed);
  t.field("startSize", &ParticleSystem::startSize);
  t.field("variation", &ParticleSystem::variation);
  t.field("startColor", &ParticleSystem::startColor);
  t.field("endColor", &ParticleSystem::endColor);
  t.field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart);
  t.field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
  t.field("gravityModifier", &ParticleSystem::gravityModifier);
  t.field("drag", &ParticleSystem::drag);
  t.field("emissionRate", &ParticleSystem::emissionRate);
  t.field("bursts", &ParticleSystem::bursts);
  t.field("shape", &ParticleSystem::shape);
  t.field("shapeRadius", &ParticleSystem::shapeRadius);
  t.field("coneAngle", &ParticleSystem::coneAngle);
  t.field("maxParticles", &ParticleSystem::maxParticles);
  t.field("stopAction", &ParticleSystem::stopAction);
  t.field("randomSeed", &ParticleSystem::randomSeed);
  t.op("Play", &ParticleSystem::play);
  t.op("Stop", &ParticleSystem::stop);
  t.op("Clear", &ParticleSystem::clear);
  t.op("Emit", &ParticleSystem::emit);
}

}  // namespace engine
