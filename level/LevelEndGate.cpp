#include "level/LevelEndGate.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/PoolManager.h"
#include "level/GateLine.h"
#include "level/LevelEnd.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"

namespace {
constexpr float MONEY_LINE_GROW_TIME = 0.15f;
constexpr float WALL_PULSE_TIME = 0.2f;
const glm::vec3 WALL_PULSE_SCALE{1.1f, 1.0f, 1.0f};

void TintStripe(GateLine* line, const glm::vec4& color) {
  if (line->MeshRenderer) line->MeshRenderer->SetColor(engine::ColorProperty::BaseColor, color);
}

void ShowNode(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}
}  // namespace

engine::Collider* LevelEndGate::WallCollider() const {
  return Wall ? Wall->GetComponentInChildren<engine::Collider>(true) : nullptr;
}

void LevelEndGate::Initialize(GameManager* gameManager) {
  Interactable::Initialize(gameManager);
  // The price that counts is the one the step draws at every reset.
  mDefaulthHealth = Health;
  if (!ColliderObject) {
    spdlog::error("LevelEndGate : {} has no payment area; stamps cannot pay it", GetNode()->Name());
    return;
  }
  ColliderObject->SetLocalScale({1.0f, 1.0f, 0.0f});
  // Laid once: a second set-up keeps the stripes it already has.
  if (!DefaultGateLines.empty()) {
    GrowArea(DefaultGateLines.size());
    return;
  }
  PoolManager* pool = gameManager ? gameManager->PoolManager : nullptr;
  const glm::vec3 origin = GetNode()->Position();
  const glm::vec3 forward = GetNode()->Forward();
  GateLines.clear();
  for (int k = 0; k < Constants::DEFAULT_GATE_INTERACTION_SLOT; ++k) {
    GrowArea(1);
    const glm::vec3 at = origin - forward * (STRIPE_OFFSET + STRIPE_SPACING * static_cast<float>(k));
    GateLine* line = nullptr;
    if (pool)
      line = GateLinePrefab ? pool->SpawnItem<GateLine>(GateLinePrefab, at, GetNode())
                            : pool->SpawnItem<GateLine>(ObjectTypes::GateLine, at, GetNode());
    if (!line) {
      spdlog::error("LevelEndGate : no GateLine for stripe {} of {}; its payment area stays short of stripes", k,
                    GetNode()->Name());
      continue;
    }
    line->Order = k;
    line->Gate = nullptr;
    if (StripeWidth > 0.0f) line->SetWidth(StripeWidth);
    GateLines.push_back(line);
  }
  DefaultGateLines = GateLines;
  for (GateLine* line : GateLines) TintStripe(line, Color);
}

void LevelEndGate::SetDefaultHealth(int amount) {
  mDefaulthHealth = amount;
  if (amount == 0) MoveWall(WALL_DOWN_HEIGHT);
}

void LevelEndGate::SetText(float value) {
  if (Text) Text->SetText("x" + NumberFormat::FormatGeneral(value));
}

void LevelEndGate::Reset() {
  Health = mDefaulthHealth;
  if (mDefaulthHealth != 0) {
    ShowHealth();
    PulseWall();
  } else if (HealthText) {
    HealthText->SetText("");
  }

  mBreake = false;
  if (mDefaulthHealth != 0) MoveWall(0.0f);
  if (engine::Collider* wall = WallCollider()) wall->SetEnabled(true);

  if (ColliderObject) {
    ColliderObject->SetLocalScale({1.0f, 1.0f, 0.0f});
    if (auto* area = ColliderObject->GetComponent<engine::Collider>()) area->SetEnabled(true);
  }
  if (MultiplierMesh) ShowNode(MultiplierMesh->GetNode(), true);
  if (Text) ShowNode(Text->GetNode(), true);
  if (MultiplierCollider) MultiplierCollider->SetEnabled(true);

  // Stripes handed on by a broken wall come back; the next gate's reset drops them.
  GateLines = DefaultGateLines;
  for (std::size_t i = 0; i < GateLines.size(); ++i) {
    GateLines[i]->Order = static_cast<int>(i);
    TintStripe(GateLines[i], Color);
  }
  GrowArea(GateLines.size());

  for (engine::Node* stack : MoneyLines) {
    if (!stack) continue;
    engine::TweenManager::Of(stack).Kill(stack);
    stack->SetActive(false);
  }
  mHealthChange = 0;
  mLastActivatedLine = 0;
  mTargetHealth = Health;
}

