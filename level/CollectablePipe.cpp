/*
 * Shows one of several pipe models on a pooled pick-up and passes the touch on to the current
 * player. Initialize sorts the models, OnSpawn picks one by the saved pipe level and starts two
 * endless tweens, and OnInteract tells the player, spawns a burst and returns the pick-up. mLevel
 * ties these together: it indexes the model at spawn, then the burst's mesh and material at the
 * touch.
 */
#include "level/CollectablePipe.h"

#include <spdlog/spdlog.h>

#include "config/DefaultConfigValues.h"
#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/pool/CollectParticleObject.h"
#include "level/Level.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"

void CollectablePipe::Initialize(GameManager* gameManager) {
  PoolObject::Initialize(gameManager);
  // Taken before the first float tween moves the holder; later it could record a height in
  // mid-float.
  if (CanvasHolder) mCanvasY = CanvasHolder->LocalPosition().y;
  ReorderMeshes();
}

// Entries are 1-based model numbers. Just the first MeshObjects.size() of them are checked, so a
// longer list passes, and so does a repeated number. With three slots and three models, {3, 1, 2}
// fits, {3, 1} is too short and {0, 1, 2} is out of range.
bool CollectablePipe::OrderFits(const std::vector<int>& order) const {
  const std::size_t count = MeshObjects.size();
  if (order.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const int look = order[i];
    if (look < 1 || static_cast<std::size_t>(look) > DefaultMeshObjects.size()) return false;
  }
  return true;
}

// Reads from the Default lists and writes to the others, so a second run does not shuffle an
// already sorted list. MeshObjects must already have its slots, since its size sets how many are
// filled. With the order {3, 1, 2}, slot 0 takes DefaultMeshObjects[2].
void CollectablePipe::ReorderMeshes() {
  // Parsed once and shared by every pick-up; text that does not parse gives an empty list, which
  // OrderFits turns down as soon as there is a slot to fill.
  static const std::vector<int> fallback =
      RemoteConfigManager::ParseIntList(Kivra::RemoteConfig::DefaultConfigValues::NEW_PIPE_OFFER_ORDER)
          .value_or(std::vector<int>{});
  const std::vector<int>* order = &fallback;
  if (mGameManager && mGameManager->RemoteConfigManager) {
    const std::vector<int>& remote = mGameManager->RemoteConfigManager->GetNewPiperOfferOrder();
    if (OrderFits(remote))
      order = &remote;
    else
      spdlog::error(
          "CollectablePipe : NewPipeOfferOrder does not name {} pipe models of the scene; the default order "
          "is used",
          MeshObjects.size());
  }
  if (!OrderFits(*order)) {
    spdlog::error(
        "CollectablePipe : the pipe models of the scene do not match the offer order; the scene's order is "
        "kept");
    return;
  }
  for (std::size_t i = 0; i < MeshObjects.size(); ++i) {
    const auto look = static_cast<std::size_t>((*order)[i] - 1);
    MeshObjects[i] = DefaultMeshObjects[look];
    if (i < Meshes.size() && look < DefaultMeshes.size()) Meshes[i] = DefaultMeshes[look];
    if (i < Materials.size() && look < DefaultMaterials.size()) Materials[i] = DefaultMaterials[look];
  }
}

engine::Node* CollectablePipe::ShownModel() const {
  for (engine::Node* model : MeshObjects)
    if (model && model->ActiveSelf()) return model;
  return nullptr;
}

void CollectablePipe::OnSpawn() {
  const GameManager* gm = mGameManager;
  mLevel = gm && gm->JsonConverter ? gm->JsonConverter->PlayerData.PipeObjectLevel : 0;
  for (engine::Node* model : DefaultMeshObjects)
    if (model) model->SetActive(false);
  if (mLevel >= 0 && static_cast<std::size_t>(mLevel) < MeshObjects.size() && MeshObjects[mLevel])
    MeshObjects[mLevel]->SetActive(true);

  mTween.Kill();
  mCanvasTween.Kill();
  if (PipeHolder)
    mTween = engine::TweenManager::Of(PipeHolder)
                 .LocalRotate(PipeHolder, {0.0f, 360.0f, 0.0f}, SPIN_TIME, engine::RotateMode::LocalAxisAdd)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Restart);
  if (CanvasHolder) {
    // From the designed height every time, so a pick-up taken mid-float does not drift.
    glm::vec3 p = CanvasHolder->LocalPosition();
    p.y = mCanvasY;
    CanvasHolder->SetLocalPosition(p);
    mCanvasTween = engine::TweenManager::Of(CanvasHolder)
                       .LocalMoveY(CanvasHolder, mCanvasY + FLOAT_HEIGHT, FLOAT_TIME)
                       .SetEase(engine::Ease::Linear)
                       .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void CollectablePipe::OnDeSpawn() {
  mTween.Kill();
  mTween.Reset();
  mCanvasTween.Kill();
  mCanvasTween.Reset();
  for (engine::Node* model : DefaultMeshObjects)
    if (model) model->SetActive(false);
  for (engine::Node* model : MeshObjects)
    if (model) model->SetActive(false);
  // The level may already point at another pick-up, whose reference must stay.
  if (Level && Level->CollectablePipe == this) Level->CollectablePipe = nullptr;
  Level = nullptr;
}

void CollectablePipe::OnInteract() {
  if (!IsActive) return;
  GameManager* gm = mGameManager;
  if (gm && gm->PlayerManager && gm->PlayerManager->CurrentPlayer)
    gm->PlayerManager->CurrentPlayer->OnPipeObjectCollected();
  if (!gm || !gm->PoolManager) return;
  const glm::vec3 at = GetNode()->Position() + glm::vec3(0.0f, EFFECT_HEIGHT, 0.0f);
  // A negative level wraps to a huge index, fails both size checks below and gets the plain
  // cylinder without a material.
  const auto level = static_cast<std::size_t>(mLevel);
  if (auto* effect = gm->PoolManager->SpawnItem<CollectParticleObject>(ObjectTypes::CollectParticleObject, at)) {
    effect->SetMesh(level < Meshes.size() ? Meshes[level] : engine::PrimitiveMesh::Cylinder,
                    level < Materials.size() ? Materials[level] : nullptr);
    // The burst shows once the pick-up has gone; a burst already back in its pool is left alone.
    engine::TweenManager::Of(effect->GetNode())
        .DelayedCall(
            EFFECT_DELAY,
            [effect] {
              if (!effect->IsActive) return;
              if (engine::ParticleSystem* ps = effect->GetParticleSystem()) ps->Play();
            },
            true)
        .SetTarget(effect);
  }
  // Comes last, as despawning clears this object's state; the delayed call above captures just the
  // effect, not the pick-up.
  gm->PoolManager->DeSpawnItem(this);
}
