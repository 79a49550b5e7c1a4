/*
 * Dresses the chest for a level and moves its lid. SetLevel works on the list of look steps, while
 * OpenChest and CloseChest only touch the lid, so the two can be called in any order.
 */
#include "minigame/Chest.h"

#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenManager.h"

void Chest::SetLevel(int level) {
  if (level <= 0 || level == mLevel) return;
  mLevel = level;
  const std::size_t count = ChestLevels.size();
  const engine::Material* material = nullptr;
  // With 3 entries, level 2 shows entries 0 and 1 in entry 1's material and hides entry 2; level 5
  // shows all three in entry 0's material.
  if (count > 0)
    material = static_cast<std::size_t>(level - 1) < count ? ChestLevels[level - 1].LevelMaterial
                                                           : ChestLevels.front().LevelMaterial;
  for (std::size_t i = 0; i < count; ++i) {
    const bool shown = static_cast<int>(i) <= level - 1;
    for (engine::Node* part : ChestLevels[i].LevelParts) {
      if (!part) continue;
      part->SetActive(shown);
      if (!shown || !material) continue;
      if (auto* renderer = part->GetComponent<engine::MeshRenderer>()) renderer->SetMaterial(material);
    }
  }
  if (Particle) Particle->SetActive(true);
}

void Chest::OpenChest() {
  if (!Up) return;
  engine::TweenManager::Of(Up).Kill(Up);
  engine::TweenManager::Of(Up).LocalRotate(Up, {OPEN_ANGLE, 0.0f, 0.0f}, OPEN_TIME, engine::RotateMode::FastBeyond360);
}

void Chest::CloseChest() {
  if (!Up) return;
  // An opening still running would go on turning the lid after it is set shut, so it is killed
  // first.
  engine::TweenManager::Of(Up).Kill(Up);
  Up->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
