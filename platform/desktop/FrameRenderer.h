#pragma once
// Draws one frame of a scene: the 3D world, then every canvas of its UI, into
// an offscreen target that is then shown in the window or saved as a picture.
// Needs a current OpenGL 3.3 context for its whole life.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/AtlasTexture.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/LayoutCheck.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/RenderTarget.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/UIRenderer.h"
#include "platform/ui/UIDrawItem.h"

namespace engine {

class Scene;

class FrameRenderer {
 public:
  FrameRenderer();
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Compiles the shaders and loads the fonts; false with the reason.
  bool Create(std::string& error);
  // Draws `scene` (may be null: just the background) at `size` pixels.
  void Render(const Scene* scene, glm::ivec2 size);
  // Copies the last frame to the window's framebuffer.
  void Present(glm::ivec2 windowSize) const;
  // The last frame as RGBA rows from the top.
  void ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

  const RenderStats& Stats() const { return mStats; }
  const FrameView& View() const { return mScene.View(); }
  FontLibrary& Fonts() { return mFonts; }
  // While set, every frame lists its texts and opaque boxes there (null: off).
  void SetLayoutCheck(LayoutCheck* check);
  // For software rasterisers that run every instance as a draw of its own.
  void SetFlattenMeshes(bool flatten) { mScene.SetFlattenMeshes(flatten); }

 private:
  FontLibrary mFonts;
  AtlasTexture mAtlas;
  RenderTarget mTarget;
  SceneRenderer mScene;
  UIRenderer mUI;
  std::vector<UIDrawItem> mItems;
  RenderStats mStats;
  LayoutCheck* mCheck = nullptr;
  std::vector<float> mDepth;
};

}  // namespace engine
