#pragma once
// Soft blob shadows. Each caster is a soft ellipse under its footprint that
// darkens whatever surface lies below it, whatever its height: a decal box is
// drawn under the caster and every covered pixel finds its world position from
// the depth of the opaque pass, so a blob lies on the track, a step or a
// platform alike. All blobs go out in one instanced draw call, into a mask at
// half the frame's resolution (the blobs are soft, so it looks the same at a
// quarter of the fill), which one full-screen draw then lays over the frame.
#include <string>
#include <vector>

#include "platform/desktop/FrameView.h"
#include "platform/desktop/MeshLibrary.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/RenderTarget.h"
#include "platform/desktop/ShaderProgram.h"

namespace engine {

struct ShadowCaster {
  glm::vec3 Center;  // of the caster's world bounds
  glm::vec3 Half;    // half extents of the bounds
  float Strength;    // 1 for opaque casters, less for glass
};

class ShadowPass {
 public:
  // Casters wider than this get no blob (floors and walls).
  static constexpr float MAX_CASTER_HALF_WIDTH = 6.0f;
  // How far below its caster a blob still shows (fading out on the way).
  static constexpr float REACH = 3.5f;

  ShadowPass() = default;
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  bool Create(const MeshLibrary& meshes, std::string& error);
  void Begin() { mCasters.clear(); }
  void Add(const ShadowCaster& c) { mCasters.push_back(c); }
  int Count() const { return static_cast<int>(mCasters.size()); }
  // The volumes as plain vertices rather than instances (see MeshPass::SetFlatten).
  void SetFlatten(bool flatten) { mFlatten = flatten; }
  // Reads the depth of `target`'s opaque pass and darkens its colour; leaves
  // `target` bound in full.
  void Draw(const FrameView& view, const RenderTarget& target, RenderStats& stats);

 private:
  const MeshLibrary* mMeshes = nullptr;
  ShaderProgram mProgram;
  bool EnsureMask(glm::ivec2 size);
  void DrawMask(const FrameView& view, const RenderTarget& target, RenderStats& stats);

  ShaderProgram mComposite;
  GLint uViewProj = -1, uInverseViewProj = -1, uViewport = -1, uDepth = -1, uReach = -1;
  GLint uMask = -1, uMaskScale = -1;
  GLuint mVao = 0, mInstanceBuffer = 0;
  // The flattened volumes: the unit cube's corners, each with its caster's data.
  struct FlatCorner {
    glm::vec3 Position;
    ShadowCaster Caster;
  };
  bool mFlatten = false;
  GLuint mFlatVao = 0, mFlatVertexBuffer = 0, mFlatIndexBuffer = 0;
  std::size_t mFlatVertexCapacity = 0, mFlatIndexCapacity = 0;
  std::vector<MeshVertex> mCube;
  std::vector<std::uint32_t> mCubeIndices;
  std::vector<FlatCorner> mFlatCorners;
  std::vector<std::uint32_t> mFlatIndices;
  // What light each pixel keeps (1 unshadowed), at half resolution.
  GLuint mMaskFramebuffer = 0, mMask = 0;
  glm::ivec2 mMaskSize{0};
  std::size_t mCapacity = 0;
  std::vector<ShadowCaster> mCasters;
};

}  // namespace engine
