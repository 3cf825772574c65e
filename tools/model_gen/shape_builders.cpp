/*
 * Builds meshes with hard edges from boxes, turned profiles and swept sections. Each builder lays
 * down vertices with explicit normals and then hands every triangle to addTriangleFacing with a
 * direction to face, so the order in which corners are listed does not decide the winding. Sharp
 * edges come from giving each side its own vertices, smooth ones from sharing a ring between
 * neighbouring bands. Nothing is shared between calls. The section functions supply outlines for
 * loft, and placement makes the matrix that sets a finished shape in a model.
 */
#include "tools/model_gen/shape_builders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace model_gen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a flat convex polygon (corners in order, either winding) facing `out`.
void addFacet(ModelMesh& m, const std::vector<glm::vec3>& corners, const glm::vec3& out) {
  glm::vec3 n(0);
  // Summing the cross products around the loop gives a normal with twice the polygon's area as
  // length, wherever the origin lies. Its sign follows the corner order, so the next step turns it
  // towards `out`.
  for (size_t i = 0; i < corners.size(); ++i) n += glm::cross(corners[i], corners[(i + 1) % corners.size()]);
  if (glm::dot(n, out) < 0) n = -n;
  std::vector<uint32_t> ids;
  for (const auto& c : corners) ids.push_back(m.addVertex(c, n));
  // A fan from the first corner covers the polygon correctly only because it is convex. The
  // vertices belong to this facet alone, which keeps it flat-shaded.
  for (size_t i = 1; i + 1 < ids.size(); ++i) m.addTriangleFacing(ids[0], ids[i], ids[i + 1], n);
}

}  // namespace

ModelMesh bevelBox(const glm::vec3& size, float bevel) {
  glm::vec3 h = size * 0.5f;
  // The cap leaves every face at least a tenth of the shortest side wide, so opposite bevels
  // cannot meet or cross.
  float b = std::min(bevel, 0.45f * std::min(size.x, std::min(size.y, size.z)));
  ModelMesh m;
  // P(axis, corner signs): the corner's point on the face of that axis.
  auto P = [&](int axis, const glm::vec3& s) {
    // For size (0.3, 0.2, 0.1) and bevel 0.02, P(0, (1, 1, 1)) is (0.15, 0.08, 0.03): full reach
    // along its own axis, pulled in by the bevel on the other two. Faces, chamfers and corners all
    // take their points from here, so their borders coincide exactly.
    glm::vec3 p = s * (h - glm::vec3(b));
    p[axis] = s[axis] * h[axis];
    return p;
  };
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      std::vector<glm::vec3> face;
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        glm::vec3 s;
        s[axis] = side;
        s[u] = su[k];
        s[v] = sv[k];
        face.push_back(P(axis, s));
      }
      glm::vec3 out(0);
      out[axis] = side;
      addFacet(m, face, out);
    }
  }
  // Edge chamfers: between the faces of axes a and c, running along the third axis.
  for (int along = 0; along < 3; ++along) {
    int a = (along + 1) % 3, c = (along + 2) % 3;
    for (float sa : {-1.0f, 1.0f})
      for (float sc : {-1.0f, 1.0f}) {
        glm::vec3 s0, s1;
        s0[along] = -1;
        s1[along] = 1;
        s0[a] = s1[a] = sa;
        s0[c] = s1[c] = sc;
        glm::vec3 out(0);
        out[a] = sa;
        out[c] = sc;
        // s0 and s1 are the two ends of the edge. Each end contributes its point on both faces,
        // listed so that the four walk around the chamfer without crossing.
        addFacet(m, {P(a, s0), P(c, s0), P(c, s1), P(a, s1)}, out);
      }
  }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        glm::vec3 s(sx, sy, sz);
        // The three faces' points at one corner form the small triangle that closes the gap
        // between three chamfers.
        addFacet(m, {P(0, s), P(1, s), P(2, s)}, s);
      }
  m.dropDegenerate();
  return m;
}

