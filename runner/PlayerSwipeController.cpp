/*
 * Turns touch positions into sideways movement of the player's node, using the distance from the
 * previous touch position. A touch start only records that position, so a new touch does not drag
 * the player over from where the last one ended.
 */
#include "runner/PlayerSwipeController.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "platform/core/Scene.h"
#include "runner/InputManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"

void PlayerSwipeController::OnEnable() {
  mGameManager = nullptr;
  for (engine::Node* root : GetScene()->Roots()) {
    if ((mGameManager = root->GetComponentInChildren<GameManager>(true))) break;
  }
  if (!mGameManager || !mGameManager->InputManager) {
    spdlog::warn("PlayerSwipeController : no GameManager with an InputManager in the scene; the player is not steered");
    return;
  }
  // The player is read once here, so a later change of CurrentPlayer is not followed until the
  // component is enabled again.
  mPlayer = mGameManager->PlayerManager ? mGameManager->PlayerManager->CurrentPlayer : nullptr;
  InputManager* input = mGameManager->InputManager;
  mTouchStart = input->OnTouchStart.Subscribe([this](glm::vec3 p) { HandleTouchStart(p); });
  mTouchMove = input->OnTouchMove.Subscribe([this](glm::vec3 p) { HandleTouchMove(p); });
}

void PlayerSwipeController::OnDisable() {
  mTouchStart.Unsubscribe();
  mTouchMove.Unsubscribe();
}

void PlayerSwipeController::HandleTouchStart(const glm::vec3& position) { mLastPose = position; }

void PlayerSwipeController::HandleTouchMove(const glm::vec3& position) {
  if (mPlayer) {
    engine::Node* node = mPlayer->GetNode();
    glm::vec3 p = node->Position();
    p.x += (position.x - mLastPose.x) * GetTime().DeltaTime * SwipeSpeed;
    node->SetPosition(p);
  }
  // Stored even without a player, so each move measures from the latest position.
  mLastPose = position;
}
