#pragma once
// One wall of a level-end step, in one lane: a price shown on the wall, a
// payment area of 20 stripes in front of it and a multiplier sign behind it.
// Stamps over the area pay the price off; a paid wall sinks, drops a money
// bundle and hands its stripes on to the gate of the same lane on the next step,
// so money stamped behind a broken wall keeps paying the next one. Driving
// through the sign's volume, or into the standing wall, gives the level end the
// step's multiplier.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "level/Interactable.h"
#include "machine/ILevelEndStampGate.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"

class GateLine;
class LevelEnd;
namespace engine {
class Collider;
class MeshRenderer;
class Node;
class WorldText;
}  // namespace engine

class LevelEndGate : public Interactable, public ILevelEndStampGate {
 public:
  static constexpr int MONEY_LINE_COUNT = 10;
  // Stripe k lies STRIPE_OFFSET + 0.5 k in front of the wall.
  static constexpr float STRIPE_OFFSET = 0.72f + 0.25f;
  static constexpr float STRIPE_SPACING = 0.5f;
  // How far the payment area grows along the track per stripe (local z scale).
  static constexpr float AREA_SCALE_PER_STRIPE = 0.5f;
  static constexpr float WALL_DOWN_HEIGHT = -5.0f;
  static constexpr float WALL_MOVE_TIME = 0.2f;
  static constexpr float BUNDLE_HEIGHT = 1.75f;

  ::LevelEnd* LevelEnd = nullptr;
  bool FinishStep = false;
  engine::Node* ColliderObject = nullptr;  // payment area volume (layer LEVEL_END_GATE_COLLIDER)
  std::array<engine::Node*, MONEY_LINE_COUNT> MoneyLines{};
  engine::MeshRenderer* Sticks = nullptr;
  engine::MeshRenderer* UpBg = nullptr;
  engine::MeshRenderer* Glass = nullptr;
  engine::Node* Wall = nullptr;  // its volume lies on layer LEVEL_END_OBSTACLE
  engine::WorldText* HealthText = nullptr;
  engine::MeshRenderer* MultiplierMesh = nullptr;
  engine::Collider* MultiplierCollider = nullptr;  // layer LEVEL_END
  engine::WorldText* Text = nullptr;               // "x1.6"
  // The stripe template; when none is set the pool's GateLine entry serves.
  engine::Template GateLinePrefab;
  float StripeWidth = 0.0f;  // across the lane; 0 keeps the stripe template's width
  LevelEndGate* NextGate = nullptr;
  std::vector<GateLine*> GateLines;         // the stripes that pay this gate now
  std::vector<GateLine*> DefaultGateLines;  // the gate's own stripes
  int Number = 0;
  float Multiplier = 1.0f;
  int Health = 0;  // the price still to pay
  glm::vec4 Color{1.0f};

  // The Interactable set-up, then the payment area and its 20 pooled stripes.
  void Initialize(GameManager* gameManager) override;
  // The full price, the wall, the sign and the gate's own stripes back.
  void Reset();
  // The full price drawn by the step; a free gate's wall goes down.
  void SetDefaultHealth(int amount);
  void SetText(float value);

  // --- ILevelEndStampGate ---
  void UpdateHealth(int amount) override;
  void PunchAnim(int lineIndex) override;
  void OnPassed() override;
  void OnInteract() override;

  int DefaultHealth() const { return mDefaulthHealth; }
  bool IsBroken() const { return mBreake; }
  int ShownMoneyLines() const { return mLastActivatedLine; }
  // The wall's volume (on Wall or below it).
  engine::Collider* WallCollider() const;

 private:
  void ShowHealth();
  void PulseWall();
  void MoveWall(float height);
  void GrowArea(std::size_t stripes);
  void ShowMoneyLines(int upTo);
  void Break();
  void HandOnStripes();
  void GiveMultiplier();

  int mDefaulthHealth = 0;
  int mHealthChange = 0;
  int mTargetHealth = 0;
  int mLastActivatedLine = 0;
  bool mBreake = false;
  engine::Tween mWallMove;
  engine::Tween mWallPulse;
};
