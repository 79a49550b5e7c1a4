#pragma once
// The camera a renderer looks through: perspective with a vertical field of
// view; the node gives position and orientation (looking down +z). A virtual
// camera rig drives the node; the sky colours come from the scene's background.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float FieldOfView = 60.0f;  // vertical, degrees
  float NearClip = 0.3f;
  float FarClip = 400.0f;
  glm::vec4 SkyTop{0.36f, 0.72f, 0.98f, 1.0f};    // "_Top"
  glm::vec4 SkyBottom{0.80f, 0.93f, 1.0f, 1.0f};  // "_Bottom"
  glm::vec4 GroundColor{0.55f, 0.80f, 0.45f, 1.0f};

  // View and projection for an aspect ratio width / height.
  glm::mat4 View() const;
  glm::mat4 Projection(float aspect) const;
};

}  // namespace engine
