#pragma once
// Draws mesh instances lit by the frame's directional light and a sky-tinted
// ambient: opaque ones batched per mesh (one draw call per primitive kind),
// transparent ones sorted back to front. Transparent instances of one mesh
// share a draw call unless something between them in the sort overlaps on
// screen, so a crowd of glass costs a handful of calls and still blends in order.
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
  ShaderProgram mProgram;
  GLint uViewProj = -1, uShaping = -1, uLightDir = -1, uLightColor = -1, uCameraPos = -1, uAmbientTop = -1,
        uAmbientBottom = -1, uFogColor = -1, uFog = -1, uTransparent = -1;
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