ModelMesh revolve(const std::vector<ProfilePoint>& profile, int segments, const std::vector<int>& creases) {
  ModelMesh m;
  const int n = static_cast<int>(profile.size());
  // Too few points or sides gives an empty mesh rather than an error.
  if (n < 2 || segments < 3) return m;
  auto isCrease = [&](int i) {
    for (int c : creases)
      if (c == i) return true;
    return false;
  };
  // Outward 2D normal (radial, vertical) of the profile segment i -> i+1.
  auto segNormal = [&](int i) {
    glm::vec2 d(profile[i + 1].radius - profile[i].radius, profile[i + 1].y - profile[i].y);
    // Points away from the axis only when the profile runs upwards: a vertical step (0, 1) gives
    // (1, 0), while a downward one would give (-1, 0). Two equal points have no direction and get
    // (1, 0).
    glm::vec2 nn(d.y, -d.x);
    float len = glm::length(nn);
    return len > 1e-9f ? nn / len : glm::vec2(1, 0);
  };
  // Rings: a smooth point has one ring; a crease has one ring per adjoining segment.
  struct Ring {
    int point;
    glm::vec2 normal;
    int firstVertex;
  };
  std::vector<std::vector<Ring>> rings(n);
  float totalLen = 0;
  std::vector<float> along(n, 0);
  for (int i = 1; i < n; ++i) {
    totalLen += std::hypot(profile[i].radius - profile[i - 1].radius, profile[i].y - profile[i - 1].y);
    along[i] = totalLen;
  }
  for (int i = 0; i < n; ++i) {
    std::vector<glm::vec2> normals;
    if (i == 0)
      normals.push_back(segNormal(0));
    else if (i == n - 1)
      normals.push_back(segNormal(n - 2));
    else if (isCrease(i))
      normals = {segNormal(i - 1), segNormal(i)};
    else
      normals.push_back(glm::normalize(segNormal(i - 1) + segNormal(i)));
    // The end points always get a single ring, even if listed in `creases`. At a crease the ring
    // for the segment below comes first and the one for the segment above second; the band loop
    // relies on that order.
    for (const glm::vec2& nn : normals) {
      Ring r{i, nn, static_cast<int>(m.vertexCount())};
      // One extra column repeats the first so the texture can run from 0 to 1 without wrapping
      // back. Taking s % segments for the angle makes both columns' positions identical to the
      // bit, leaving no crack at the seam.
      for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
        glm::vec3 dir(std::cos(a), 0, std::sin(a));
        glm::vec3 p = dir * profile[i].radius + glm::vec3(0, profile[i].y, 0);
        glm::vec3 nrm = dir * nn.x + glm::vec3(0, nn.y, 0);
        m.addVertex(p, nrm, {static_cast<float>(s) / segments, along[i] / std::max(totalLen, 1e-6f)});
      }
      rings[i].push_back(r);
    }
  }
  for (int i = 0; i + 1 < n; ++i) {
    // The last ring of the lower point and the first of the upper one both carry this segment's
    // normal. At a smooth point they are the same ring, which lets the shading flow across.
    const Ring& lo = rings[i].back();
    const Ring& hi = rings[i + 1].front();
    for (int s = 0; s < segments; ++s) {
      uint32_t a = lo.firstVertex + s, b = lo.firstVertex + s + 1;
      uint32_t c = hi.firstVertex + s + 1, d = hi.firstVertex + s;
      glm::vec3 facing = (m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d]);
      // On the axis a whole ring shrinks to a point, so the triangle with its edge on that ring
      // would have no area; the other one closes the tip.
      if (profile[i].radius > 1e-6f) m.addTriangleFacing(a, b, c, facing);
      if (profile[i + 1].radius > 1e-6f) m.addTriangleFacing(a, c, d, facing);
    }
  }
  // Flat caps where the profile ends off the axis.
  for (int end : {0, n - 1}) {
    if (profile[end].radius <= 1e-6f) continue;
    float outY = (end == 0) ? -1.0f : 1.0f;
    if (n >= 2) {
      // A cap faces away from the neighbouring profile point. A top at 0.12 next to 0.1 faces up,
      // a bottom at 0 next to 0.1 faces down. Its rim gets new vertices so that the vertical
      // normal does not round off the edge of the side wall.
      float other = profile[end == 0 ? 1 : n - 2].y;
      outY = profile[end].y >= other ? 1.0f : -1.0f;
    }
    glm::vec3 nrm(0, outY, 0);
    uint32_t centre = m.addVertex({0, profile[end].y, 0}, nrm, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int s = 0; s < segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 dir(std::cos(a), 0, std::sin(a));
      rim.push_back(m.addVertex(dir * profile[end].radius + glm::vec3(0, profile[end].y, 0), nrm,
                                {0.5f + 0.5f * dir.x, 0.5f + 0.5f * dir.z}));
    }
    for (int s = 0; s < segments; ++s) m.addTriangleFacing(centre, rim[s], rim[(s + 1) % segments], nrm);
  }
  m.dropDegenerate();
  return m;
}

