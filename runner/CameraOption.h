#pragma once
// One camera setting: where the follow camera sits and where it looks in one
// camera situation, and how fast it blends there.
#include <glm/glm.hpp>

#include "core/enums/CameraTypes.h"
#include "platform/tween/Ease.h"

struct CameraOption {
  CameraTypes CameraType = CameraTypes::Platform;
  glm::vec3 Offset{0.0f};    // follow offset of the camera from its target (world space)
  glm::vec3 Angle{0.0f};     // offset of the aim point from the look-at target
  glm::vec3 Rotation{0.0f};  // Euler degrees of the camera node, used without look-at
  float FOV = 60.0f;         // vertical field of view, degrees
  // Carried with the setting; the rig does not damp.
  bool isDampingX = false;
  bool isDampingY = false;
  bool isDampingZ = false;
  float DampingValue = 0.0f;
  bool isFollow = true;
  bool isLookAt = true;
  float Time = 1.0f;  // blend duration, seconds
  engine::Ease Ease = engine::Ease::OutQuad;
};
