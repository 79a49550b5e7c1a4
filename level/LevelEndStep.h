#pragma once
// One step of the level-end track: three priced walls side by side, one per
// lane (LevelEndGate), in the step's colour and with the step's multiplier. The
// step prices its gates: all at the step's price, or, on every few steps, one
// gate dearer, cheaper or free, or all but one free.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "level/Interactable.h"

class LevelEnd;
class LevelEndGate;
namespace engine {
class MeshRenderer;
class WorldText;
}  // namespace engine

class LevelEndStep : public Interactable {
 public:
  // The ways a varied step prices its gates; gate g is the one drawn.
  enum class Variant : int {
    OneCheaper = 0,  // gate g costs 3/4 of the price
    OneDearer = 1,   // gate g costs 5/4 of the price
    OneFree = 2,     // gate g costs nothing
    OnlyOne = 3,     // gate g alone costs the price, the others nothing
    COUNT = 4,
  };

  ::LevelEnd* LevelEnd = nullptr;
  bool FinishStep = false;
  engine::MeshRenderer* Sticks = nullptr;
  engine::MeshRenderer* UpBg = nullptr;
  engine::MeshRenderer* Glass = nullptr;
  engine::MeshRenderer* MultiplierMesh = nullptr;
  engine::WorldText* MultiplierText = nullptr;  // the step's side board, "x1.6"
  glm::vec4 Color{1.0f, 1.0f, 1.0f, 0.65f};     // the step colour with the glass's alpha
  LevelEndStep* NextStep = nullptr;
  int Health = 0;  // the price of the step's gates
  int Number = 0;  // 0-based place; the finish step has the step count
  float Multiplier = 1.0f;
  std::vector<LevelEndGate*> LevelEndGates;  // left to right, set in the template

  // The Interactable set-up, the side board's text, then the gates: priced,
  // coloured, told their step, and set up.
  void Initialize(GameManager* gameManager) override;
  // Back to the start of a level end: prices drawn again, then every gate reset.
  virtual void Reset();
  // The step colour c on the step's renderers; Color keeps c with alpha 0.65.
  void SetColor(const glm::vec4& c);
  void SetText(float value);
  static std::string MultiplierLabel(float value);

  // Whether the step numbered number prices its gates at random, with
  // randomizationStartIndex r: every (r + 1)-th step (r = 3: steps 3, 7, 11...).
  static bool IsVaried(int number, int randomizationStartIndex);
  // The price of gate index out of count on a varied step of price health.
  static int VariedPrice(int health, Variant variant, int drawnGate, int index);

 protected:
  // Draws the gates' prices (nothing without a game manager: the finish step).
  virtual void RandomizeGates();
  virtual void InitializeGates();
  virtual void ResetGates();
};
