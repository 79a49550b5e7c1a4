#pragma once
// Draws mesh instances lit by the frame's directional light and a sky-tinted
// ambient: opaque ones batched per mesh (one draw call per primitive kind),
// transparent ones sorted back to front. Transparent instances of one mesh
// share a draw call unless something between them in the sort overlaps on
// screen, so a crowd of glass costs a handful of calls and still blends in order.
// Flattened, the same draws take vertices placed on the CPU instead of
// instances: a software rasteriser that runs each instance as a draw of its own
// (SwiftShader, the browser's fallback) then gets a few large draws.
#include <string>
#include <vector>

#include "platform/desktop/FrameView.h"
#include "platform/desktop/MeshLibrary.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/ShaderProgram.h"

namespace engine {

class MeshPass {
 public:
  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  bool Create(const MeshLibrary& meshes, std::string& error);
  void SetFlatten(bool flatten) { mFlatten = flatten; }
  bool Flatten() const { return mFlatten; }

  void Begin();
  // slot: a MeshLibrary slot (mesh and detail level).
  void AddOpaque(int slot, const MeshInstance& instance) { mOpaque[slot].push_back(instance); }
  // depth: distance along the camera's forward axis, for sorting; radius: of
  // the instance's bounding sphere, for the screen overlap test.
  void AddTransparent(int slot, const MeshInstance& instance, float depth, float radius) {
    mTransparent.push_back({depth, radius, slot, instance, {}});
  }
  // Sorts, batches and uploads everything added since Begin.
  void Upload(const FrameView& view);
  void DrawOpaque(const FrameView& view, RenderStats& stats);
  void DrawTransparent(const FrameView& view, RenderStats& stats);

  int OpaqueCount() const;
  int TransparentCount() const { return static_cast<int>(mTransparent.size()); }

 private:
  // Each instance's vertices in the world, as the instanced vertex shader puts them.
  struct FlatVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
    glm::vec4 Color;
    glm::vec4 Params;
  };
  struct Locations {
    GLint ViewProj = -1, Shaping = -1, LightDir = -1, LightColor = -1, CameraPos = -1, AmbientTop = -1,
          AmbientBottom = -1, FogColor = -1, Fog = -1, Transparent = -1;
  };
  void Flatten(int slot, const MeshInstance& instance);
  void DrawRange(int slot, int first, int count, RenderStats& stats);
  struct Transparent {
    float Depth;
    float Radius;
    int Slot;
    MeshInstance Instance;
    glm::vec4 Screen;  // bounds in normalised device coordinates: min x, min y, max x, max y
  };
  struct Batch {
    int Slot;
    glm::vec4 Screen;
    int First = 0;  // into the instance buffer
    int Count = 0;
  };
  void BatchTransparent(const FrameView& view);
  void SetUniforms(const FrameView& view, bool transparent);

  const MeshLibrary* mMeshes = nullptr;
  ShaderProgram mProgram, mFlatProgram;
  Locations mInstanced, mFlat;
  bool mFlatten = false;
  GLuint mFlatVao = 0, mFlatVertexBuffer = 0, mFlatIndexBuffer = 0;
  std::size_t mFlatVertexCapacity = 0, mFlatIndexCapacity = 0;
  std::vector<FlatVertex> mFlatVertices;
  std::vector<std::uint32_t> mFlatIndices;
  std::vector<int> mFlatFirst;  // per uploaded instance (and one past the last): its first index
  GLuint mInstanceBuffer = 0;
  std::size_t mBufferCapacity = 0;
  std::vector<MeshInstance> mOpaque[MeshLibrary::SLOT_COUNT];
  std::vector<Transparent> mTransparent;
  std::vector<MeshInstance> mUpload;
  std::vector<Batch> mBatches;
  std::vector<int> mBatchOf;  // per sorted transparent instance
  int mOpaqueFirst[MeshLibrary::SLOT_COUNT] = {};
  int mTransparentFirst = 0;
};

}  // namespace engine
