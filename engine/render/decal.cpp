/*
 * Ages a decal and appends it as a quad to vertex and index lists shared with other geometry. The
 * fade goes from age_ through opacity() into the vertex alpha, so the material stays untouched.
 * worldBounds() and appendGeometry() derive the corners in the same way and must be changed
 * together.
 */
#include "engine/render/decal.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kSurfaceLift = 0.01f;  // metres towards the viewer, against depth fighting
}

void Decal::awake() {
  if (!material) material = Material::makeTransparent(Color::white(), Texture::softDot());
}

float Decal::opacity() const {
  if (lifetime <= 0.0f) return 1.0f;
  float left = lifetime - age_;
  if (fadeTime <= 0.0f) return left > 0.0f ? 1.0f : 0.0f;
  // With lifetime 10 and fadeTime 2, age 9 leaves 1 second and gives 0.5; before age 8 the clamp
  // holds it at 1.
  return std::clamp(left / fadeTime, 0.0f, 1.0f);
}

void Decal::update() {
  if (lifetime <= 0.0f) return;
  age_ += Time::deltaTime();
  if (age_ >= lifetime) destroy(&gameObject());
}

bool Decal::worldBounds(Aabb& out) const {
  Transform& t = transform();
  Vector3 s = t.lossyScale();
  Vector3 r = t.right() * (0.5f * size.x * s.x), u = t.up() * (0.5f * size.y * s.y);
  Vector3 c = t.position();
  out = Aabb{};
  for (Vector3 p : {c - r - u, c - r + u, c + r + u, c + r - u}) out.encapsulate(p);
  return true;
}

void Decal::appendGeometry(const RenderView& view, std::vector<Vertex>& verts,
                           std::vector<uint32_t>& indices) const {
  Transform& t = transform();
  Vector3 s = t.lossyScale();
  Vector3 f = t.forward();
  // Forward points into the surface, so the lift goes against it.
  Vector3 c = t.position() - f * kSurfaceLift;
  Vector3 r = t.right() * (0.5f * size.x * s.x), u = t.up() * (0.5f * size.y * s.y);
  Color col = color;
  col.a *= opacity();
  uint32_t b = static_cast<uint32_t>(verts.size());
  Vector3 n = -f;
  verts.push_back({c - r - u, n, {0, 0}, col});
  verts.push_back({c - r + u, n, {0, 1}, col});
  verts.push_back({c + r + u, n, {1, 1}, col});
  verts.push_back({c + r - u, n, {1, 0}, col});
  // Indices count from b because the lists may already hold other quads: b = 8 gives 8, 9, 10 and
  // 8, 10, 11, both clockwise to the viewer.
  indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void Decal::reflect(TypeBuilder<Decal>& t) {
  t.field("size", &Decal::size);
  t.field("color", &Decal::color);
  t.field("lifetime", &Decal::lifetime);
  t.field("fadeTime", &Decal::fadeTime);
}

}  // namespace engine
