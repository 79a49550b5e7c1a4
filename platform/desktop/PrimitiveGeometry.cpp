/*
 * Generates the vertices and triangles of the primitive meshes at three levels of detail. Build
 * picks the detail row and the shaping, one builder function appends to the geometry through
 * Builder, and FixWinding then turns round triangles that face inwards. Rounded boxes and capsules
 * store unfinished positions, which Place turns into real points for a given size and radius.
 * FixWinding judges triangles by those placed points, so a change to Place or RoundingRadius also
 * affects how meshes are wound.
 */
#include "platform/desktop/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Tessellation of the curved meshes, per detail level.
struct Detail {
  int Segments;    // around cylinders, cones, spheres and capsules (a multiple of 4, so
                   // the outline reaches the unit box on both axes)
  int Rings;       // pole to pole on a sphere
  // At least 1, because BuildRoundedBox divides by it.
  int RoundSteps;  // steps across one rounded edge of a box
  int CapRings;    // pole to equator on a capsule cap
};
// A sphere has (Rings + 1) * (Segments + 1) vertices: 17 * 33 = 561 at level 0 and 7 * 13 = 91 at
// level 2.
constexpr Detail DETAILS[PrimitiveGeometry::DETAIL_LEVELS] = {{32, 16, 4, 8}, {16, 8, 2, 4}, {12, 6, 1, 2}};

