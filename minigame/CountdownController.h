#pragma once
// The start countdown: on every start of a run the label counts 3, 2, 1 and
// then shows FinishText, each step shrinking away over 0.75 s, and the
// countdown-finished event follows (input waits for it). A start during a
// running countdown begins it again from 3.
#include <string>

#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace engine {
class RectTransform;
class TextGraphic;
}  // namespace engine

class CountdownController : public CustomBehaviour {
 public:
  static constexpr int COUNT_FROM = 3;
  static constexpr float STEP_TIME = 0.75f;

  engine::TextGraphic* CountdownText = nullptr;  // set in the scene
  std::string FinishText = "GO!";                // the last word shown (scene)

  // Called by GameOptions when its countdown is switched on.
  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

  bool IsCounting() const { return IsRoutineRunning(mCountdown); }

 private:
  void OnStartGame();
  engine::Routine StartCountdown();

  engine::RectTransform* mCountDownTransform = nullptr;
  engine::RoutineHandle mCountdown;
  engine::SubscriptionList mSubscriptions;
};
