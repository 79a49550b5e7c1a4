/*
 * Gives each pipe level its material and head, then shows one level at a time. Initialize first
 * lets ReorderMeshes rewrite PipeHeaders and PipeMaterials from the catalogue lists, and only then
 * calls SetLevel, which reads the rewritten lists. OrderFits guards every index the rewrite uses,
 * so an order that does not fit is turned down before anything is written.
 */
#include "machine/PipeObject.h"

#include <spdlog/spdlog.h>

#include "config/DefaultConfigValues.h"
#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "platform/render/MeshRenderer.h"
#include "save/JsonConverter.h"

void PipeObject::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  ReorderMeshes();
  const int level =
      gameManager && gameManager->JsonConverter ? gameManager->JsonConverter->PlayerData.PipeObjectLevel : 0;
  SetLevel(level);
}

// Looks count from 1, as entry 0 of the materials belongs to the plain pipe. With 2 heads the
// order needs at least 2 entries and PipeMaterials at least 3. Repeated looks pass, so two levels
// may share one.
bool PipeObject::OrderFits(const std::vector<int>& order) const {
  if (order.size() < PipeHeaders.size() || PipeMaterials.size() < PipeHeaders.size() + 1) return false;
  for (std::size_t i = 0; i < PipeHeaders.size(); ++i) {
    const int look = order[i];
    if (look < 1 || static_cast<std::size_t>(look) > DefaultPipeHeaders.size() ||
        static_cast<std::size_t>(look) >= DefaultPipeMaterials.size())
      return false;
  }
  return true;
}

void PipeObject::ReorderMeshes() {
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
          "PipeObject : NewPipeOfferOrder does not name {} pipe looks of the scene; the default order is used",
          PipeHeaders.size());
  }
  // The default order is checked too, since the scene's lists may be too short for it. Leaving
  // here keeps both lists as they were.
  if (!OrderFits(*order)) {
    spdlog::error("PipeObject : the pipe looks of the scene do not match the offer order; the scene's order is kept");
    return;
  }
  for (std::size_t i = 0; i < PipeHeaders.size(); ++i) {
    const auto look = static_cast<std::size_t>((*order)[i]);
    // For i = 0 and look 3, level 1 gets head entry 2 and material entry 3.
    PipeHeaders[i] = DefaultPipeHeaders[look - 1];
    PipeMaterials[i + 1] = DefaultPipeMaterials[look];
  }
}

void PipeObject::SetLevel(int level) {
  if (level < 0 || static_cast<std::size_t>(level) >= PipeMaterials.size()) return;
  mShownLevel = level;
  if (const engine::Material* material = PipeMaterials[static_cast<std::size_t>(level)])
    for (engine::MeshRenderer* renderer : MeshRenderers)
      if (renderer) renderer->SetMaterial(material);
  // Both lists are switched off, because PipeHeaders can hold heads outside the catalogue when the
  // scene's order was kept.
  for (engine::Node* head : DefaultPipeHeaders)
    if (head) head->SetActive(false);
  for (engine::Node* head : PipeHeaders)
    if (head) head->SetActive(false);
  if (level > 0 && static_cast<std::size_t>(level - 1) < PipeHeaders.size() && PipeHeaders[level - 1])
    PipeHeaders[level - 1]->SetActive(true);
}
