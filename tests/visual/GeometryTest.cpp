// Mesh shapes and camera math: no display needed.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/desktop/PrimitiveGeometry.h"
#include "platform/render/Camera.h"

using engine::MeshShaping;
using engine::PrimitiveGeometry;
using engine::PrimitiveMesh;

// Each mesh and detail level is built and placed at size 1 x 1 x 1, then checked in turn for whole
// triangles, its bounding box, normals of length one and the winding of its faces. The ASSERT
// lines end the whole test at the first bad mesh, while the EXPECT lines let the loops go on.
TEST(PrimitiveGeometry, EveryMeshFillsTheUnitBoxAndFacesOutwards) {
  for (int m = 0; m < static_cast<int>(PrimitiveMesh::COUNT); ++m)
    for (int detail = 0; detail < PrimitiveGeometry::DETAIL_LEVELS; ++detail) {
      const auto mesh = static_cast<PrimitiveMesh>(m);
      const PrimitiveGeometry g = PrimitiveGeometry::Build(mesh, detail);
      SCOPED_TRACE(testing::Message() << "mesh " << m << " detail " << detail);
      ASSERT_FALSE(g.Indices.empty());
      ASSERT_EQ(g.Indices.size() % 3, 0u);
      // The radius must be worked out for the same size that is later passed to Place, since both
      // take part in where a vertex ends up.
      const float r = PrimitiveGeometry::RoundingRadius(g.Shaping, glm::vec3(1.0f), 0.2f);
      // The bounds start inside out, so the first vertex replaces both. A mesh without vertices
      // would keep 1e9 and fail the box check below.
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (const auto& v : g.Vertices) {
        const glm::vec3 p = PrimitiveGeometry::Place(v, g.Shaping, glm::vec3(1.0f), r);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-4f);
      }
      const bool flat = mesh == PrimitiveMesh::Quad || mesh == PrimitiveMesh::Plane;
      EXPECT_EQ(g.DoubleSided, flat);
      for (int axis = 0; axis < 3; ++axis) {
        // The axis across a flat mesh is left out: z for the Quad, y for the Plane. Its other two
        // axes must still reach from -0.5 to 0.5.
        if (flat && ((mesh == PrimitiveMesh::Quad && axis == 2) || (mesh == PrimitiveMesh::Plane && axis == 1)))
          continue;
        EXPECT_NEAR(lo[axis], -0.5f, 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], 0.5f, 1e-4f) << "axis " << axis;
      }
      if (flat) continue;
      // Every shape is convex around its centre: each face points away from it.
      for (std::size_t t = 0; t < g.Indices.size(); t += 3) {
        const glm::vec3 a = PrimitiveGeometry::Place(g.Vertices[g.Indices[t]], g.Shaping, glm::vec3(1.0f), r);
        const glm::vec3 b = PrimitiveGeometry::Place(g.Vertices[g.Indices[t + 1]], g.Shaping, glm::vec3(1.0f), r);
        const glm::vec3 c = PrimitiveGeometry::Place(g.Vertices[g.Indices[t + 2]], g.Shaping, glm::vec3(1.0f), r);
        // This ties the index order to the outside. With a = (0.5, 0, 0), b = (0.5, 1, 0) and c =
        // (0.5, 0, 1) the cross product is (1, 0, 0), which points the same way as the centroid,
        // so the dot product is positive. Swapping two indices would flip the sign.
        const glm::vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no direction, and its dot product of about zero would fail
        // the strict comparison below.
        if (glm::length(n) < 1e-9f) continue;  // the strips across the flat middle of a rounded edge
        ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3 << " faces inwards";
      }
    }
}

