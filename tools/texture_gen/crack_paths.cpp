/*
 * Grows a crack once as a flat list of tapered segments, then answers distance queries by scanning
 * that list. The constructor does the recursive random walk, forks included, and the query methods
 * only read the result. Segment ends are stored unwrapped and may lie outside 0..1, so the wrap
 * happens at query time. Positions are in texture units while widths and distances are in pixels,
 * which is why queries need the texture size.
 */
#include "tools/texture_gen/crack_paths.h"

#include <algorithm>
#include <cmath>

#include "tools/texture_gen/image.h"

namespace engine::texgen {

CrackPath::CrackPath(Rng& rng, float u, float v, float angle, const CrackStyle& style)
    : roughness_(style.roughness) {
  grow(rng, u, v, angle, style.steps, style.width, style, 0);
}

void CrackPath::grow(Rng& rng, float u, float v, float angle, int steps, float width, const CrackStyle& style,
                     int depth) {
  const float endWidth = width * 0.3f;
  for (int i = 0; i < steps; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(steps);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(steps);
    angle += rng.range(-style.wander, style.wander);
    const float len = style.stepLength * rng.range(0.6f, 1.4f);
    const float nu = u + std::cos(angle) * len;
    const float nv = v + std::sin(angle) * len;
    segments_.push_back({u, v, nu, nv, lerp(width, endWidth, t0), lerp(width, endWidth, t1)});
    // Forks leave at a sharp angle and are thinner and shorter than their parent.
    if (depth < 2 && rng.chance(style.branchChance)) {
      const float side = rng.chance(0.5f) ? 1.0f : -1.0f;
      // The fork gets half the steps left, but at least 2: at step 4 of 24 it takes (24 - 4) / 2 =
      // 10. The depth limit allows the main line, its forks and their forks, which bounds the
      // recursion.
      grow(rng, nu, nv, angle + side * rng.range(0.5f, 1.1f), std::max(2, (steps - i) / 2),
           lerp(width, endWidth, t1) * 0.7f, style, depth + 1);
    }
    u = nu;
    v = nv;
  }
}

float CrackPath::distance(float u, float v, int size) const {
  const float n = static_cast<float>(size);
  float best = 1e9f;
  for (const Segment& s : segments_) {
    // Cheap reject: the segment's box, grown by a few pixels, around the wrapped point.
    const float pu = s.u0 + wrapDelta(u, s.u0);
    const float pv = s.v0 + wrapDelta(v, s.v0);
    // Uses the start width because it is the wider end, and divides by n to turn pixels into
    // texture units. A skipped segment leaves best alone, so far points may keep the 1e9 start
    // value.
    const float margin = (s.width0 + 3.0f) / n;
    if (pu < std::min(s.u0, s.u1) - margin || pu > std::max(s.u0, s.u1) + margin ||
        pv < std::min(s.v0, s.v1) - margin || pv > std::max(s.v0, s.v1) + margin) {
      continue;
    }
    const float su = s.u1 - s.u0;
    const float sv = s.v1 - s.v0;
    const float len2 = su * su + sv * sv;
    // A zero-length segment would divide by zero, so it is treated as its start point.
    const float t = len2 > 0.0f ? std::clamp(((pu - s.u0) * su + (pv - s.v0) * sv) / len2, 0.0f, 1.0f) : 0.0f;
    const float du = pu - (s.u0 + su * t);
    const float dv = pv - (s.v0 + sv * t);
    const float d = std::sqrt(du * du + dv * dv) * n - lerp(s.width0, s.width1, t);
    best = std::min(best, d);
  }
  if (best < 4.0f && roughness_ > 0.0f) {
    // Broken edges: the width pulses along the crack at a few pixels' scale.
    const int period = std::max(1, static_cast<int>(std::lround(n / 3.0f)));
    // The period is a whole number of noise cells, 171 for 512 pixels, so the ragged edge also
    // matches across the texture border.
    const float x = u * static_cast<float>(period);
    const float y = v * static_cast<float>(period);
    best += roughness_ * gradientNoise(x, y, period, period, 0x5eedu);
  }
  return best;
}

float CrackPath::mask(float u, float v, int size) const {
  return smoothstep(1.0f, -0.3f, distance(u, v, size));
}

void CrackPath::merge(const CrackPath& other) {
  // Only segments are copied; this object's own roughness then applies to all of them.
  segments_.insert(segments_.end(), other.segments_.begin(), other.segments_.end());
}

}  // namespace engine::texgen
