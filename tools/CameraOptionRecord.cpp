/*
 * Copies a camera setting field by field between CameraOption and its storable record, and judges
 * whether a record is usable. From and ToOption check nothing, so a caller asks Problem before it
 * relies on a stored record.
 */
#include "tools/CameraOptionRecord.h"

#include <cmath>

// A field added to the record needs a line here and in ToOption, or it keeps its default on the
// way through.
CameraOptionRecord CameraOptionRecord::From(const CameraOption& o) {
  CameraOptionRecord r;
  r.CameraType = o.CameraType;
  r.Offset = Vector3Record::From(o.Offset);
  r.Angle = Vector3Record::From(o.Angle);
  r.Rotation = Vector3Record::From(o.Rotation);
  r.FOV = o.FOV;
  r.isDampingX = o.isDampingX;
  r.isDampingY = o.isDampingY;
  r.isDampingZ = o.isDampingZ;
  r.DampingValue = o.DampingValue;
  r.isFollow = o.isFollow;
  r.isLookAt = o.isLookAt;
  r.Time = o.Time;
  r.Ease = o.Ease;
  return r;
}

CameraOption CameraOptionRecord::ToOption() const {
  CameraOption o;
  o.CameraType = CameraType;
  o.Offset = Offset.ToVector();
  o.Angle = Angle.ToVector();
  o.Rotation = Rotation.ToVector();
  o.FOV = FOV;
  o.isDampingX = isDampingX;
  o.isDampingY = isDampingY;
  o.isDampingZ = isDampingZ;
  o.DampingValue = DampingValue;
  o.isFollow = isFollow;
  o.isLookAt = isLookAt;
  o.Time = Time;
  o.Ease = Ease;
  return o;
}

std::string CameraOptionRecord::Problem() const {
  // Finiteness is tested first because NaN fails every comparison and would slip through the FOV
  // range test below.
  const float numbers[] = {Offset.x,   Offset.y,   Offset.z,   Angle.x, Angle.y,      Angle.z,
                           Rotation.x, Rotation.y, Rotation.z, FOV,     DampingValue, Time};
  for (float v : numbers)
    if (!std::isfinite(v)) return "a value is not a number";
  // Only receives the converted value; the record itself is not changed.
  engine::Ease ease;
  if (!engine::EaseFromInt(static_cast<int>(Ease), ease))
    return "Ease " + std::to_string(static_cast<int>(Ease)) + " names no curve";
  // LevelEnd serves as the highest valid value, so an enumerator added after it is refused until
  // this bound moves.
  const int type = static_cast<int>(CameraType);
  if (type < 0 || type > static_cast<int>(CameraTypes::LevelEnd))
    return "CameraType " + std::to_string(type) + " is no camera";
  // A lens outside this range shows nothing usable.
  if (FOV <= 1.0f || FOV >= 179.0f) return "FOV " + std::to_string(FOV) + " is outside 1..179 degrees";
  return {};
}
