#pragma once
// One row of the machine: two fixed slots, up to six columns, the row's share
// of the machine look, its value labels and its double-press plate. Its own
// volume breaks the row (and every row behind it) off when an obstacle hits it;
// rows 1 and 2 never break.
#include <glm/glm.hpp>
#include <vector>

#include "core/CustomBehaviour.h"

class Machine;
class MachineMeshHolder;
class SpawnParts;
class WidthPart;
namespace engine {
class MeshRenderer;
class WorldText;
}  // namespace engine

class LengthPart : public CustomBehaviour {
 public:
  // The first row that an obstacle can break off.
  static constexpr int FIRST_BREAKABLE_ORDER = 3;
  // Break effects appear this far above the row, this far to either side.
  static constexpr float BREAK_EFFECT_HEIGHT = 0.7f;
  static constexpr float BREAK_EFFECT_SIDE = 0.5f;

  std::vector<::SpawnParts*> DefaultSpawnParts;  // the two fixed slots (set in the scene)
  std::vector<::SpawnParts*> SpawnParts;         // the row's own list: a copy of the defaults
  int Width = 0;
  std::vector<WidthPart*> WidthParts;  // 6 columns (set in the scene)
  int Order = 0;                       // 1-based place in the machine
  std::vector<engine::WorldText*> MoneyTexts;
  std::vector<glm::vec4> MoneyTextColors;  // per money tier, 7
  ::Machine* Machine = nullptr;
  std::vector<MachineMeshHolder*> MeshFilters;
  std::vector<engine::MeshRenderer*> MeshRenderers;
  engine::Node* DoublePressObject = nullptr;

  // Copies the fixed slots and sets up the columns in array order.
  void Initialize(GameManager* gameManager) override;

  bool IsActive() const;
  // Shows the row and hands its own slots to the machine.
  void Activate();
  // Takes the row off the machine: break effects when it was showing, every
  // slot of it and of its columns out of the machine, the columns hidden.
  // withEffect false: no break effects (a rebuild, not a break).
  void Deactivate(bool withEffect = true);
  // Adds the first inactive column, while fewer than six are active.
  void WidthChange();
  // Removes the column of that order and the ones two and four places further out.
  void RemoveWidth(int order);

  void OnTriggerEnter(engine::Collider& other) override;
};
