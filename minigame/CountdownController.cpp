/*
 * Plays the countdown as a routine started by the game's start event. Each step sets the text,
 * plays its sound and then shrinks the label frame by frame. The game manager hears of the end
 * only after the last step, and it does so without a label too.
 */
#include "minigame/CountdownController.h"

#include <string>

#include "core/GameManager.h"
#include "core/enums/GameStateSounds.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextGraphic.h"
#include "services/SoundManager.h"

void CountdownController::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Dropping old subscriptions first keeps a second Initialize from starting the countdown twice
  // per run.
  mSubscriptions.Clear();
  mCountDownTransform = CountdownText ? CountdownText->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
  if (CountdownText) CountdownText->GetNode()->SetActive(false);
  if (gameManager) mSubscriptions += gameManager->OnStartGame.Subscribe([this] { OnStartGame(); });
}

void CountdownController::OnDestroy() { mSubscriptions.Clear(); }

void CountdownController::OnStartGame() {
  StopRoutine(mCountdown);
  mCountdown = StartRoutine(StartCountdown());
}

engine::Routine CountdownController::StartCountdown() {
  engine::Node* label = CountdownText ? CountdownText->GetNode() : nullptr;
  if (label) {
    label->SetActive(true);
    CountdownText->SetEnabled(true);
  }
  // Zero is a step of its own, the finish word, so there are four steps of 0.75 s, about 3 s in
  // all.
  for (int i = COUNT_FROM; i >= 0; --i) {
    if (label) {
      label->SetLocalScale(1.0f);
      CountdownText->SetText(i > 0 ? std::to_string(i) : FinishText);
    }
    if (GameManager* gm = GetGameManager(); gm && gm->SoundManager)
      gm->SoundManager->PlayGameStateSound(i > 0 ? GameStateSounds::Countdown : GameStateSounds::ReadyGo);
    // The step lasts STEP_TIME whether or not there is a label to shrink.
    float scale = 1.0f;
    while (scale > 0.0f) {
      co_await engine::NextFrame();
      // A frame of 0.075 s takes 0.1 off the scale. Time left over at the end of a step is not
      // carried into the next, so long frames stretch the countdown a little.
      scale -= GetTime().DeltaTime / STEP_TIME;
      if (label) label->SetLocalScale(scale > 0.0f ? scale : 0.0f);
    }
  }
  // This disables the text but leaves its node active, which is why the start of the routine
  // switches on both.
  if (CountdownText) CountdownText->SetEnabled(false);
  if (GameManager* gm = GetGameManager()) gm->CountdownFinished();
}
