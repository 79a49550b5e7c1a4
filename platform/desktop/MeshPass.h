#pragma once
// Draws mesh instances lit by the frame's directional light and a sky-tinted
// ambient: opaque ones batched per mesh (one draw call per primitive kind),
// transparent ones sorted back to front and drawn in runs of the same mesh.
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
  void AddOpaque(PrimitiveMesh mesh, const MeshInstance& instance) {
    mOpaque[static_cast<int>(mesh)].push_back(instance);
  }
  // depth: distance along the camera's forward axis, for sorting.
  void AddTransparent(PrimitiveMesh mesh, const MeshInstance& instance, float depth) {
    mTransparent.push_back({depth, mesh, instance});
  }
  // Sorts and uploads everything added since Begin.
  void Upload();
  void DrawOpaque(const FrameView& view, RenderStats& stats);
  void DrawTransparent(const FrameView& view, RenderStats& stats);

  int OpaqueCount() const;
  int TransparentCount() const { return static_cast<int>(mTransparent.size()); }

 private:
  struct Transparent {
    float Depth;
    PrimitiveMesh Mesh;
    MeshInstance Instance;
  };
  void SetUniforms(const FrameView& view, bool transparent);

  const MeshLibrary* mMeshes = nullptr;
  ShaderProgram mProgram;
  GLint uViewProj = -1, uShaping = -1, uLightDir = -1, uLightColor = -1, uCameraPos = -1, uAmbientTop = -1,
        uAmbientBottom = -1, uFogColor = -1, uFog = -1, uTransparent = -1;
  GLuint mInstanceBuffer = 0;
  std::size_t mBufferCapacity = 0;
  std::vector<MeshInstance> mOpaque[MeshLibrary::MESH_COUNT];
  std::vector<Transparent> mTransparent;
  std::vector<MeshInstance> mUpload;
  int mOpaqueFirst[MeshLibrary::MESH_COUNT] = {};
  int mTransparentFirst = 0;
};

}  // namespace engine
