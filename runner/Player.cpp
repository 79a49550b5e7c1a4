#include "runner/Player.h"

#include <algorithm>

void Player::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  Idle();
}

void Player::StartGame() {
  CanMoveForward = true;
  CanMoveHorizontal = true;
}

void Player::Idle() {
  CanMoveForward = false;
  CanMoveHorizontal = false;
}

void Player::MoveHorizontal(float delta) {
  if (!CanMoveHorizontal) return;
  engine::Node* self = GetTransform();
  glm::vec3 p = self->Position();
  p.x = std::clamp(p.x + SwipeSpeed * delta, -Boundary, Boundary);
  self->SetPosition(p);
}