std::vector<glm::vec2> roundedRect(float hx, float hy, float r, int perCorner) {
  // Staying below the half size keeps the ends of neighbouring arcs apart. If they met, the
  // section would have an edge of zero length, whose normal loft() could not normalise.
  r = std::min(r, 0.99f * std::min(hx, hy));
  std::vector<glm::vec2> pts;
  const glm::vec2 centres[4] = {{hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k <= perCorner; ++k) {
      // Corner c sweeps a quarter turn from -90 + 90 * c degrees, counter-clockwise from the lower
      // right, and both ends are included, so a corner yields perCorner + 1 points. With perCorner
      // 2 the outline has 12. A perCorner of 0 leaves one point per corner, and the max avoids
      // dividing by zero.
      float a = (-0.5f + c * 0.5f) * kPi + 0.5f * kPi * static_cast<float>(k) / std::max(perCorner, 1);
      pts.push_back(centres[c] + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  }
  return pts;
}

std::vector<glm::vec2> circleSection(float radius, int segments) {
  std::vector<glm::vec2> pts;
  // Stops before the full turn because loft() joins the last point to the first itself.
  for (int s = 0; s < segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    pts.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return pts;
}

ModelMesh loft(const std::vector<glm::vec2>& section, const std::vector<LoftStation>& stations,
               const glm::vec3& up) {
  ModelMesh m;
  const int k = static_cast<int>(section.size());
  const int n = static_cast<int>(stations.size());
  if (k < 3 || n < 2) return m;
  // 2D outward normals of the section points (averaged from the two edges).
  std::vector<glm::vec2> sn(k);
  for (int i = 0; i < k; ++i) {
    glm::vec2 e0 = section[i] - section[(i + k - 1) % k];
    glm::vec2 e1 = section[(i + 1) % k] - section[i];
    // The right-hand side of an edge is outward only for a counter-clockwise section. Neighbouring
    // points must differ, since each edge normal is normalised.
    glm::vec2 n0(e0.y, -e0.x), n1(e1.y, -e1.x);
    glm::vec2 s = glm::normalize(n0) + glm::normalize(n1);
    sn[i] = glm::length(s) > 1e-9f ? glm::normalize(s) : glm::normalize(n1);
  }
  struct Frame {
    glm::vec3 t, side, upv;
  };
  std::vector<Frame> frames(n);
  for (int j = 0; j < n; ++j) {
    glm::vec3 t = j == 0       ? stations[1].position - stations[0].position
                  : j == n - 1 ? stations[n - 1].position - stations[n - 2].position
                               : stations[j + 1].position - stations[j - 1].position;
    t = glm::normalize(t);
    // Side, up and tangent form a right-handed frame: with up = Y and a path along Z, side is X
    // and upv is Y. When the path runs along `up` the cross product vanishes, so the X axis takes
    // its place.
    glm::vec3 side = glm::cross(up, t);
    if (glm::length(side) < 1e-6f) side = glm::cross(glm::vec3(1, 0, 0), t);
    side = glm::normalize(side);
    frames[j] = {t, side, glm::normalize(glm::cross(t, side))};
  }
  float along = 0;
  std::vector<int> first(n);
  for (int j = 0; j < n; ++j) {
    if (j > 0) along += glm::length(stations[j].position - stations[j - 1].position);
    first[j] = static_cast<int>(m.vertexCount());
    const Frame& f = frames[j];
    for (int i = 0; i <= k; ++i) {
      int ii = i % k;
      glm::vec2 s = section[ii] * stations[j].scale;
      // Normals scale inversely to the shape: with scale (2, 1), a 45 degree normal becomes
      // (0.447, 0.894), leaning towards the flatter direction. Both scale components must be
      // non-zero. The normal has no part along the path, so a taper is not shaded as a slope.
      glm::vec2 nn = glm::normalize(sn[ii] / stations[j].scale);
      glm::vec3 p = stations[j].position + f.side * s.x + f.upv * s.y;
      glm::vec3 nrm = f.side * nn.x + f.upv * nn.y;
      // The second texture coordinate is the distance travelled along the path, not a 0 to 1
      // fraction as in revolve().
      m.addVertex(p, nrm, {static_cast<float>(i) / k, along});
    }
  }
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i < k; ++i) {
      uint32_t a = first[j] + i, b = first[j] + i + 1, c = first[j + 1] + i + 1, d = first[j + 1] + i;
      glm::vec3 facing = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
      m.addTriangleFacing(a, b, c, facing);
      m.addTriangleFacing(a, c, d, facing);
    }
  for (int end : {0, n - 1}) {
    const Frame& f = frames[end];
    glm::vec3 nrm = end == 0 ? -f.t : f.t;
    std::vector<uint32_t> rim;
    for (int i = 0; i < k; ++i) {
      glm::vec2 s = section[i] * stations[end].scale;
      rim.push_back(m.addVertex(stations[end].position + f.side * s.x + f.upv * s.y, nrm, s));
    }
    // The cap is fanned from the section's first point, so the section should be convex for the
    // fan to stay inside its outline.
    for (int i = 1; i + 1 < k; ++i) m.addTriangleFacing(rim[0], rim[i], rim[i + 1], nrm);
  }
  m.dropDegenerate();
  return m;
}

// Each glm call multiplies on the right, so the last one written acts first: a point is scaled,
// turned about z, x and y, then moved. With position (1, 0, 0), 90 degrees about z and scale 2,
// the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (1, 2, 0).
glm::mat4 placement(const glm::vec3& position, const glm::vec3& e, const glm::vec3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  // The engine applies z, then x, then y: R = Ry * Rx * Rz, with the same matrices as glm's
  // (only the picture is mirrored, the numbers are not): +90 about X turns up into forward.
  m = glm::rotate(m, glm::radians(e.y), glm::vec3(0, 1, 0));
  m = glm::rotate(m, glm::radians(e.x), glm::vec3(1, 0, 0));
  m = glm::rotate(m, glm::radians(e.z), glm::vec3(0, 0, 1));
  return glm::scale(m, scale);
}

}  // namespace model_gen
