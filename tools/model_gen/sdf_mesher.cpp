/*
 * Gives distance values for simple shapes and turns a field of them into a triangle mesh. meshSdf
 * samples the field once at each grid point, packs the signs at a cell's eight corners into a case
 * number and looks up in the CubeTopology table which cell edges the surface polygons cross. Each
 * crossed edge becomes one vertex shared by the cells around it, and each polygon becomes a fan of
 * triangles wound by the vertex normals. The table is built on first use and only read afterwards.
 * The last steps clear out triangles that would spoil the shading.
 */
#include "tools/model_gen/sdf_mesher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace model_gen {

float sdSphere(const glm::vec3& p, const glm::vec3& c, float r) { return glm::length(p - c) - r; }

// An approximation that is exactly 0 on the surface, where k0 is 1. Along an axis it is exact too:
// with radius 1 and q = (2, 0, 0), k0 and k1 are both 2, so the result is 2 * 1 / 2 = 1. At the
// centre both lengths vanish, and the smallest radius stands in as the depth.
float sdEllipsoid(const glm::vec3& p, const glm::vec3& c, const glm::vec3& r) {
  glm::vec3 q = p - c;
  float k0 = glm::length(q / r);
  float k1 = glm::length(q / (r * r));
  return k1 > 1e-12f ? k0 * (k0 - 1.0f) / k1 : -std::min(r.x, std::min(r.y, r.z));
}

float sdCapsule(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float ra, float rb) {
  glm::vec3 pa = p - a, ba = b - a;
  // h is the position along the segment, held to its ends. The floor on the divisor covers a == b,
  // where h becomes 0 and the shape is a sphere of radius ra.
  float h = glm::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - (ra + (rb - ra) * h);
}

float sdRoundBox(const glm::vec3& p, const glm::vec3& c, const glm::vec3& h, float r) {
  // h is the outer half size: the box is shrunk by r here and grown back by the final - r, so
  // rounding does not enlarge it. This needs r no larger than the smallest half size.
  glm::vec3 q = glm::abs(p - c) - (h - glm::vec3(r));
  return glm::length(glm::max(q, glm::vec3(0))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) - r;
}

float sdTorus(const glm::vec3& p, const glm::vec3& c, float R, float r) {
  glm::vec3 q = p - c;
  glm::vec2 t(std::sqrt(q.x * q.x + q.z * q.z) - R, q.y);
  return glm::length(t) - r;
}

