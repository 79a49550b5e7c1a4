#pragma once
// Reads a scene's mesh renderers, particle effects and world labels and draws
// them through the main camera: the sky, opaque meshes, blob shadows,
// transparent meshes back to front, particles, then labels. It only reads the
// scene; nothing here changes a node or a component.
#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/desktop/AtlasTexture.h"
#include "platform/desktop/FrameView.h"
#include "platform/desktop/MeshLibrary.h"
#include "platform/desktop/MeshPass.h"
#include "platform/desktop/ParticlePass.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/ShadowPass.h"
#include "platform/desktop/SkyPass.h"
#include "platform/desktop/WorldTextPass.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;
class RenderTarget;
class Scene;

class SceneRenderer {
 public:
  bool Create(std::string& error);

  // Finds the camera and gathers what it sees. A scene without a camera (the
  // loading screen) still gets its sky.
  // World labels give way to `uiTexts` (the UI's text rectangles, screen pixels).
  void Collect(const Scene* scene, glm::ivec2 viewport, FontLibrary& fonts, const std::vector<UIRect>& uiTexts);
  // Draws into `target`, which must be bound in full.
  void Draw(const RenderTarget& target, RenderStats& stats, GLuint atlas);

  const FrameView& View() const { return mView; }
  void SetLayoutCheck(LayoutCheck* check) { mText.SetLayoutCheck(check); }
  // Meshes as vertices placed on the CPU instead of instances (see MeshPass).
  void SetFlattenMeshes(bool flatten) {
    mMeshPass.SetFlatten(flatten);
    mShadows.SetFlatten(flatten);
  }
  // The camera the scene is seen through: the scene's main camera, else the
  // first active one.
  static const Camera* FindCamera(const Scene& scene);
  // The view of a camera for a viewport (shared with tests).
  static FrameView MakeView(const Camera* camera, glm::ivec2 viewport);

 private:
  enum class Kind : unsigned char { Unknown, Other, Mesh, Particles, Text };
  // What a component's class draws as, found once per class (a dynamic_cast per
  // component and frame costs more than the rest of the walk).
  Kind KindOf(const Component& c);
  struct KindEntry {
    const std::type_info* Type = nullptr;
    Kind What = Kind::Unknown;
  };
  std::array<KindEntry, 256> mKinds{};
  void AddRenderer(const MeshRenderer& r);
  void AddParticles(const ParticleSystem& ps);
  bool Visible(const glm::vec3& centre, float radius) const;
  // The mesh slot for an object: coarse when it covers only a few pixels.
  int SlotFor(PrimitiveMesh mesh, const glm::vec3& centre, float radius) const;

  MeshLibrary mMeshes;
  SkyPass mSky;
  MeshPass mMeshPass;
  ShadowPass mShadows;
  ParticlePass mParticles;
  WorldTextPass mText;
  FrameView mView;
  glm::vec4 mPlanes[6];
};

}  // namespace engine