class Builder {
 public:
  Builder(PrimitiveGeometry& g, const Detail& d) : D(d), mG(g) {}
  const Detail& D;
  // Vertices are passed around as indices, since references into the vector would dangle when it
  // grows. Each call adds a new vertex, so two faces meeting at a point can each have their own
  // normal there.
  std::uint32_t Vertex(glm::vec3 p, glm::vec3 n) {
    mG.Vertices.push_back({p, n});
    return static_cast<std::uint32_t>(mG.Vertices.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mG.Indices.push_back(a);
    mG.Indices.push_back(b);
    mG.Indices.push_back(c);
  }
  // Corners go round the outline in order; the split runs from a to c.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

 private:
  PrimitiveGeometry& mG;
};

// Unit circle in the xz plane: angle 0 is +x and a quarter turn is +z.
glm::vec3 Ring(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

void BuildBox(Builder& b) {
  for (int axis = 0; axis < 3; ++axis)
    for (int s = -1; s <= 1; s += 2) {
      glm::vec3 n(0.0f);
      n[axis] = static_cast<float>(s);
      // The other two axes in cyclic order, so u cross v points along +axis. Faces on the positive
      // side therefore come out wound outwards, and FixWinding flips those on the negative side.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::uint32_t idx[4];
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int i = 0; i < 4; ++i) {
        glm::vec3 p = n * 0.5f;
        p[u] = corners[i][0] * 0.5f;
        p[v] = corners[i][1] * 0.5f;
        idx[i] = b.Vertex(p, n);
      }
      b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
}

// Each face is a grid whose rows and columns are either inside a rounded edge
// (a side and a fraction across it) or the flat middle between the two edges.
void BuildRoundedBox(Builder& b) {
  const int steps = b.D.RoundSteps;
  const int n = 2 * steps + 2;
  for (int axis = 0; axis < 3; ++axis)
    for (int s = -1; s <= 1; s += 2) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::vector<std::uint32_t> grid(static_cast<std::size_t>(n * n));
      auto coord = [steps](int i, float& side, float& frac) {
        if (i <= steps) {
          side = -1.0f;
          frac = static_cast<float>(steps - i) / steps;
        } else {
          side = 1.0f;
          frac = static_cast<float>(i - steps - 1) / steps;
        }
      };
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          float su, fu, sv, fv;
          coord(i, su, fu);
          coord(j, sv, fv);
          glm::vec3 corner(0.0f), dir(0.0f);
          corner[axis] = static_cast<float>(s);
          corner[u] = su;
          corner[v] = sv;
          // Fraction 0 leaves the direction along the face's axis; fraction 1 tilts it 45 degrees
          // towards the neighbouring face, which reaches the same direction from its side, so the
          // two meet without a gap.
          dir[axis] = static_cast<float>(s);
          dir[u] = su * fu;
          dir[v] = sv * fv;
          grid[static_cast<std::size_t>(j * n + i)] = b.Vertex(corner * 0.5f, glm::normalize(dir));
        }
      for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
          auto at = [&](int x, int y) { return grid[static_cast<std::size_t>(y * n + x)]; };
          b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

void BuildDisc(Builder& b, float y, float ny, float radius) {
  // The disc has a centre and rim of its own, with flat normals, so a cap's shading doesn't blend
  // into the side it closes.
  const std::uint32_t centre = b.Vertex({0.0f, y, 0.0f}, {0.0f, ny, 0.0f});
  std::uint32_t first = 0, prev = 0;
  for (int i = 0; i <= b.D.Segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / b.D.Segments;
    const std::uint32_t cur = b.Vertex(Ring(a) * radius + glm::vec3(0.0f, y, 0.0f), {0.0f, ny, 0.0f});
    if (i == 0)
      first = cur;
    else
      b.Triangle(centre, prev, cur);
    prev = cur;
  }
  (void)first;
}

void BuildCylinder(Builder& b) {
  std::uint32_t prevTop = 0, prevBottom = 0;
  // The loop runs one past the last segment, repeating the first column at a full turn; the first
  // pass only sets the previous pair, as there is nothing to join yet.
  for (int i = 0; i <= b.D.Segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / b.D.Segments;
    const glm::vec3 r = Ring(a);
    const std::uint32_t top = b.Vertex(r * 0.5f + glm::vec3(0, 0.5f, 0), r);
    const std::uint32_t bottom = b.Vertex(r * 0.5f - glm::vec3(0, 0.5f, 0), r);
    if (i > 0) b.Quad(prevBottom, bottom, top, prevTop);
    prevTop = top;
    prevBottom = bottom;
  }
  BuildDisc(b, 0.5f, 1.0f, 0.5f);
  BuildDisc(b, -0.5f, -1.0f, 0.5f);
}

void BuildCone(Builder& b) {
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const float slope = 0.5f;
  std::uint32_t prevBase = 0;
  for (int i = 0; i <= b.D.Segments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / b.D.Segments;
    // Towards the tip the side moves by (-0.5, 1) in radius and height, and (1, 0.5) is at right
    // angles to it: -0.5 + 0.5 = 0.
    const glm::vec3 n = glm::normalize(Ring(a) + glm::vec3(0, slope, 0));
    const std::uint32_t base = b.Vertex(Ring(a) * 0.5f - glm::vec3(0, 0.5f, 0), n);
    if (i > 0) {
      // The tip has no single side direction, so each triangle gets its own tip vertex with the
      // normal of its middle angle: 5.625 degrees for the first of 32 segments.
      const float mid = glm::two_pi<float>() * (static_cast<float>(i) - 0.5f) / b.D.Segments;
      const std::uint32_t tip = b.Vertex({0.0f, 0.5f, 0.0f}, glm::normalize(Ring(mid) + glm::vec3(0, slope, 0)));
      b.Triangle(prevBase, base, tip);
    }
    prevBase = base;
  }
  BuildDisc(b, -0.5f, -1.0f, 0.5f);
}

void BuildSphere(Builder& b) {
  std::vector<std::uint32_t> idx;
  for (int r = 0; r <= b.D.Rings; ++r) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / b.D.Rings;  // from the top pole
    for (int i = 0; i <= b.D.Segments; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / b.D.Segments;
      const glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
      idx.push_back(b.Vertex(n * 0.5f, n));
    }
  }
  const int row = b.D.Segments + 1;
  for (int r = 0; r < b.D.Rings; ++r)
    for (int i = 0; i < b.D.Segments; ++i) {
      const auto at = [&](int rr, int ii) { return idx[static_cast<std::size_t>(rr * row + ii)]; };
      // A pole's row is a single point repeated, so one triangle of each cell there would have no
      // area. Skipping those leaves 32 * (2 * 16 - 2) = 960 triangles at level 0.
      if (r > 0) b.Triangle(at(r, i), at(r, i + 1), at(r + 1, i + 1));
      if (r + 1 < b.D.Rings) b.Triangle(at(r, i), at(r + 1, i + 1), at(r + 1, i));
    }
}

// Two hemispheres whose equators are joined by the straight part. Position
// keeps the hemisphere's side in y (+-0.5); the shader moves each cap to its end.
void BuildCapsule(Builder& b) {
  std::vector<std::uint32_t> idx;
  const int rings = 2 * b.D.CapRings + 1;  // the equator appears twice, once per cap
  for (int r = 0; r <= rings; ++r) {
    const bool top = r <= b.D.CapRings;
    // With 8 cap rings, rows 0 to 8 go from the top pole to the equator, and row 9 repeats k = 8
    // for the lower cap before going on to k = 16 at the bottom pole. The cells between rows 8 and
    // 9 become the straight part.
    const int k = top ? r : r - 1;
    const float phi = glm::half_pi<float>() * static_cast<float>(k) / b.D.CapRings;
    for (int i = 0; i <= b.D.Segments; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / b.D.Segments;
      const glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
      idx.push_back(b.Vertex({n.x * 0.5f, top ? 0.5f : -0.5f, n.z * 0.5f}, n));
    }
  }
  const int row = b.D.Segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int i = 0; i < b.D.Segments; ++i) {
      const auto at = [&](int rr, int ii) { return idx[static_cast<std::size_t>(rr * row + ii)]; };
      if (r > 0) b.Triangle(at(r, i), at(r, i + 1), at(r + 1, i + 1));
      if (r + 1 < rings) b.Triangle(at(r, i), at(r + 1, i + 1), at(r + 1, i));
    }
}

