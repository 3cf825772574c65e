// Branching crack lines on the unit torus, for concrete, tiles and plaster. A crack is a random
// walk of short segments that wanders, tapers and now and then forks; queries measure how far a
// point is from the crack's edge, wrapping across the texture edges so cracks tile.
//
// Built once per recipe from a seeded Rng, then queried per pixel (read-only, thread-safe).
#pragma once

#include <vector>

#include "tools/texture_gen/noise.h"

namespace engine::texgen {

struct CrackStyle {
  int steps = 24;              // segments on the main branch
  float stepLength = 0.02f;    // texture units per segment
  float wander = 0.5f;         // largest turn per segment, radians
  float branchChance = 0.12f;  // chance per segment of a fork
  float width = 1.2f;          // half width at the start, in pixels; tapers to a third
  float roughness = 0.6f;      // pixels the edges wander in and out, so the line is not ruled
};

class CrackPath {
 public:
  CrackPath() = default;
  // Grows a crack from (u, v) heading at angle (radians, 0 = +u).
  CrackPath(Rng& rng, float u, float v, float angle, const CrackStyle& style);

  // Distance in pixels (for a texture of `size` pixels) from (u, v) to the crack's edge;
  // negative inside the crack. Large when the crack is empty.
  float distance(float u, float v, int size) const;
  // 1 inside the crack, falling to 0 one pixel outside it.
  float mask(float u, float v, int size) const;
  // Adds another crack's segments to this one.
  void merge(const CrackPath& other);

 private:
  struct Segment {
    float u0, v0, u1, v1;
    float width0, width1;  // half widths in pixels at each end
  };
  void grow(Rng& rng, float u, float v, float angle, int steps, float width, const CrackStyle& style,
            int depth);
  std::vector<Segment> segments_;
  float roughness_ = 0.0f;
};

}  // namespace engine::texgen