float smoothUnion(float a, float b, float k) {
  if (k <= 0) return std::min(a, b);
  // Where a and b differ by k or more, h reaches 0 or 1 and the result is the plain minimum. The
  // blend is deepest at a == b: with both 0.02 and k 0.04, h is 0.5 and the result is 0.02 - 0.04
  // * 0.25 = 0.01.
  float h = glm::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

// Subtraction is the intersection of `from` with the outside of `cut`, max(from, -cut), written as
// a negated smooth minimum.
float smoothSubtract(float from, float cut, float k) { return -smoothUnion(-from, cut, k); }

namespace {

// Cube corner i sits at (i & 1, (i >> 1) & 1, (i >> 2) & 1).
struct CubeTopology {
  std::array<std::array<int, 2>, 12> edges{};
  std::array<std::array<int, 4>, 6> faces{};  // corners in order around the face
  // Per case: polygons as lists of edge indices.
  std::array<std::vector<std::vector<int>>, 256> polygons;

  // Returns -1 for corners that share no edge. build() uses the result as an index unchecked,
  // which holds because it asks only about neighbours around a face.
  int edgeOf(int a, int b) const {
    for (int e = 0; e < 12; ++e)
      if ((edges[e][0] == a && edges[e][1] == b) || (edges[e][0] == b && edges[e][1] == a)) return e;
    return -1;
  }

  CubeTopology() {
    int n = 0;
    for (int a = 0; a < 8; ++a)
      for (int bit = 0; bit < 3; ++bit)
        if (!(a & (1 << bit))) edges[n++] = {a, a | (1 << bit)};
    int f = 0;
    for (int axis = 0; axis < 3; ++axis) {
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      for (int side = 0; side < 2; ++side) {
        const int su[4] = {0, 1, 1, 0}, sv[4] = {0, 0, 1, 1};
        // Neighbouring k values differ in one bit, so each step around the face follows a cube
        // edge. Axis 0, side 1 gives corners 1, 3, 7, 5.
        for (int k = 0; k < 4; ++k) faces[f][k] = (side << axis) | (su[k] << u) | (sv[k] << v);
        ++f;
      }
    }
    for (int c = 0; c < 256; ++c) build(c);
  }

  // Bit i of cs is set when corner i is inside. Each face links the cut edges it joins, and
  // following the links gives closed loops. For cs = 1, edges 0, 1 and 2 leave corner 0, three
  // faces link them in pairs, and the result is the single triangle 0, 2, 1.
  void build(int cs) {
    auto inside = [&](int corner) { return (cs >> corner) & 1; };
    std::array<std::vector<int>, 12> links;
    for (const auto& face : faces) {
      std::vector<int> crossed;
      for (int k = 0; k < 4; ++k)
        if (inside(face[k]) != inside(face[(k + 1) % 4]))
          crossed.push_back(edgeOf(face[k], face[(k + 1) % 4]));
      // The sign changes around a closed face are even in number, so 0, 2 or 4 edges are crossed.
      // The choice depends only on the face's own corners, so two cells sharing a face link it
      // alike and their polygons meet without a crack.
      if (crossed.size() == 2) {
        links[crossed[0]].push_back(crossed[1]);
        links[crossed[1]].push_back(crossed[0]);
      } else if (crossed.size() == 4) {
        // Two inside corners on a diagonal: cut each one off on its own.
        for (int k = 0; k < 4; ++k) {
          if (!inside(face[k])) continue;
          int e0 = edgeOf(face[(k + 3) % 4], face[k]), e1 = edgeOf(face[k], face[(k + 1) % 4]);
          links[e0].push_back(e1);
          links[e1].push_back(e0);
        }
      }
    }
    std::array<bool, 12> used{};
    for (int start = 0; start < 12; ++start) {
      // A cut edge lies on two faces and gets one link from each; an uncut edge has none.
      if (used[start] || links[start].size() != 2) continue;
      std::vector<int> loop{start};
      used[start] = true;
      int prev = start, cur = links[start][0];
      while (cur != start) {
        loop.push_back(cur);
        used[cur] = true;
        int next = links[cur][0] == prev ? links[cur][1] : links[cur][0];
        prev = cur;
        cur = next;
      }
      polygons[cs].push_back(loop);
    }
  }
};

const CubeTopology& topology() {
  static const CubeTopology t;
  return t;
}

}  // namespace

ModelMesh meshSdf(const Sdf& field, const MeshSdfOptions& o) {
  const CubeTopology& topo = topology();
  const float h = o.cellSize;
  // Rounding up lets the grid run past boundsMax rather than stop short: an extent of 0.24 with
  // cells of 0.013 gives 19 cells and 20 points along that axis.
  const glm::ivec3 cells = glm::max(glm::ivec3(glm::ceil((o.boundsMax - o.boundsMin) / h)), glm::ivec3(1));
  const glm::ivec3 pts = cells + 1;
  auto index = [&](int x, int y, int z) { return (static_cast<size_t>(z) * pts.y + y) * pts.x + x; };
  auto point = [&](int x, int y, int z) { return o.boundsMin + glm::vec3(x, y, z) * h; };
  std::vector<float> values(static_cast<size_t>(pts.x) * pts.y * pts.z);
  for (int z = 0; z < pts.z; ++z)
    for (int y = 0; y < pts.y; ++y)
      for (int x = 0; x < pts.x; ++x) values[index(x, y, z)] = field(point(x, y, z));

  // Central differences a quarter cell to each side, costing six field calls per vertex. Where the
  // field is flat the normal falls back to straight up, avoiding a division by zero.
  auto gradient = [&](const glm::vec3& p) {
    const float e = h * 0.25f;
    glm::vec3 g(field(p + glm::vec3(e, 0, 0)) - field(p - glm::vec3(e, 0, 0)),
                field(p + glm::vec3(0, e, 0)) - field(p - glm::vec3(0, e, 0)),
                field(p + glm::vec3(0, 0, e)) - field(p - glm::vec3(0, 0, e)));
    float len = glm::length(g);
    return len > 1e-12f ? g / len : glm::vec3(0, 1, 0);
  };

  ModelMesh m;
  // One vertex per crossed grid edge, keyed by the edge's lower grid point and its axis.
  std::unordered_map<uint64_t, uint32_t> edgeVertex;
  auto vertexOn = [&](int x, int y, int z, int ca, int cb) {
    glm::ivec3 pa(x + (ca & 1), y + ((ca >> 1) & 1), z + ((ca >> 2) & 1));
    glm::ivec3 pb(x + (cb & 1), y + ((cb >> 1) & 1), z + ((cb >> 2) & 1));
    int axis = pa.x != pb.x ? 0 : (pa.y != pb.y ? 1 : 2);
    // Ordering the ends makes each cell that shares the edge compute the same key, whichever way
    // it names the corners. The axis takes the low two bits of the key.
    glm::ivec3 lo = glm::min(pa, pb);
    uint64_t key = (static_cast<uint64_t>(index(lo.x, lo.y, lo.z)) << 2) | static_cast<uint64_t>(axis);
    auto it = edgeVertex.find(key);
    if (it != edgeVertex.end()) return it->second;
    glm::ivec3 hi = glm::max(pa, pb);
    float va = values[index(lo.x, lo.y, lo.z)], vb = values[index(hi.x, hi.y, hi.z)];
    // One end is negative and the other is not, so the divisor cannot be 0. Values -0.002 and
    // 0.006 put the vertex at t = 0.25 from the lower point.
    float t = glm::clamp(va / (va - vb), 0.0f, 1.0f);
    glm::vec3 p = glm::mix(point(lo.x, lo.y, lo.z), point(hi.x, hi.y, hi.z), t);
    uint32_t id = m.addVertex(p, gradient(p));
    edgeVertex.emplace(key, id);
    return id;
  };

  std::vector<uint32_t> ring;
  for (int z = 0; z < cells.z; ++z)
    for (int y = 0; y < cells.y; ++y)
      for (int x = 0; x < cells.x; ++x) {
        int cs = 0;
        // A value of exactly 0 counts as outside. Its crossings then all land on that grid point,
        // which is one source of the zero-area triangles dropped later.
        for (int c = 0; c < 8; ++c)
          if (values[index(x + (c & 1), y + ((c >> 1) & 1), z + ((c >> 2) & 1))] < 0.0f) cs |= 1 << c;
        if (cs == 0 || cs == 255) continue;
        for (const auto& poly : topo.polygons[cs]) {
          ring.clear();
          for (int e : poly) ring.push_back(vertexOn(x, y, z, topo.edges[e][0], topo.edges[e][1]));
          const int n = static_cast<int>(ring.size());
          // Fan from the corner whose worst triangle agrees best with the surface normals.
          int bestPivot = 0;
          float bestScore = -1e30f;
          for (int pv = 0; pv < n; ++pv) {
            float worst = 1e30f;
            for (int k = 1; k + 1 < n; ++k) {
              uint32_t a = ring[pv], b = ring[(pv + k) % n], c = ring[(pv + k + 1) % n];
              glm::vec3 fn = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
              glm::vec3 vn = m.normals[a] + m.normals[b] + m.normals[c];
              float len = glm::length(fn);
              // fn's length is twice the triangle's area, so the score favours alignment and size
              // together, and a collapsed triangle loses to any real one. The abs is needed
              // because the loops carry no winding yet.
              float agree =
                  len > 1e-14f ? std::abs(glm::dot(fn / len, glm::normalize(vn))) * std::sqrt(len) : -1.0f;
              worst = std::min(worst, agree);
            }
            if (worst > bestScore) {
              bestScore = worst;
              bestPivot = pv;
            }
          }
          for (int k = 1; k + 1 < n; ++k) {
            uint32_t a = ring[bestPivot], b = ring[(bestPivot + k) % n], c = ring[(bestPivot + k + 1) % n];
            m.addTriangleFacing(a, b, c, m.normals[a] + m.normals[b] + m.normals[c]);
          }
        }
      }
  m.dropDegenerate();
  // Drop the odd sliver whose face still disagrees with its corners' gradient (a folded fan in
  // a cell the surface crosses twice): a sub-cell hole is invisible, a dark flipped facet is not.
  std::vector<uint32_t> kept;
  for (size_t t = 0; t < m.triangleCount(); ++t) {
    glm::vec3 vn =
        m.normals[m.indices[t * 3]] + m.normals[m.indices[t * 3 + 1]] + m.normals[m.indices[t * 3 + 2]];
    // A dot product of exactly 0 is dropped as well. Only the index list is rebuilt, so vertices
    // used by dropped triangles alone stay in the mesh.
    if (glm::dot(faceNormal(m, t), vn) > 0.0f)
      kept.insert(kept.end(), m.indices.begin() + t * 3, m.indices.begin() + t * 3 + 3);
  }
  m.indices = std::move(kept);
  return m;
}

}  // namespace model_gen
