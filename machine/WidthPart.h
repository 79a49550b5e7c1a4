#pragma once
// One column of one row: more slots, the column's share of the machine look,
// labels and double-press plate. An obstacle hitting its volume takes it off
// with the columns further out on its side.
#include <glm/glm.hpp>
#include <vector>

#include "core/CustomBehaviour.h"

class LengthPart;
class Machine;
class MachineMeshHolder;
class SpawnParts;
namespace engine {
class MeshRenderer;
class WorldText;
}  // namespace engine

class WidthPart : public CustomBehaviour {
 public:
  // The break effect appears this far above the column.
  static constexpr float BREAK_EFFECT_HEIGHT = 0.7f;

  std::vector<::SpawnParts*> SpawnParts;  // the column's slots (set in the scene)
  ::LengthPart* LengthPart = nullptr;
  ::Machine* Machine = nullptr;
  int Order = 0;  // 1-based place within the row, 1..6
  std::vector<engine::WorldText*> MoneyTexts;
  std::vector<glm::vec4> MoneyTextColors;  // per money tier, 7
  std::vector<MachineMeshHolder*> MeshFilters;
  std::vector<engine::MeshRenderer*> MeshRenderers;
  engine::Node* DoublePressObject = nullptr;

  bool IsActive() const;
  void Activate();
  // withEffect: the break effect plays when the column was showing.
  void Deactivate(bool withEffect);

  void OnTriggerEnter(engine::Collider& other) override;
};
