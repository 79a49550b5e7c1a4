#pragma once
// The look of the collector pipe by pipe level: level 0 is the plain pipe, each
// level k above it a material of its own and a head ornament. The offer order
// (NewPipeOfferOrder) decides which catalogue look each level gets.
#include <vector>

#include "core/CustomBehaviour.h"

namespace engine {
struct Material;
class MeshRenderer;
}  // namespace engine

class PipeObject : public CustomBehaviour {
 public:
  std::vector<engine::Node*> DefaultPipeHeaders;              // heads, catalogue order
  std::vector<engine::Node*> PipeHeaders;                     // entry k - 1 belongs to level k
  std::vector<const engine::Material*> DefaultPipeMaterials;  // materials, catalogue order
  std::vector<const engine::Material*> PipeMaterials;         // entry k belongs to level k
  std::vector<engine::MeshRenderer*> MeshRenderers;           // the pipe's meshes

  // Orders the looks, then shows the saved pipe level.
  void Initialize(GameManager* gameManager) override;
  // Shows a level; a level without a material changes nothing.
  void SetLevel(int level);
  // The level shown last (-1 before the first).
  int GetShownLevel() const { return mShownLevel; }

 private:
  void ReorderMeshes();
  bool OrderFits(const std::vector<int>& order) const;

  int mShownLevel = -1;
};