void BuildQuad(Builder& b) {
  const glm::vec3 n(0, 0, -1);
  // C++ leaves open the order in which the four Vertex calls run, so the stored vertex order may
  // vary, but each returned index still reaches Quad as the right corner.
  b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n), b.Vertex({0.5f, -0.5f, 0}, n), b.Vertex({0.5f, 0.5f, 0}, n),
         b.Vertex({-0.5f, 0.5f, 0}, n));
}

void BuildPlane(Builder& b) {
  const glm::vec3 n(0, 1, 0);
  b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
         b.Vertex({-0.5f, 0, 0.5f}, n));
}

// Whatever order a builder used, every triangle ends up facing outwards.
void FixWinding(PrimitiveGeometry& g) {
  // Raw positions won't do for shaped meshes: a rounded box's vertices sit on just eight corners
  // until Place spreads them out. At size 1 the radius is 0.25 for a rounded box and 0.5 for a
  // capsule.
  const glm::vec3 size(1.0f);
  const float radius = PrimitiveGeometry::RoundingRadius(g.Shaping, size, 0.25f);
  // Adding 2 to t, rather than taking it from the unsigned size, keeps an empty mesh from wrapping
  // round.
  for (std::size_t t = 0; t + 2 < g.Indices.size(); t += 3) {
    const MeshVertex& va = g.Vertices[g.Indices[t]];
    const MeshVertex& vb = g.Vertices[g.Indices[t + 1]];
    const MeshVertex& vc = g.Vertices[g.Indices[t + 2]];
    const glm::vec3 a = PrimitiveGeometry::Place(va, g.Shaping, size, radius);
    const glm::vec3 bb = PrimitiveGeometry::Place(vb, g.Shaping, size, radius);
    const glm::vec3 c = PrimitiveGeometry::Place(vc, g.Shaping, size, radius);
    const glm::vec3 n = va.Normal + vb.Normal + vc.Normal;
    // A triangle without area gives 0 and keeps its order. That is the case for a capsule's
    // straight part, whose length at size 1 is 0.5 - 0.5 = 0, so BuildCapsule has to wind those
    // cells outwards itself.
    if (glm::dot(glm::cross(bb - a, c - a), n) < 0.0f) std::swap(g.Indices[t + 1], g.Indices[t + 2]);
  }
}

}  // namespace

