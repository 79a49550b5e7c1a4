#include "machine/MoneyObject.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "core/TAGS.h"
#include "core/pool/PoolParticleObject.h"
#include "machine/Collector.h"
#include "machine/FindInParents.h"
#include "machine/IEnemyPipe.h"
#include "machine/IMoneyFloor.h"
#include "machine/Machine.h"
#include "machine/MoneyLabelWriter.h"
#include "minigame/Milestone.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"

namespace {

constexpr glm::vec4 GRAY_TEXT{0.3f, 0.3f, 0.3f, 1.0f};

Player* CurrentPlayer(const GameManager* gm) {
  return gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
}

}  // namespace

int MoneyObject::GetBanknoteTier(int value) { return value <= 0 ? RED_TIER : Machine::GetMoneyTier(value); }

void MoneyObject::Initialize(GameManager* gameManager) {
  PoolObject::Initialize(gameManager);
  if (Player* player = CurrentPlayer(gameManager)) mCollector = player->Collector;
  if (!Volume) Volume = GetNode()->GetComponent<engine::Collider>();
}

::Machine* MoneyObject::GetMachine() const {
  Player* player = CurrentPlayer(mGameManager);
  return player ? player->Machine : nullptr;
}

void MoneyObject::OnSpawn() {
  ++mLife;
  GetNode()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Collected = false;
  IsGray = false;
  if (ValueText) ValueText->GetNode()->SetActive(true);
  if (Volume) {
    // The pool woke the volume up where the banknote last lay and then moved it
    // here; entering the world afresh at the print position keeps its box in the
    // physics tree tight, instead of one stretched over the whole jump that
    // every later look-down would have to test.
    Volume->SetEnabled(false);
    Volume->SetEnabled(true);
  }
  // The label shows the value of this life from the first frame on.
  MarkLabel();
}

void MoneyObject::OnDeSpawn() {
  // The print effect is a child of the banknote: once the banknote rests, its
  // timer no longer runs, so it goes back to its own pool now.
  ReturnPrintEffect();
  mFlight.Kill();
  mFlight.Reset();
  // Whoever was still moving this banknote (a pipe's flight) lets go of it, so
  // no old tween touches it in its next life.
  engine::TweenManager::Of(GetNode()).Kill(GetNode());
  GetNode()->SetLocalScale(1.0f);
  Value = 0;
  Collected = true;
  if (IMoneyFloor* floor = Floor) {
    Floor = nullptr;
    floor->RemoveMoneyObject(this);
  }
}

void MoneyObject::ShowOnly(int tier) {
  // Asked here first: a stamp leaves all but one or two looks as they were,
  // and SetActive would only find that out after a call.
  for (std::size_t i = 0; i < MoneyObjects.size(); ++i)
    if (engine::Node* look = MoneyObjects[i]; look && look->ActiveSelf() != (static_cast<int>(i) == tier))
      look->SetActive(static_cast<int>(i) == tier);
}

void MoneyObject::Increase(int amount, bool fromInteractable) {
  // Stamps only ever add a little; a sum beyond the int range stops at its end.
  const std::int64_t sum = static_cast<std::int64_t>(Value) + amount;
  Value =
      static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (Value == 0) Value = 1;
  MarkLabel();

  if (GrayMeshObject && GrayMeshObject->ActiveSelf()) GrayMeshObject->SetActive(false);
  IsGray = false;
  mOrder = GetBanknoteTier(Value);
  // Every look hidden but the tier's; a look that stays is left as it is.
  ShowOnly(mOrder);
  if (ValueText)
    if (::Machine* machine = GetMachine();
        machine && static_cast<std::size_t>(mOrder) < machine->MoneyObjectColors.size())
      ValueText->Color = machine->MoneyObjectColors[mOrder];

  if (fromInteractable) return;

  if (!mGameManager || !mGameManager->PoolManager) {
    ReturnPrintEffect();
    return;
  }
  // The running effect goes back and a fresh one comes out; as the pool would
  // hand the same one straight back, it usually just starts over where it is.
  PoolParticleObject* running = GetPrintEffect();
  mMoneyParticleObject = nullptr;
  engine::Node* node = GetNode();
  mMoneyParticleObject = mGameManager->PoolManager->RespawnItem<PoolParticleObject>(
      running, ObjectTypes::SpawnMoneyParticle, node->Position() + glm::vec3(0.0f, PRINT_EFFECT_HEIGHT, 0.0f), node);
  if (!mMoneyParticleObject) return;
  // Pointing up (local -90° about x): SetLocalEulerAngles's rotation, worked out once.
  static const glm::quat PRINT_ROTATION = engine::QuatFromEuler({-90.0f, 0.0f, 0.0f});
  mMoneyParticleObject->GetNode()->SetLocalRotation(PRINT_ROTATION);
  const engine::Gradient* gradient =
      static_cast<std::size_t>(mOrder) < Gradients.size() ? &Gradients[static_cast<std::size_t>(mOrder)] : nullptr;
  if (engine::ParticleSystem* ps = mMoneyParticleObject->GetParticleSystem()) {
    ps->StartColor = glm::vec4(1.0f);
    if (gradient) ps->ColorOverLifetime = *gradient;
  }
  if (engine::ParticleSystem* child = mMoneyParticleObject->ChildParticle; child && gradient)
    child->ColorOverLifetime = *gradient;
}

PoolParticleObject* MoneyObject::GetPrintEffect() const {
  // The effect may have run out and gone back to its pool, or been handed to
  // another banknote since: only one that is out and still ours counts.
  PoolParticleObject* effect = mMoneyParticleObject;
  if (!effect || !effect->IsActive || effect->GetNode()->Parent() != GetNode()) return nullptr;
  return effect;
}

