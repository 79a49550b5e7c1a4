/*
 * Moves a pointer between two turning points and turns a tap into a score from its distance to the
 * middle. Game events set mCountdownFinished, which gates both the movement and the taps, so
 * Initialize has to subscribe before either can work. Clicked stores the time of an accepted tap
 * in mLastFireTime; UpdatePointer reads it each frame to hold the pointer still and later to start
 * the fade back to white. The tint and the scale punch run as tweens kept in members, so a new tap
 * or OnDestroy can stop them.
 */
#include "minigame/TapOnTimeController.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "level/LevelManager.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextGraphic.h"

namespace {
constexpr glm::vec4 WHITE{1.0f};
constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

void TapOnTimeController::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Dropping the old links first keeps a second Initialize from handling each event twice.
  mSubscriptions.Clear();
  if (Pointer) mDefaultAnchoredPosition = Pointer->AnchoredPosition;
  // The first tap is taken at once.
  mLastFireTime = -FireInterval;
  // A scale 600 wide gives turning points at 300 and -300.
  const float half = ScalaBackgroundImage && ScalaBackgroundImage->GetNode()->GetComponent<engine::RectTransform>()
                         ? ScalaBackgroundImage->GetNode()->GetComponent<engine::RectTransform>()->Width() * 0.5f
                         : 0.0f;
  FarRigth = half;
  FarLeft = -half;
  if (gameManager) {
    mSubscriptions += gameManager->OnCountdownFinished.Subscribe([this] { OnCountdownFinished(); });
    // Without a countdown the bar starts with the run, as input does.
    mSubscriptions += gameManager->OnStartGame.Subscribe([this] {
      const GameManager* gm = GetGameManager();
      if (!gm->GameOptions || !gm->GameOptions->UseCountdown) OnCountdownFinished();
    });
    mSubscriptions += gameManager->OnGameFinished.Subscribe([this] { OnRoundOver(); });
    mSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] { OnRoundOver(); });
    mSubscriptions += gameManager->OnLevelFailed.Subscribe([this] { OnRoundOver(); });
  }
  UpdatePointerSpeed();
}

void TapOnTimeController::OnDestroy() {
  mSubscriptions.Clear();
  mTint.Kill();
  mPunch.Kill();
}

float TapOnTimeController::Now() const { return static_cast<float>(GetTime().TimeSinceStart); }

void TapOnTimeController::OnCountdownFinished() {
  mCountdownFinished = true;
  // The level may have changed since Initialize, so the speed is worked out again for each run.
  UpdatePointerSpeed();
}

void TapOnTimeController::OnRoundOver() {
  mCountdownFinished = false;
  // A pointer that starts at exactly 0 does not count as crossing the middle in UpdatePointer.
  // With the flag already set it still turns at the first end instead of running past it.
  mPassedMid = true;
  if (Pointer) Pointer->AnchoredPosition = mDefaultAnchoredPosition;
}

void TapOnTimeController::UpdatePointerSpeed() {
  const GameManager* gm = GetGameManager();
  const LevelManager* levels = gm ? gm->LevelManager : nullptr;
  if (!levels || levels->Levels.empty()) {
    PointerSpeed = DEFAULT_POINTER_SPEED;
    return;
  }
  // Level 5 of 10 gives 0.5, so the speed becomes 0.5 * 0.5 + 0.5 = 0.75. The casts keep the
  // fraction.
  const float progress = static_cast<float>(levels->CurrentLevelNumber) / static_cast<float>(levels->Levels.size());
  PointerSpeed = progress * MAX_POINTER_SPEED_INCREASE + DEFAULT_POINTER_SPEED;
}

