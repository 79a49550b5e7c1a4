#include "core/pool/PoolParticleObject.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "platform/particles/ParticleSystem.h"

engine::ParticleSystem* PoolParticleObject::GetParticleSystem() const {
  // Self first, then the children, inactive ones included (a resting effect is inactive).
  return CachedInChildren(mParticleSystem);
}

namespace {

// Whether every component of the node and of its children is a particle effect
// or self: those are the hooks Replay knows to run in a node's stead.
bool OnlyEffects(const engine::Node* node, const engine::Component* self) {
  for (const auto& c : node->Components())
    if (c.get() != self && !dynamic_cast<const engine::ParticleSystem*>(c.get())) return false;
  for (const engine::Node* child : node->Children())
    if (!OnlyEffects(child, self)) return false;
  return true;
}

// The effects below node, depth first, in child order (as ParticleSystem visits them).
void ListChildSystems(const engine::Node* node, std::vector<engine::ParticleSystem*>& out) {
  for (const engine::Node* child : node->Children()) {
    for (const auto& c : child->Components())
      if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get())) out.push_back(ps);
    ListChildSystems(child, out);
  }
}

// What deactivating an active node does to its components (and to those of its
// active children), in the node's own order, or what activating it does.
void RunActivationHooks(engine::Node* node, bool active) {
  for (const auto& c : node->Components()) {
    if (!active) {
      c->StopAllRoutines();
      if (c->Enabled()) c->OnDisable();
    } else if (c->Enabled()) {
      c->OnEnable();
    }
  }
  for (engine::Node* child : node->Children())
    if (child->ActiveSelf()) RunActivationHooks(child, active);
}

}  // namespace

void PoolParticleObject::Initialize(GameManager* gameManager) {
  PoolObject::Initialize(gameManager);
  mReplayable = OnlyEffects(GetNode(), this);
  if (engine::ParticleSystem* ps = GetParticleSystem()) {
    CloseTime = ps->Duration;
    ps->ReserveParticles(true);
    mChildSystems.clear();
    if (mReplayable) ListChildSystems(ps->GetNode(), mChildSystems);
  } else
    spdlog::warn("PoolParticleObject : {} has no particle effect", GetNode()->Name());
}

void PoolParticleObject::OnSpawn() {
  GetNode()->SetLocalScale(1.0f);
  StartDespawnTimer();
  if (engine::ParticleSystem* ps = GetParticleSystem()) PlayEffects(*ps);
}

void PoolParticleObject::OnDeSpawn() {
  if (engine::ParticleSystem* ps = GetParticleSystem()) StopEffects(*ps);
}

void PoolParticleObject::PlayEffects(engine::ParticleSystem& ps) {
  if (!mReplayable) return ps.Play(true);
  ps.Play(false);
  for (engine::ParticleSystem* child : mChildSystems) child->Play(false);
}

void PoolParticleObject::StopEffects(engine::ParticleSystem& ps) {
  if (!mReplayable) return ps.Stop(true, true);
  ps.Stop(false, true);
  for (engine::ParticleSystem* child : mChildSystems) child->Stop(false, true);
}

void PoolParticleObject::Replay(const glm::vec3& position) {
  engine::Node* node = GetNode();
  // The round trip's deactivation, despawn and activation, without the node
  // leaving its parent: nothing it does depends on where the node hangs.
  RunActivationHooks(node, false);
  OnDeSpawn();
  RunActivationHooks(node, true);
  node->SetPosition(position);
  OnSpawn();
}

void PoolParticleObject::StartDespawnTimer() { StartRoutine(DespawnParticle()); }

engine::Routine PoolParticleObject::DespawnParticle() {
  co_await engine::WaitForSeconds(CloseTime);
  if (mGameManager && mGameManager->PoolManager) mGameManager->PoolManager->DeSpawnItem(this);
}