TEST(PrimitiveGeometry, StretchingKeepsCornersRound) {
  struct Case {
    PrimitiveMesh Mesh;
    glm::vec3 Size;
    float Roundness;
    float Radius;  // expected
  };
  // Roundness is a length, not a share of the size: 0.25 on a 4 x 1 x 2 box gives a radius of
  // 0.25. A capsule is round even with roundness 0, and its radius is half the smaller of x and z,
  // so 0.6 x 3 x 0.8 gives 0.3.
  const Case cases[] = {
      {PrimitiveMesh::RoundedBox, {4.0f, 1.0f, 2.0f}, 0.25f, 0.25f},
      {PrimitiveMesh::RoundedBox, {1.0f, 1.0f, 1.0f}, 0.9f, 0.5f},  // at most half the smallest side
      {PrimitiveMesh::Capsule, {1.0f, 2.0f, 1.0f}, 0.0f, 0.5f},
      {PrimitiveMesh::Capsule, {0.6f, 3.0f, 0.8f}, 0.0f, 0.3f},
  };
  for (const Case& c : cases) {
    const PrimitiveGeometry g = PrimitiveGeometry::Build(c.Mesh);
    const float r = PrimitiveGeometry::RoundingRadius(g.Shaping, c.Size, c.Roundness);
    EXPECT_NEAR(r, c.Radius, 1e-5f);
    glm::vec3 hi(-1e9f);
    for (const auto& v : g.Vertices) {
      const glm::vec3 p = PrimitiveGeometry::Place(v, g.Shaping, c.Size, r);
      hi = glm::max(hi, p);
      // On the rounding sphere: the distance from its centre is the radius.
      if (c.Mesh == PrimitiveMesh::RoundedBox && v.Normal.x > 0.3f && v.Normal.y > 0.3f && v.Normal.z > 0.3f) {
        // A normal with three clearly positive parts belongs to the corner at +x +y +z. The centre
        // of that corner's sphere lies one radius in from each side: for the 4 x 1 x 2 box, (2,
        // 0.5, 1) - 0.25 = (1.75, 0.25, 0.75).
        const glm::vec3 centre = c.Size * 0.5f - r;
        EXPECT_NEAR(glm::length(p - centre), r, 1e-4f);
      }
    }
    EXPECT_NEAR(hi.x, c.Size.x * 0.5f, 1e-4f);
    EXPECT_NEAR(hi.y, c.Size.y * 0.5f, 1e-4f);
  }
}

TEST(CameraMath, ThePictureIsUprightAndUnmirrored) {
  engine::Scene scene;
  engine::Node* n = scene.CreateNode("Camera");
  auto* cam = n->AddComponent<engine::Camera>();
  const auto project = [&](glm::vec3 world) {
    // The matrices apply from right to left: world to view, then view to clip space.
    const glm::vec4 clip = cam->Projection(0.5625f) * cam->View() * glm::vec4(world, 1.0f);
    // x, y and z are divided by w, but w itself is returned undivided, because its sign tells
    // whether the point is in front of the camera.
    return glm::vec4(glm::vec3(clip) / clip.w, clip.w);
  };
  // Looking along +z from the origin: +x is right, +y is up.
  EXPECT_GT(project({1, 0, 5}).x, 0.0f);
  EXPECT_GT(project({0, 1, 5}).y, 0.0f);
  EXPECT_NEAR(project({0, 0, 5}).x, 0.0f, 1e-6f);
  EXPECT_LT(project({0, 0, -5}).w, 0.0f) << "behind the camera";
  EXPECT_NEAR(project({0, 0, cam->NearClip}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(project({0, 0, cam->FarClip}).z, 1.0f, 1e-3f);
  // The vertical field of view reaches the top edge.
  const float half = glm::radians(cam->FieldOfView * 0.5f);
  // At a distance of 10 the upper edge of the view is tan(half) * 10 above the axis, which must
  // land on y = 1.
  EXPECT_NEAR(project({0, std::tan(half) * 10.0f, 10.0f}).y, 1.0f, 1e-4f);

  // The game's runner camera: high behind the track, pitched down by 35 degrees.
  n->SetPosition({0.0f, 9.0f, -9.0f});
  n->SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
  const float d = 12.0f;
  // A positive pitch turns the view downwards, so forward is (0, -0.574, 0.819). Twelve units
  // along it from (0, 9, -9) is about (0, 2.12, 0.83), a point that must land in the middle of the
  // picture.
  const glm::vec3 ahead =
      n->Position() + d * glm::vec3(0.0f, -std::sin(glm::radians(35.0f)), std::cos(glm::radians(35.0f)));
  EXPECT_NEAR(project(ahead).x, 0.0f, 1e-4f);
  EXPECT_NEAR(project(ahead).y, 0.0f, 1e-4f);
  EXPECT_GT(project(ahead + glm::vec3(1, 0, 0)).x, 0.0f) << "right stays right after the pitch";
  EXPECT_LT(project({0, 0, 0}).y, project({0, 0, 10}).y) << "nearer track lower on screen";
}
