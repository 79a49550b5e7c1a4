#pragma once
// A tappable target of the tap-on-time mechanic: a tap fires it (at most once
// every two seconds, and only once the countdown is over), raising the
// game-wide target-pressed event with its multiplier.
#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
}

class Target : public CustomBehaviour {
 public:
  static constexpr float RELOAD_TINT_TIME = 1.0f;
  static constexpr float SHAKE_TIME = 0.5f;

  float FireInterval = 2.0f;
  engine::Image* ReloadIcon = nullptr;  // set in the scene

  float Multiplier() const { return mMultiplier; }
  void SetMultiplier(float multiplier) { mMultiplier = multiplier; }

  void Initialize(GameManager* gameManager) override;
  void Clicked();
  void OnDestroy() override;

  bool CountdownFinished() const { return mCountdownFinished; }

 private:
  void ReloadAnimation();
  void ResumeAnimation();
  void SetAnimationSpeed(float speed);

  float mMultiplier = 1.0f;
  float mLastFireTime = 0.0f;
  bool mCountdownFinished = false;
  engine::SubscriptionList mSubscriptions;
  engine::Tween mReload;
  engine::Tween mResume;
};
