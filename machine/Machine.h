#pragma once
// The money printer the runner pushes down the track: a grid of stamp slots in
// up to 12 rows (LengthPart), each with two fixed slots and up to six columns
// (WidthPart) carrying more. It holds the stamp value (StartValue), the money of
// the run (TotalMoney, on its display), the machine looks and the double-press
// state. Gates make it longer or wider, obstacles break rows and columns off.
//
// Geometry (set by the template): rows lie 0.5 apart along the track, row 1 in
// front, so a stamp covers a block of print-grid cells and the rows behind print
// onto the banknotes that the rows ahead printed a stamp earlier. Slot columns
// sit at x = +-0.575 (the fixed pair), +-1.725, +-2.875 and +-4.025 (the
// columns, odd orders on the left, even on the right, inner pair first).
#include <glm/glm.hpp>
#include <vector>

#include "core/CustomBehaviour.h"
#include "machine/MachineMesh.h"
#include "platform/tween/Tween.h"

class Level;
class LengthPart;
class SpawnParts;
class Player;
struct PlayerData;
namespace engine {
struct Material;
class ParticleSystem;
class WorldText;
}  // namespace engine

class Machine : public CustomBehaviour {
 public:
  static constexpr int TIER_COUNT = 7;
  // The double-press plates lift the machine this much.
  static constexpr float DOUBLE_PRESS_LIFT = 0.55f;
  // Banknotes are printed only within this band across the track (wider on the level end).
  static constexpr float PRINT_BAND = 4.6f;
  static constexpr float LEVEL_END_PRINT_BAND = 6.9f;
  // The display pops to this scale and back while money comes in.
  static constexpr float DISPLAY_POP_SCALE = 1.4f;
  static constexpr float DISPLAY_POP_UP = 0.25f;
  static constexpr float DISPLAY_POP_DOWN = 0.15f;

  // --- state and scene data, in declared order ---
  int StartValue = 1;
  // The slots that print: those of the active rows and their active columns, in
  // the order they were added.
  std::vector<::SpawnParts*> SpawnParts;
  engine::WorldText* DisplayText = nullptr;
  int Length = 0;
  std::vector<LengthPart*> LengthParts;                  // 12 rows, front first
  std::vector<engine::ParticleSystem*> EvolveParticles;  // glow, coloured by the stamp value's tier
  std::vector<glm::vec4> ParticleColors;                 // per money tier, 7
  std::vector<glm::vec4> MoneyObjectColors;              // banknote label colours per banknote tier, 8
  std::vector<MachineMesh> DefaultMachineMeshes;         // every look, catalogue order
  std::vector<MachineMesh> MachineMeshes;                // looks in offer order; entry 0 is the starting look
  std::vector<const engine::Material*> ColorMaterials;   // slot materials per money tier, 7
  float TotalMoney = 0.0f;
  bool IsDoublePressActive = false;

  // The money tier of a whole amount: 0..6 at the thresholds 5, 10, 20, 50, 100, 200.
  static int GetMoneyTier(int value);
  // The machine's position on the print grid: z to the nearest 0.5, x to the
  // nearest multiple of 1.15 (an odd multiple of 0.575 goes up). y is kept.
  static glm::vec3 SnapToPrintGrid(const glm::vec3& position);

  void Initialize(GameManager* gameManager) override;

  // --- stamping ---
  void StampMoney();

  // --- rows and columns ---
  void EvolveLength();
  // Rows beyond `length` go; withEffect false takes them off without break
  // effects (the machine rebuilt at the start of the track).
  void RemoveLength(int length, bool withEffect = true);
  void EvolveWidth(int change);
  void RemoveWidth(int amount);
  void ResetWidth();

  // --- value, money, display ---
  void SetStartMoney();
  void UpdateTotalMoney(float amount);
  void UpdateDisplay(float totalMoney);
  bool IsDisplayPopping() const { return mDisplayAnim; }

  // --- looks and the new-machine offer ---
  void SetMeshObjects(int order);
  void AcceptNewMachine();
  void RejectNewMachine();
  void MachineUpgradeLevelUp(int meshOrder);
  void SetNextLastShownMachineNumber();

  // --- double press ---
  void ActivateDoublePress();
  void DeactivateDoublePress();

  // Every slot of the whole machine, active or not (rows' fixed pairs and
  // columns), in row order: 12 x 8 for the standard template.
  int SlotCapacity() const;
  Player* GetPlayer() const;

  // --- used by the rows and columns ---
  // A pooled break effect at a world position, in the colour of the first glow.
  void PlayBreakEffect(const glm::vec3& position);
  // Appends slots to SpawnParts, or takes them out of it.
  void TakeSlots(const std::vector<::SpawnParts*>& slots);
  void DropSlots(const std::vector<::SpawnParts*>& slots);
  void DropSlot(::SpawnParts* slot);

 private:
  void CheckLastShownMachineNumber();
  void ReorderMeshes();
  PlayerData* Data() const;
  void Save();
  int PressCountLevel() const;
  // Entry of NewMachineNewPartListV23 for an upgrade level; 0 past its end.
  int NewPartEntry(int upgradeLevel) const;
  void ShowDoublePressObjects(bool show);
  Level* ActiveLevel() const;

  engine::Tween mTween;
  bool mDisplayAnim = false;
  // The level that was active when the double press started: its end lowers
  // that level's prices again, even when the next level is active by then.
  Level* mDoublePressLevel = nullptr;
};