void MoneyObject::ReturnPrintEffect() {
  PoolParticleObject* effect = GetPrintEffect();
  mMoneyParticleObject = nullptr;
  if (effect && mGameManager && mGameManager->PoolManager) mGameManager->PoolManager->DeSpawnItem(effect);
}

void MoneyObject::SetGray() {
  IsGray = true;
  ShowOnly(-1);
  if (ValueText) ValueText->Color = GRAY_TEXT;
  if (GrayMeshObject) GrayMeshObject->SetActive(true);
}

void MoneyObject::SetRed() {
  ReturnPrintEffect();
  ShowOnly(RED_TIER);
  if (ValueText)
    if (::Machine* machine = GetMachine();
        machine && static_cast<std::size_t>(RED_TIER) < machine->MoneyObjectColors.size())
      ValueText->Color = machine->MoneyObjectColors[RED_TIER];
}

void MoneyObject::MarkLabel() {
  mValueChanged = true;
  if (mLabelQueued || !GetNode()) return;
  if (!mLabels) mLabels = &GetScene()->GetSystem<MoneyLabelWriter>();
  mLabelQueued = true;
  mLabels->Queue(this);
}

void MoneyObject::FlushLabel() {
  mLabelQueued = false;
  if (mValueChanged && IsActiveAndEnabled()) WriteLabel();
}

void MoneyObject::OnDestroy() {
  if (mLabelQueued && mLabels) mLabels->Forget(this);
  mLabelQueued = false;
  PoolObject::OnDestroy();
}

void MoneyObject::WriteLabel() {
  mValueChanged = false;
  if (!ValueText) return;
  // "$" then the value; a negative value keeps its sign after the "$" ("$-5").
  char text[16];
  text[0] = '$';
  const auto result = std::to_chars(text + 1, text + sizeof(text), Value);
  ValueText->SetText(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void MoneyObject::OnTriggerEnter(engine::Collider& other) {
  engine::Node* otherNode = other.GetNode();
  if (!otherNode) return;
  if (otherNode->Layer() == LAYERS::MONEY) {
    MoneyObject* money = FindInParents<MoneyObject>(otherNode);
    // The larger banknote takes the smaller one; on a tie the first event wins,
    // and the other side's event is dropped because its volume has left.
    if (money && money != this && !Collected && !money->Collected && Value >= money->Value) {
      Increase(money->Value, false);
      if (money->Volume) money->Volume->SetEnabled(false);
      money->ReturnToPool();
    }
  }
  if (otherNode->CompareTag(TAGS::ENEMY_PIPE) && !Collected) {
    // A banknote already on its way into the collector stays there.
    if (IEnemyPipe* pipe = FindInParents<IEnemyPipe>(otherNode)) {
      if (Volume) Volume->SetEnabled(false);
      Collected = true;
      pipe->OnInteract(this);
    }
  }
}

void MoneyObject::ReturnToPool() {
  if (mGameManager && mGameManager->PoolManager) mGameManager->PoolManager->DeSpawnItem(this);
}

void MoneyObject::Collect() {
  if (IsGray) return;
  Player* player = CurrentPlayer(mGameManager);
  // The milestone scales the value by the pipe's effect and credits the machine too.
  if (player && player->ActiveMilestone) player->ActiveMilestone->UpdateValue(static_cast<float>(Value), false);
  if (Volume) Volume->SetEnabled(false);
  // In the pipe the banknotes bunch up: their values would only print over each other.
  if (ValueText) ValueText->GetNode()->SetActive(false);

  engine::Node* node = GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  mFlight.Kill();
  if (!mCollector)
    if (Player* current = CurrentPlayer(mGameManager)) mCollector = current->Collector;
  Collector* collector = mCollector;
  if (!collector || !collector->Zero || !collector->First || !collector->Second || !collector->Third ||
      !collector->Fourth) {
    // Without a pipe to fly through the banknote simply leaves the track.
    mFlight = tm.CreateSequence();
    mFlight.AppendInterval(Collector::FLIGHT_DELAY).AppendCallback([this] { ReturnToPool(); }).SetTarget(this);
    return;
  }
  engine::Node* zero = collector->Zero;
  engine::Node* first = collector->First;
  engine::Node* pipeRoot = collector->GetNode()->Parent();
  const float lastLeg = Collector::LastLegDuration(collector->Fourth->Position().z, collector->GetNode()->Position().z);

  mFlight = tm.CreateSequence();
  mFlight.AppendCallback([node, zero] { node->SetParent(zero, true); })
      .Append(tm.LocalMove(node, glm::vec3(0.0f), 0.2f))
      .Join(tm.LocalRotate(node, {0.0f, -90.0f, 0.0f}, 0.2f))
      .AppendCallback([node, first] { node->SetParent(first, true); })
      .Append(tm.LocalMove(node, {0.0f, 0.0f, 1.05f}, 0.3f))
      .Join(tm.LocalRotate(node, {0.0f, 0.0f, 0.0f}, 0.2f))
      .AppendCallback([node, pipeRoot] { node->SetParent(pipeRoot, true); })
      .Append(tm.LocalMove(node, collector->Second->LocalPosition(), 0.3f))
      .Append(tm.LocalMove(node, collector->Third->LocalPosition(), 0.3f))
      .Join(tm.LocalRotate(node, {0.0f, 90.0f, 0.0f}, 0.3f))
      .Append(tm.Move(node, collector->Fourth->Position(), lastLeg).SetEase(engine::Ease::Linear))
      .AppendCallback([this] { ReturnToPool(); })
      .SetDelay(Collector::FLIGHT_DELAY)
      .SetTarget(this);
}
