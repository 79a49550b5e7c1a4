#pragma once
// The camera and light of one frame, shared by the 3D passes.
#include <glm/glm.hpp>

namespace engine {

struct FrameView {
  glm::mat4 View{1.0f};
  glm::mat4 Projection{1.0f};
  glm::mat4 ViewProjection{1.0f};
  glm::mat4 InverseViewProjection{1.0f};
  glm::vec3 CameraPosition{0.0f};
  glm::vec3 CameraForward{0.0f, 0.0f, 1.0f};
  glm::vec3 CameraRight{1.0f, 0.0f, 0.0f};
  glm::vec3 CameraUp{0.0f, 1.0f, 0.0f};
  glm::ivec2 Viewport{1, 1};
  glm::vec4 SkyTop{0.36f, 0.72f, 0.98f, 1.0f};
  glm::vec4 SkyBottom{0.80f, 0.93f, 1.0f, 1.0f};
  // Towards the light: high, a little left and behind the camera, so the faces
  // a runner camera sees are lit and shadows fall ahead and to the right.
  glm::vec3 LightDirection{-0.35f, 0.85f, -0.4f};
  glm::vec3 LightColor{1.0f, 0.97f, 0.9f};
  float FogStart = 80.0f;
  float FogEnd = 400.0f;
  bool HasCamera = false;
};

}  // namespace engine
