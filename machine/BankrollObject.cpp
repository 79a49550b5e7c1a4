/*
 * Carries a bundle through one pooled life: OnSpawn resets it, a value is set, Place flies it to
 * its target and Land looks at what lies beneath. There it settles on the area, merges with a
 * bundle below, or turns red and falls. Merged and missed bundles both leave through SelfDeSpawn,
 * which takes them off the stack area, shrinks them and returns them to the pool. Value drives the
 * text and the visible mesh through RefreshLook.
 */
#include "machine/BankrollObject.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "core/pool/CoinObject.h"
#include "machine/FindInParents.h"
#include "machine/IBankrollStackArea.h"
#include "minigame/Milestone.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"

namespace {

// Plain decimal digits, without the heap.
std::string_view Digits(int value, char (&buffer)[16]) {
  // The longest int, with its sign, takes 11 characters, so 16 suffice. The returned view points
  // into the caller's buffer and is valid only as long as that is.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}

}  // namespace

// Each limit belongs to the higher tier: 49 gives 0, 50 gives 1, and 2000 or more gives 6. The
// result indexes both Colors and Meshes.
int BankrollObject::GetBundleTier(int value) {
  if (value < 50) return 0;
  if (value < 100) return 1;
  if (value < 200) return 2;
  if (value < 500) return 3;
  if (value < 1000) return 4;
  if (value < 2000) return 5;
  return 6;
}

float BankrollObject::NearestPlace(float x) { return std::round(x / PLACE_STEP) * PLACE_STEP; }

// The distance is taken to the nearest multiple of PLACE_STEP, so x may lie on either side of it.
bool BankrollObject::IsOnPlace(float x) { return std::fabs(NearestPlace(x) - x) < PLACE_TOLERANCE; }

void BankrollObject::Initialize(GameManager* gameManager) {
  PoolObject::Initialize(gameManager);
  mBody = GetNode()->GetComponent<engine::RigidBody>();
  if (!ValueText) ValueText = GetNode()->GetComponentInChildren<engine::WorldText>(true);
}

// Null when there is no player or the active milestone is not a stack area; callers then skip the
// area's bookkeeping and go on.
IBankrollStackArea* BankrollObject::StackArea() const {
  const Player* player =
      mGameManager && mGameManager->PlayerManager ? mGameManager->PlayerManager->CurrentPlayer : nullptr;
  return player ? dynamic_cast<IBankrollStackArea*>(player->ActiveMilestone) : nullptr;
}

void BankrollObject::OnSpawn() {
  // Nothing of an earlier life may still move or despawn this bundle.
  mTween.Kill();
  mGrow.Kill();
  mShrink.Kill();
  mPulse.Kill();
  mMoveAnim = false;
  // SetRed hands a missed bundle over to physics. This takes it back, so that in the next life the
  // flight tween alone moves it.
  if (mBody) {
    mBody->SetIsKinematic(true);
    mBody->SetUseGravity(false);
  }
  if (BoxCollider) BoxCollider->SetEnabled(false);
  if (CapsuleCollider) CapsuleCollider->SetEnabled(false);
  engine::Node* node = GetNode();
  node->SetPosition(glm::vec3(0.0f));
  node->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  node->SetLocalScale(1.0f);
  if (MeshHolder) MeshHolder->SetLocalScale(1.0f);
  if (Red) Red->SetActive(false);
  Wrong = false;
  // SetValue adds to Value, so a reused bundle has to begin at zero. Meshes hidden by SetRed
  // reappear once a value is set.
  Value = 0;
}

void BankrollObject::SetValue(int value) {
  // Added in 64 bits and capped at the largest int: 2147483600 plus 100 becomes 2147483647 instead
  // of overflowing.
  const long long sum = static_cast<long long>(Value) + value;
  Value = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
  RefreshLook();
}

void BankrollObject::SetDefaultValue(int value) {
  Value = value;
  RefreshLook();
}

void BankrollObject::RefreshLook() {
  const int tier = GetBundleTier(Value);
  if (ValueText) {
    char buffer[16];
    ValueText->SetText(Digits(Value, buffer));
    // A tier beyond the end of Colors keeps the colour the text already has.
    if (static_cast<std::size_t>(tier) < Colors.size()) ValueText->Color = Colors[static_cast<std::size_t>(tier)];
  }
  for (std::size_t i = 0; i < Meshes.size(); ++i)
    if (Meshes[i]) Meshes[i]->SetActive(static_cast<int>(i) == tier);
}

void BankrollObject::Place(const glm::vec3& toPlacePosition) {
  engine::Node* node = GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  mMoveAnim = true;
  mTween.Kill();
  // Landing hangs on the completion of the flight, so killing mTween on the way also cancels Land.
  mTween = tm.Move(node, toPlacePosition, FLIGHT_TIME).OnComplete([this] {
    mMoveAnim = false;
    Land();
  });
  mGrow.Kill();
  node->SetLocalScale(GROW_FROM);
  mGrow = tm.LocalScale(node, 1.0f, GROW_TIME).SetEase(engine::Ease::InOutQuad);
}

void BankrollObject::Land() {
  engine::Node* node = GetNode();
  engine::Scene* scene = GetScene();
  if (!scene) return;
  // Taken before any merging, so the popup appears where this bundle came down.
  const glm::vec3 at = node->Position();
  engine::RaycastHit hit;
  // Only solid things carry a bundle; trigger volumes around the area are no floor.
  if (!scene->GetSystem<engine::PhysicsWorld>().BoxCast(
          at + glm::vec3(0.0f, LANDING_CAST_HEIGHT, 0.0f), glm::vec3(LANDING_BOX_HALF),
          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), std::numeric_limits<float>::infinity(),
          engine::PhysicsWorld::ALL_LAYERS, hit, false))
    return;
  engine::Node* below = hit.HitNode();
  if (!below) return;
  IBankrollStackArea* area = StackArea();

