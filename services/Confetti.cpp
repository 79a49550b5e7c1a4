/*
 * Answers two game events: level completion copies the selected effect under the spawn points, and
 * the return to the main menu destroys the copies. Initialize builds the type lookup and
 * subscribes; with a null game manager the lookup is filled but no handler is attached. The list
 * of spawned copies is what links the two handlers.
 */
#include "services/Confetti.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "platform/core/Scene.h"

void Confetti::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  ConfettiDict.clear();
  // The map holds the addresses of the member lists, so their contents may be refilled later, but
  // the component must not move in memory.
  ConfettiDict.emplace(std::string(ToString(ConfettiTypes::Directional)), &Directional);
  ConfettiDict.emplace(std::string(ToString(ConfettiTypes::Explosion)), &Explosion);
  ConfettiDict.emplace(std::string(ToString(ConfettiTypes::Fountain)), &Fountain);
  // Without this, a second Initialize would subscribe twice and double the confetti.
  mSubscriptions.Clear();
  if (!gameManager) return;
  mSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] { ActivateConfetties(); });
  mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { DestroyConfetties(); });
}

void Confetti::OnDestroy() { mSubscriptions.Clear(); }

const engine::Template* Confetti::GetSelectedConfetti() {
  mSelectedConfetti = nullptr;
  auto it = ConfettiDict.find(std::string(ToString(ConfettiType)));
  if (it == ConfettiDict.end() || !it->second) {
    spdlog::warn("Confetti : no effects of type {}", static_cast<int>(ConfettiType));
    return nullptr;
  }
  const auto index = static_cast<std::size_t>(ConfettiColor);
  // A negative colour becomes a huge index and fails the same bounds check as one past the end.
  if (index >= it->second->size() || !(*it->second)[index]) {
    spdlog::warn("Confetti : no {} effect in colour {}", it->first, static_cast<int>(ConfettiColor));
    return nullptr;
  }
  mSelectedConfetti = &(*it->second)[index];
  return mSelectedConfetti;
}

void Confetti::ActivateConfetties() {
  if (!UseConfetti) return;
  engine::Scene* scene = GetScene();
  const engine::Template* effect = GetSelectedConfetti();
  if (!scene || !effect) return;
  for (engine::Node* point : SpawnPointList) {
    if (!point || point->IsDestroyed()) continue;
    // Appended, not replaced: two completions before a menu return leave both sets for
    // DestroyConfetties.
    if (engine::Node* copy = scene->Instantiate(*effect, point)) mSpawnedConfettiList.push_back(copy);
  }
}

void Confetti::DestroyConfetties() {
  engine::Scene* scene = GetScene();
  for (engine::Node* copy : mSpawnedConfettiList)
    if (scene && copy && !copy->IsDestroyed()) scene->Destroy(copy);
  mSpawnedConfettiList.clear();
}
