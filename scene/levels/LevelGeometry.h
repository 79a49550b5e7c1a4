#pragma once
// The measures a level file is checked against and built with: the track, the
// print grid the machine stamps on, the path laid under a level, and the
// stacking area of a milestone.
#include <cmath>

#include "core/Constants.h"
#include "runner/PathManager.h"

struct LevelGeometry {
  LevelGeometry() = delete;

  static constexpr float TRACK_HALF_WIDTH = 4.6f;  // the track spans x = -4.6 .. 4.6
  static constexpr float TOLERANCE = 0.001f;
  // Slot columns lie at x = ±0.575, ±1.725, ±2.875, ±4.025; rows every 0.5 along z.
  static constexpr float COLUMN_SPACING = Constants::MONEY_HEIGHT;
  static constexpr float ROW_SPACING = Constants::MONEY_WIDTH;
  static constexpr float OUTER_COLUMN = 4.025f;

  // The path as the path manager lays it from the origin.
  static constexpr float STEP_LENGTH = PathManager::DEFAULT_STEP_LENGHT;
  static constexpr float PATH_START_OFFSET = -8.0f;
  static constexpr float TRACK_START_Z = PATH_START_OFFSET - STEP_LENGTH * 0.5f;

  // Stacking area of a milestone: cells of 2 x 2 bundle stacks, starting a
  // little past the stop.
  static constexpr float AREA_CELL = 2.0f * Constants::BANKROLL_WIDTH;
  static constexpr float AREA_START = 2.0f;
  static constexpr int AREA_MAX_COLUMNS = 6;
  static constexpr int AREA_MAX_ROWS = 8;

  // Where the level-end track goes after a path of stepCount steps.
  static constexpr float DefaultLevelEndZ(int stepCount) {
    return PATH_START_OFFSET + 2.0f + STEP_LENGTH * static_cast<float>(stepCount - 1) + STEP_LENGTH * 0.5f + 1.0f;
  }
  // The far end of a milestone's stacking area of the given number of rows.
  static constexpr float AreaEndZ(float milestoneZ, int rows) {
    return milestoneZ + AREA_START + AREA_CELL * static_cast<float>(rows);
  }
  static bool OnColumn(float x) {
    const float k = x / COLUMN_SPACING - 0.5f;
    return std::fabs(k - std::round(k)) * COLUMN_SPACING < TOLERANCE && std::fabs(x) < OUTER_COLUMN + TOLERANCE;
  }
  static bool OnRow(float z) {
    const float k = z / ROW_SPACING;
    return std::fabs(k - std::round(k)) * ROW_SPACING < TOLERANCE;
  }
};
