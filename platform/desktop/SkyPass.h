#pragma once
// The background: a vertical gradient from the camera's bottom colour ("_Bottom")
// at the foot of the screen to its top colour ("_Top") at the head, the
// gradient sky of a casual game. Behind the world it is drawn after the opaque
// meshes, only where they left the far depth, so no pixel is shaded twice.
#include <string>

#include "platform/desktop/FrameView.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/ShaderProgram.h"

namespace engine {

class SkyPass {
 public:
  SkyPass() = default;
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  bool Create(std::string& error);
  // `behindWorld`: only where the depth is still the far plane.
  void Draw(const FrameView& view, RenderStats& stats, bool behindWorld);

 private:
  ShaderProgram mProgram;
  GLint uTop = -1, uBottom = -1, uViewport = -1;
  GLuint mVao = 0;
};

}  // namespace engine
