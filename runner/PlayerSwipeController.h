#pragma once
// An alternative steering: moves the player's node sideways from the input
// manager's touch callbacks instead of the per-frame drag. Enabled, it finds the
// scene's GameManager and the current player and subscribes to touch start and
// move; disabled, it drops both.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class GameManager;
class Player;

class PlayerSwipeController : public engine::Component {
 public:
  float SwipeSpeed = 1.0f;

  void OnEnable() override;
  void OnDisable() override;

  Player* GetPlayer() const { return mPlayer; }

 private:
  void HandleTouchStart(const glm::vec3& position);
  void HandleTouchMove(const glm::vec3& position);

  GameManager* mGameManager = nullptr;
  Player* mPlayer = nullptr;
  glm::vec3 mLastPose{0.0f};
  engine::Subscription mTouchStart;
  engine::Subscription mTouchMove;
};
