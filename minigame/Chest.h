#pragma once
// The chest beside a milestone: it grows richer with the silo level and opens
// while the money gun plays.
#include <vector>

#include "core/CustomBehaviour.h"
#include "minigame/ChestLevel.h"

class Chest : public CustomBehaviour {
 public:
  static constexpr float OPEN_ANGLE = 135.0f;  // degrees about X
  static constexpr float OPEN_TIME = 0.3f;

  std::vector<ChestLevel> ChestLevels;  // set in the scene
  engine::Node* Up = nullptr;           // the lid
  engine::Node* Particle = nullptr;     // shown on each level change

  // Shows the parts of entries 0..level-1 with the material of entry level-1 (the
  // first entry's past the end). Ignored for level <= 0 or the level already shown.
  void SetLevel(int level);
  void OpenChest();
  void CloseChest();

  int GetLevel() const { return mLevel; }

 private:
  int mLevel = 0;
};
