#pragma once
// A 3D vector as the stored records write it: members x, y and z.
#include <glm/glm.hpp>

#include "platform/json/JsonRecord.h"

struct Vector3Record {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  CP_JSON_FIELDS(x, y, z);

  static Vector3Record From(const glm::vec3& v) { return {v.x, v.y, v.z}; }
  glm::vec3 ToVector() const { return {x, y, z}; }
};