void TapOnTimeController::UpdatePointer() {
  if (!Pointer || !mCountdownFinished) return;
  const float since = Now() - mLastFireTime;
  if (since < FREEZE_TIME_ON_CLICK) return;
  // With FireInterval 1 the fade starts 0.5 s after the tap and takes TINT_TIME, so the bar is
  // white again just as the next tap is accepted.
  if (!mTintBackStarted && since >= FireInterval - FREEZE_TIME_ON_CLICK) {
    mTintBackStarted = true;
    TintTo(0.0f);
  }
  const float before = Pointer->AnchoredPosition.x;
  // The pointer can still lie beyond the end on the frame after a turn. Requiring a crossing of
  // the middle between turns stops it from flipping direction there again and again.
  if ((before >= FarRigth || before <= FarLeft) && mPassedMid) ChangeDirection();
  // PointerSpeed counts scale widths per second: at 0.5 a sweep from end to end takes two seconds,
  // whatever the width.
  Pointer->AnchoredPosition += mDirectionVector * (ScaleWidth() * GetTime().DeltaTime * PointerSpeed);
  const float after = Pointer->AnchoredPosition.x;
  if ((before < 0.0f && after >= 0.0f) || (before > 0.0f && after <= 0.0f)) mPassedMid = true;
}

void TapOnTimeController::ChangeDirection() {
  mDirectionVector = -mDirectionVector;
  mPassedMid = false;
}

float TapOnTimeController::GetValue() const {
  if (!Pointer) return 0.0f;
  // For h = 270 the limits are 30, 90, 150 and 210: a pointer at -80 scores 3, one at 220 scores
  // 0. Each limit belongs to the higher score.
  const float h = ScaleWidth() * 0.5f;
  const float d = std::fabs(Pointer->AnchoredPosition.x);
  if (d <= h / 9.0f) return 4.0f;
  if (d <= 3.0f * h / 9.0f) return 3.0f;
  if (d <= 5.0f * h / 9.0f) return 2.0f;
  if (d <= 7.0f * h / 9.0f) return 1.0f;
  return 0.0f;
}

void TapOnTimeController::Clicked() {
  const float now = Now();
  // A rejected tap leaves mLastFireTime alone, so rapid tapping does not lengthen the wait.
  if (!mCountdownFinished || now - mLastFireTime < FireInterval) return;
  mLastFireTime = now;
  GameManager* gm = GetGameManager();
  if (gm) gm->TargetPressed(GetValue());
  if (Pointer) {
    engine::Node* pointer = Pointer->GetNode();
    engine::TweenManager& tm = engine::TweenManager::Of(pointer);
    mPunch.Kill();
    // A punch cut short leaves the scale anywhere between 0.75 and 1.25, so it is put back before
    // the next begins.
    pointer->SetLocalScale(1.0f);
    mPunch = tm.CreateSequence()
                 .Append(tm.LocalScale(pointer, CLICK_SCALE_UP, 0.1f))
                 .Append(tm.LocalScale(pointer, CLICK_SCALE_DOWN, 0.2f))
                 .Append(tm.LocalScale(pointer, 1.0f, 0.1f));
  }
  mTintBackStarted = false;
  TintTo(1.0f);
}

void TapOnTimeController::ApplyTint(float greyness) {
  mGreyness = greyness;
  // Greyness 0.5 gives 0.75 in red, green and blue; alpha stays 1.
  const glm::vec4 colour = WHITE + (GREY - WHITE) * greyness;
  for (engine::Graphic* g :
       {static_cast<engine::Graphic*>(PointerImage), static_cast<engine::Graphic*>(ScalaBackgroundImage),
        static_cast<engine::Graphic*>(TextZeroL), static_cast<engine::Graphic*>(TextZeroR),
        static_cast<engine::Graphic*>(TextMaxMultiplier)})
    if (g) g->Color = colour;
}

void TapOnTimeController::TintTo(float greyness) {
  // Two tints would both write mGreyness. The new one starts from the current value, so the colour
  // does not jump.
  mTint.Kill();
  mTint = engine::TweenManager::Of(GetNode())
              .To([this] { return mGreyness; }, [this](float v) { ApplyTint(v); }, greyness, TINT_TIME, this)
              .SetEase(engine::Ease::Linear);
}
