#pragma once
// The timing bar of the 2D tap-on-time mechanic: a pointer sweeps to and fro
// across a scale once the countdown is over; a tap scores by how close to the
// middle the pointer is (4 in the middle ninth of the half scale, down to 0 at
// the ends) and raises the game-wide target-pressed event with that value.
// Taps closer together than FireInterval are ignored; the pointer holds still
// for a moment after each accepted tap and the bar greys until it may fire again.
#include <glm/glm.hpp>

#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
class TextGraphic;
}  // namespace engine

class TapOnTimeController : public CustomBehaviour {
 public:
  static constexpr float DEFAULT_POINTER_SPEED = 0.5f;
  static constexpr float MAX_POINTER_SPEED_INCREASE = 0.5f;
  static constexpr float FREEZE_TIME_ON_CLICK = 0.5f;
  static constexpr float TINT_TIME = 0.5f;
  static constexpr float CLICK_SCALE_UP = 1.25f;
  static constexpr float CLICK_SCALE_DOWN = 0.75f;

  // The pointer's turning points, half the scale's width either side of the middle.
  float FarRigth = 0.0f;
  float FarLeft = 0.0f;
  float FireInterval = 1.0f;  // seconds between accepted taps (scene)
  float PointerSpeed = DEFAULT_POINTER_SPEED;

  // --- set in the scene ---
  engine::RectTransform* Pointer = nullptr;  // moves along x, anchored at the scale's middle
  engine::Image* PointerImage = nullptr;
  engine::Image* ScalaBackgroundImage = nullptr;
  engine::TextGraphic* TextZeroL = nullptr;
  engine::TextGraphic* TextZeroR = nullptr;
  engine::TextGraphic* TextMaxMultiplier = nullptr;

  // Base; remembers the pointer's place, takes the turning points from the
  // scale, listens to the countdown and the end of a round, sets the speed.
  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

  // A tap on the bar.
  void Clicked();
  void Update() override { UpdatePointer(); }
  void UpdatePointer();
  void ChangeDirection();
  // Faster on later levels: half the speed at the first level, full speed at the last.
  void UpdatePointerSpeed();

  bool CountdownFinished() const { return mCountdownFinished; }
  bool PassedMid() const { return mPassedMid; }
  glm::vec2 DirectionVector() const { return mDirectionVector; }
  // How grey the bar is: 0 white (ready), 1 grey (just fired).
  float Greyness() const { return mGreyness; }

 private:
  // The tap's multiplier for the pointer's place now.
  float GetValue() const;
  float ScaleWidth() const { return FarRigth - FarLeft; }
  float Now() const;
  void OnCountdownFinished();
  // The round is over: the pointer waits in its place for the next countdown.
  void OnRoundOver();
  void TintTo(float greyness);
  void ApplyTint(float greyness);

  bool mCountdownFinished = false;
  bool mPassedMid = true;
  glm::vec2 mDirectionVector{1.0f, 0.0f};
  glm::vec2 mDefaultAnchoredPosition{0.0f};
  float mLastFireTime = 0.0f;
  float mGreyness = 0.0f;
  bool mTintBackStarted = true;  // no grey to take back yet
  engine::Tween mTint;
  engine::Sequence mPunch;
  engine::SubscriptionList mSubscriptions;
};
