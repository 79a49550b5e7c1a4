#pragma once
// A gate that keeps sliding while the machine comes at it: across the track, or
// back and forth along it. Stamps on a gate sliding across push it a little
// further down the track.
#include <glm/glm.hpp>

#include "core/enums/SlidingType.h"
#include "level/Door.h"
#include "platform/tween/Tween.h"

class SlidingDoor : public Door {
 public:
  static constexpr float SIDE_X = 2.3f;  // the slide across spans -2.3..2.3
  static constexpr float SIDE_TIME = 3.0f;
  static constexpr float PUSH_DISTANCE = 0.5f;
  static constexpr float PUSH_TIME = 0.15f;

  // --- set in the scene ---
  ::SlidingType SlidingType = ::SlidingType::ToRight;
  float ZDifference = 1.5f;
  float AnimTime = 1.5f;

  void Initialize(GameManager* gameManager) override;
  void Activate() override;
  void Deactivate() override;
  void UpdateValue(int effect, int endValue) override;
  void Interacted() override;

  bool IsSliding() const { return mMoveTween.IsActive(); }
  bool IsPushing() const { return mMovingBack; }
  const glm::vec3& GetDefaultPosition() const { return mDefaultPosition; }

 private:
  void StopSlide();

  glm::vec3 mDefaultPosition{0.0f};
  bool mMovingBack = false;
  engine::Tween mMoveTween;
  engine::Tween mPushTween;
};