void LevelEndGate::UpdateHealth(int amount) {
  Health += amount;
  if (Health != 0) {
    mHealthChange -= amount;
    int shown = MONEY_LINE_COUNT;
    if (mTargetHealth != 0)
      shown = std::min(MONEY_LINE_COUNT, NumberFormat::Truncate(static_cast<float>(mHealthChange) /
                                                                static_cast<float>(mTargetHealth) * MONEY_LINE_COUNT));
    ShowMoneyLines(shown);
    if (Health > 0) {
      ShowHealth();
      PulseWall();
      return;
    }
  }
  if (!mBreake) Break();
}

void LevelEndGate::ShowMoneyLines(int upTo) {
  for (int i = std::max(mLastActivatedLine, 0); i < upTo; ++i) {
    engine::Node* stack = MoneyLines[static_cast<std::size_t>(i)];
    if (!stack) continue;
    stack->SetActive(true);
    stack->SetLocalScale(0.0f);
    engine::TweenManager::Of(stack).LocalScale(stack, 1.0f, MONEY_LINE_GROW_TIME);
  }
  mLastActivatedLine = std::max(mLastActivatedLine, upTo);
}

void LevelEndGate::Break() {
  if (engine::Collider* wall = WallCollider()) wall->SetEnabled(false);
  if (HealthText) HealthText->SetText("");
  MoveWall(WALL_DOWN_HEIGHT);
  mBreake = true;
  // A wall paid to exactly zero skips the stack count above; a broken wall is
  // paid in full, so every stack stands and later stamps add nothing to see.
  ShowMoneyLines(MONEY_LINE_COUNT);
  if (mDefaulthHealth != 0) {
    GameManager* gm = GetGameManager();
    if (gm && gm->PoolManager)
      gm->PoolManager->SpawnItem<PoolObject>(ObjectTypes::CollectableMoney,
                                             GetNode()->Position() + glm::vec3(0.0f, BUNDLE_HEIGHT, 0.0f));
  }
  if (!FinishStep && NextGate) HandOnStripes();
}

void LevelEndGate::HandOnStripes() {
  // The stripes go to the gate that now pays this lane: the next one, or past it
  // when it already broke (it handed its own area on then).
  LevelEndGate* target = NextGate;
  while (target->mBreake && target->NextGate && !target->FinishStep) target = target->NextGate;
  for (GateLine* line : GateLines) {
    // Counted on from the target's own stripes, so the ripple runs all the way back.
    line->Order = static_cast<int>(target->GateLines.size());
    TintStripe(line, target->Color);
    target->GateLines.push_back(line);
    target->GrowArea(1);
  }
  if (ColliderObject) {
    ColliderObject->SetLocalScale({1.0f, 1.0f, 0.0f});
    // A flattened box still has a sliver of a volume; a slot over it must find
    // the gate that now pays the lane, not this one.
    if (auto* area = ColliderObject->GetComponent<engine::Collider>()) area->SetEnabled(false);
  }
}

void LevelEndGate::GrowArea(std::size_t stripes) {
  if (!ColliderObject) return;
  glm::vec3 scale = ColliderObject->LocalScale();
  scale.z += AREA_SCALE_PER_STRIPE * static_cast<float>(stripes);
  ColliderObject->SetLocalScale(scale);
}

void LevelEndGate::PunchAnim(int lineIndex) {
  const int last = lineIndex - 1;
  if (last < 0 || last >= static_cast<int>(GateLines.size())) return;
  for (int p = last, j = 0; p >= 0; --p, ++j) GateLines[static_cast<std::size_t>(p)]->PunchScale(j);
}

void LevelEndGate::ShowHealth() {
  if (HealthText) HealthText->SetText(std::to_string(Health));
}

void LevelEndGate::PulseWall() {
  if (!Wall) return;
  // Stamps come several a second: restart the pulse instead of stacking them.
  mWallPulse.Kill();
  Wall->SetLocalScale(1.0f);
  mWallPulse = engine::TweenManager::Of(Wall)
                   .LocalScale(Wall, WALL_PULSE_SCALE, WALL_PULSE_TIME)
                   .SetLoops(2, engine::LoopType::Yoyo);
}

void LevelEndGate::MoveWall(float height) {
  if (!Wall) return;
  mWallMove.Kill();
  mWallMove = engine::TweenManager::Of(Wall).LocalMoveY(Wall, height, WALL_MOVE_TIME);
}

void LevelEndGate::GiveMultiplier() {
  if (!LevelEnd) return;
  LevelEnd->UpdateMultiplier(Multiplier, Number);
  LevelEnd->CheckLevelEndHighScore();
}

void LevelEndGate::OnPassed() {
  if (FinishStep) {
    if (LevelEnd) LevelEnd->OnLevelEndFinished();
    return;
  }
  GiveMultiplier();
  if (MultiplierMesh) ShowNode(MultiplierMesh->GetNode(), false);
  if (Text) ShowNode(Text->GetNode(), false);
}

void LevelEndGate::OnInteract() { GiveMultiplier(); }
