#pragma once
// A platform that shuttles back and forth while its level is active: the level
// starts it on activation and stops it on deactivation. Each start records the
// position it starts from, and a stop puts the platform back there, so a level
// played again starts with its platforms in their designed places.
#include <glm/glm.hpp>

#include "core/CustomBehaviour.h"
#include "core/enums/MoveType.h"
#include "platform/tween/Tween.h"

class MovingPlatform : public CustomBehaviour {
 public:
  // Along the track: 6 units each way in 1.5 s; across it: 4.6 units in 2.25 s.
  static constexpr float FORWARD_DISTANCE = 6.0f;
  static constexpr float FORWARD_DURATION = 1.5f;
  static constexpr float SIDE_DISTANCE = 4.6f;
  static constexpr float SIDE_DURATION = 2.25f;

  ::MoveType MoveType = ::MoveType::ToForward;  // set in the scene

  // Records the position and starts the endless linear shuttle. A second start
  // without a stop first puts the platform back and starts over.
  void StartMove();
  // Stops the shuttle (when one runs) and puts the platform back.
  void StopMove();

  bool IsMoving() const { return mTween.IsActive(); }
  const glm::vec3& DefaultPosition() const { return mDefaultPos; }

 private:
  glm::vec3 mDefaultPos{0.0f};
  bool mHasDefaultPos = false;
  engine::Tween mTween;
};
