#pragma once
// A camera setting as the creative tools store it ("CreativeCameraOptions"):
// the members of CameraOption in declared order, vectors as {x, y, z}, the
// camera type and the ease as their integers.
#include <string>

#include "platform/json/JsonRecord.h"
#include "runner/CameraOption.h"
#include "tools/Vector3Record.h"

struct CameraOptionRecord {
  CameraTypes CameraType = CameraTypes::Platform;
  Vector3Record Offset;
  Vector3Record Angle;
  Vector3Record Rotation;
  float FOV = 60.0f;
  bool isDampingX = false;
  bool isDampingY = false;
  bool isDampingZ = false;
  float DampingValue = 0.0f;
  bool isFollow = true;
  bool isLookAt = true;
  float Time = 1.0f;
  engine::Ease Ease = engine::Ease::OutQuad;
  CP_JSON_FIELDS(CameraType, Offset, Angle, Rotation, FOV, isDampingX, isDampingY, isDampingZ, DampingValue, isFollow,
                 isLookAt, Time, Ease);

  static CameraOptionRecord From(const CameraOption& o);
  CameraOption ToOption() const;
  // Empty when the setting can be used; else what is wrong with it.
  std::string Problem() const;
};
