#pragma once
// The marker beside the level-end track that shows the furthest distance ever
// reached, in metres.
#include <string>

#include "core/CustomBehaviour.h"

namespace engine {
class WorldText;
}

class HighScore : public CustomBehaviour {
 public:
  engine::WorldText* HighScoreText = nullptr;

  // stepNumber steps of the track, shown as metres ("48 m" for 4 steps).
  void UpdateText(int stepNumber);
  static std::string MeterText(int stepNumber);
};
