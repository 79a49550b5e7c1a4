#pragma once
// One step of the level-end track: a glass wall across the track with the
// step's multiplier on its sign. Driving through the step's multiplier volume
// hands the multiplier to the level end; on the finish step it ends the run.
// The step's three priced gates hang on the hooks below (InitializeGates,
// RandomizeGates, ResetGates), which do nothing until the gates exist.
#include <glm/glm.hpp>
#include <string>

#include "level/Interactable.h"
#include "machine/ILevelEndStampGate.h"

class LevelEnd;
namespace engine {
class Collider;
class MeshRenderer;
class WorldText;
}  // namespace engine

class LevelEndStep : public Interactable, public ILevelEndStampGate {
 public:
  ::LevelEnd* LevelEnd = nullptr;
  bool FinishStep = false;
  engine::MeshRenderer* Sticks = nullptr;
  engine::MeshRenderer* UpBg = nullptr;
  engine::MeshRenderer* Glass = nullptr;
  engine::MeshRenderer* MultiplierMesh = nullptr;
  engine::WorldText* MultiplierText = nullptr;     // the sign's text, "x1.6"
  engine::Collider* MultiplierCollider = nullptr;  // the step's multiplier volume (layer LEVEL_END)
  glm::vec4 Color{1.0f, 1.0f, 1.0f, 0.65f};        // the step colour with the glass's alpha
  LevelEndStep* NextStep = nullptr;
  int Health = 0;  // the price of the step's gates
  int Number = 0;  // 0-based place; the finish step has the step count
  float Multiplier = 1.0f;

  // The Interactable set-up, the sign's text, then the gates' set-up.
  void Initialize(GameManager* gameManager) override;
  // Back to the start of a level end: prices drawn again, gates reset, the sign
  // and the multiplier volume back.
  virtual void Reset();
  // The step colour c on the step's renderers; Color keeps c with alpha 0.65.
  void SetColor(const glm::vec4& c);
  void SetText(float value);
  static std::string MultiplierLabel(float value);

  // --- ILevelEndStampGate ---
  // Walls are paid through the step's gates, not the step itself.
  void UpdateHealth(int /*amount*/) override {}
  void PunchAnim(int /*lineIndex*/) override {}
  void OnPassed() override;
  void OnInteract() override;

 protected:
  // Hooks for the step's level-end gates.
  virtual void InitializeGates() {}
  virtual void RandomizeGates() {}
  virtual void ResetGates() {}

 private:
  void GiveMultiplier();
};
