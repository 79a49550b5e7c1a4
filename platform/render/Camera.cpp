#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Camera::View() const {
  const Node* n = GetNode();
  const glm::vec3 eye = n->Position();
  // The game's forward is +z; lookAtLH keeps x to the right on screen.
  return glm::lookAtLH(eye, eye + n->Forward(), n->Up());
}

glm::mat4 Camera::Projection(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, NearClip, FarClip);
}

}  // namespace engine
