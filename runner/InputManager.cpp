/*
 * Follows one pointer from press to release and turns its travel between frames into steering.
 * Touched picks the pointer and seeds mLastPos, UpdateInput measures against that position and
 * hands the x part to the current Player, and TouchEnd lets go only when the same pointer lifts.
 * The swipe test runs beside this, on the latest press and release of whichever pointer they came
 * from.
 */
#include "runner/InputManager.h"

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "platform/core/Scene.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIEventSystem.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"

namespace {
glm::vec3 ScreenPoint(glm::vec2 p) { return glm::vec3(p.x, p.y, 0.0f); }
}  // namespace

void InputManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Cleared first, so a repeated Initialize does not leave each handler subscribed twice.
  mSubscriptions.Clear();
  if (!gameManager) return;
  mSubscriptions += gameManager->OnStartGame.Subscribe([this] {
    // With a countdown, steering waits for its end.
    const ::GameOptions* options = GetGameManager()->GameOptions;
    if (!options || !options->UseCountdown) Interactable = true;
  });
  mSubscriptions += gameManager->OnRestartGame.Subscribe([this] { Interactable = true; });
  mSubscriptions += gameManager->OnResumeGame.Subscribe([this] { Interactable = true; });
  mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { Interactable = false; });
  mSubscriptions += gameManager->OnCountdownFinished.Subscribe([this] { Interactable = true; });
}

bool InputManager::IsMechanic(GameMechanics mechanic) const {
  const GameManager* gm = GetGameManager();
  return gm && gm->GameOptions && gm->GameOptions->GameMechanic == mechanic;
}

const engine::PointerEventData* InputManager::FollowedPointer() const {
  const engine::Scene* scene = GetScene();
  const engine::UIEventSystem* ui = scene ? scene->FindSystem<engine::UIEventSystem>() : nullptr;
  return ui ? ui->GetPointer(mTouchId) : nullptr;
}

glm::vec2 InputManager::ToViewport(glm::vec2 screen) const {
  const engine::Scene* scene = GetScene();
  const engine::UIEventSystem* ui = scene ? scene->FindSystem<engine::UIEventSystem>() : nullptr;
  const glm::vec2 size = ui ? ui->ScreenSize() : glm::vec2(0.0f);
  // The negated comparisons also catch NaN; a zero size would otherwise divide by zero.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return glm::vec2(0.0f);
  return screen / size;
}

void InputManager::Touched(const engine::PointerEventData& eventData) {
  // A touch start only when this pointer is the first touch, just begun: not
  // while another finger is being followed.
  const bool otherHeld = mHasAnyTouch && eventData.PointerId != mTouchId && FollowedPointer();
  if (!otherHeld) {
    const glm::vec3 start = ScreenPoint(eventData.Position);
    if (IsMechanic(GameMechanics::Tap) && Interactable) OnTouchStart.Raise(start);
    mHasAnyTouch = true;
    mTouchId = eventData.PointerId;
    // Seeded with the press point, so the first frame's delta does not include the jump from where
    // the previous touch ended.
    mLastPos = start;
  }
  mPointerDownLocation = ToViewport(eventData.PressPosition);
}

void InputManager::UpdateInput() {
  if (!mHasAnyTouch) return;
  const engine::PointerEventData* touch = FollowedPointer();
  if (!touch) return;

  const glm::vec3 current = ScreenPoint(touch->Position);
  OnTouchMove.Raise(current);
  mDeltaPos = current - mLastPos;
  mCurrentPos = mLastPos = current;

  const GameManager* gm = GetGameManager();
  Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  if (!player) return;
  // Interactable is not consulted here; Player::MoveHorizontal itself drops the delta while
  // CanMoveHorizontal is false.
  player->MoveHorizontal(mDeltaPos.x);
  if (player->MiniGameActive) OnMiniGameDrag.Raise(mDeltaPos);
}

void InputManager::TouchEnd(const engine::PointerEventData& eventData) {
  if (mHasAnyTouch && eventData.PointerId == mTouchId) {
    OnTouchEnd.Raise(ScreenPoint(eventData.Position));
    mHasAnyTouch = false;
  }
  mPointerUpLocation = ToViewport(eventData.Position);
  // Each axis is divided by its own screen size: on a 1000 x 2000 screen, 100 pixels sideways is
  // 0.1 but 100 pixels upwards only 0.05.
  const float distance = glm::distance(mPointerDownLocation, mPointerUpLocation);
  // Swipe to play works whether or not gameplay touches are accepted.
  if (IsMechanic(GameMechanics::Swipe) && distance + SWIPE_TOLERANCE >= MinimumSwipeDistanceInViewportPoint)
    OnSwiped.Raise();
}