MeshShaping PrimitiveGeometry::ShapingOf(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::RoundedBox:
      return MeshShaping::RoundedBox;
    case PrimitiveMesh::Capsule:
      return MeshShaping::Capsule;
    default:
      return MeshShaping::Rigid;
  }
}

float PrimitiveGeometry::RoundingRadius(MeshShaping shaping, glm::vec3 size, float roundness) {
  // A mirrored node has negative scale, but the radius must not be negative. Size (2, 1, 4) with
  // roundness 0.25 gives 0.25 * 1 = 0.25; the cap of 0.5 keeps the radius within half the shortest
  // side.
  size = glm::abs(size);
  switch (shaping) {
    case MeshShaping::RoundedBox:
      return std::clamp(roundness, 0.0f, 0.5f) * std::min({size.x, size.y, size.z});
    case MeshShaping::Capsule:
      return 0.5f * std::min(size.x, size.z);
    case MeshShaping::Rigid:
      break;
  }
  return 0.0f;
}

glm::vec3 PrimitiveGeometry::Place(const MeshVertex& v, MeshShaping shaping, glm::vec3 size, float radius) {
  switch (shaping) {
    case MeshShaping::RoundedBox:
      // For size (2, 1, 4), radius 0.25, the all-positive corner and normal (1, 0, 0), this gives
      // (0.75, 0.25, 1.75) + (0.25, 0, 0) = (1, 0.25, 1.75), exactly on the face at half the
      // width.
      return glm::sign(v.Position) * (size * 0.5f - radius) + v.Normal * radius;
    case MeshShaping::Capsule: {
      const float half = size.y * 0.5f;
      // Size (1, 2, 1) has half 1 and radius 0.5, so the top pole lands at 0.5 + 0.5 = 1. A height
      // of 0.6 leaves half at 0.3: the straight part is 0 and the cap flattens to 0.3, staying
      // within the height.
      const float capHeight = std::min(radius, half);
      return {v.Normal.x * size.x * 0.5f,
              glm::sign(v.Position.y) * std::max(half - radius, 0.0f) + v.Normal.y * capHeight,
              v.Normal.z * size.z * 0.5f};
    }
    case MeshShaping::Rigid:
      break;
  }
  return v.Position * size;
}

PrimitiveGeometry PrimitiveGeometry::Build(PrimitiveMesh mesh, int detail) {
  PrimitiveGeometry g;
  g.Shaping = ShapingOf(mesh);
  // Levels outside the table take the nearest one: -1 builds level 0 and 7 builds level 2.
  Builder b(g, DETAILS[std::clamp(detail, 0, DETAIL_LEVELS - 1)]);
  switch (mesh) {
    case PrimitiveMesh::Box:
      BuildBox(b);
      break;
    case PrimitiveMesh::RoundedBox:
      BuildRoundedBox(b);
      break;
    case PrimitiveMesh::Cylinder:
      BuildCylinder(b);
      break;
    case PrimitiveMesh::Sphere:
      BuildSphere(b);
      break;
    case PrimitiveMesh::Capsule:
      BuildCapsule(b);
      break;
    case PrimitiveMesh::Cone:
      BuildCone(b);
      break;
    case PrimitiveMesh::Quad:
      BuildQuad(b);
      g.DoubleSided = true;
      break;
    case PrimitiveMesh::Plane:
      BuildPlane(b);
      g.DoubleSided = true;
      break;
    // Not a mesh: the geometry stays empty, and FixWinding has nothing to visit.
    case PrimitiveMesh::COUNT:
      break;
  }
  // Needs g.Shaping already set and all triangles added, since it places vertices by that shaping
  // and walks the finished index list.
  FixWinding(g);
  return g;
}

}  // namespace engine