  // Beside the area (on the road around it) is a miss, as on an obstacle.
  const bool offArea = area && below->Layer() != LAYERS::BANKROLL && !area->IsAreaFloor(below);
  // Tested before anything is counted or added to the area, so a miss brings no coins.
  if (below->Layer() == LAYERS::STACK_OBSTACLE || offArea) {
    mTween.Kill();
    SetRed();
    return;
  }
  BankrollObject* lower = below->Layer() == LAYERS::BANKROLL ? FindInParents<BankrollObject>(below) : nullptr;
  // With no bundle below, or only a collider of its own, it counts as lying on the floor.
  if (!lower || lower == this) {
    // Settled on the area.
    if (area) {
      area->UpdateStackCoin(Value);
      area->AddBankrollObject(this);
    }
    // The box stays off during the flight and goes on after landing, when the next bundle has to
    // be able to hit it.
    if (BoxCollider) BoxCollider->SetEnabled(true);
    SpawnCoinPopup(at, Value);
    return;
  }

  // Added before the merge because the bundle that gives itself up is removed in SelfDeSpawn;
  // added afterwards, a leaving bundle would stay on the area's list.
  if (area) area->AddBankrollObject(this);
  if (IsOnPlace(lower->GetNode()->Position().x)) {
    // The lower bundle holds its place: this one takes it in and stands there.
    const glm::vec3 lowerAt = lower->GetNode()->Position();
    lower->MergeInto(this);
    if (area) area->UpdateStackCoin(Value);
    SpawnCoinPopup(lowerAt, Value);
    if (BoxCollider) BoxCollider->SetEnabled(true);
  } else {
    const int own = Value;
    MergeInto(lower);
    if (area) area->UpdateStackCoin(own);
    SpawnCoinPopup(at, own);
    if (lower->BoxCollider) lower->BoxCollider->SetEnabled(true);
  }
}

// Gives this bundle's value to the other one and retires this one. With 50 merged into 60, the
// receiver shows 110 and moves from tier 1 to tier 2.
void BankrollObject::MergeInto(BankrollObject* into) {
  mTween.Kill();
  // Switched off at once, so that a bundle landing during the shrink does not hit this one.
  if (BoxCollider) BoxCollider->SetEnabled(false);
  into->SetValue(Value);
  if (engine::Node* holder = into->MeshHolder) {
    // A second merge can come in the middle of a pulse. Going back to full size first keeps the
    // yoyo from returning to a swollen scale.
    into->mPulse.Kill();
    holder->SetLocalScale(1.0f);
    into->mPulse = engine::TweenManager::Of(holder)
                       .LocalScale(holder, PULSE_SCALE, PULSE_TIME)
                       .SetLoops(2, engine::LoopType::Yoyo);
  }
  SelfDeSpawn(0.0f);
}

void BankrollObject::SpawnCoinPopup(const glm::vec3& at, int value) {
  if (!mGameManager || !mGameManager->PoolManager) return;
  CoinObject* coin = mGameManager->PoolManager->SpawnItem<CoinObject>(ObjectTypes::CoinObject, at, nullptr, true);
  if (coin && coin->Text) {
    char buffer[16];
    coin->Text->SetText(Digits(value, buffer));
  }
}

void BankrollObject::SelfDeSpawn(float delay) {
  // Leaves the area at once, even when the shrink itself is delayed.
  if (IBankrollStackArea* area = StackArea()) area->RemoveBankrollObject(this);
  // A bundle on its way out never lands any more.
  mTween.Kill();
  mMoveAnim = false;
  // A repeated call replaces the earlier shrink, so the bundle is handed back to the pool once,
  // not twice.
  mShrink.Kill();
  engine::Node* node = GetNode();
  mShrink = engine::TweenManager::Of(node).LocalScale(node, 0.0f, SHRINK_TIME).SetDelay(delay).OnComplete([this] {
    if (mGameManager && mGameManager->PoolManager) mGameManager->PoolManager->DeSpawnItem(this);
  });
}

// Turns the bundle into a miss: the red look replaces the tier mesh, and physics takes over so
// that it falls.
void BankrollObject::SetRed() {
  Wrong = true;
  for (engine::Node* mesh : Meshes)
    if (mesh) mesh->SetActive(false);
  if (Red) Red->SetActive(true);
  if (ValueText && !Colors.empty()) ValueText->Color = Colors.back();
  if (mBody) {
    mBody->SetIsKinematic(false);
    mBody->SetUseGravity(true);
  }
  if (BoxCollider) BoxCollider->SetEnabled(false);
  // The capsule stands in for the box while the bundle tumbles; OnSpawn switches both off again.
  if (CapsuleCollider) CapsuleCollider->SetEnabled(true);
  // The delay leaves the red bundle visible for a while before it shrinks.
  SelfDeSpawn(WRONG_SHOT_DELAY);
}
