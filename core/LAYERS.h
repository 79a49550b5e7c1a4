#pragma once
// Physics layer numbers. Trigger handlers test the layer of the entering node against
// these, and casts take a mask built with LayerMask. Layer 8 and layers 0-6 are unused.
#include <concepts>
#include <cstdint>

struct LAYERS {
  LAYERS() = delete;

  static constexpr int MONEY = 31;
  static constexpr int SPAWN_PART = 30;
  static constexpr int COLLECTOR = 29;
  static constexpr int SLOT = 28;
  static constexpr int MACHINE = 27;
  static constexpr int GATE = 26;
  static constexpr int OBSTACLE = 25;
  static constexpr int LEVEL_END = 24;
  static constexpr int LEVEL_END_OBSTACLE = 23;
  static constexpr int LEVEL_END_START = 22;
  static constexpr int GATE_COLLIDER = 21;
  static constexpr int PLATFORM = 20;
  static constexpr int MILESTONE = 19;
  static constexpr int STACK_AREA = 18;
  static constexpr int GUN_TARGET = 17;
  static constexpr int STACK_OBSTACLE = 16;
  static constexpr int BANKROLL = 15;
  static constexpr int MILESTONE_FINISH = 14;
  static constexpr int COLLECTABLE_PIPE = 13;
  static constexpr int COLLECTABLE_KEY = 12;
  static constexpr int LEVEL_END_LINE = 11;
  static constexpr int GATE_LINE = 10;
  static constexpr int LEVEL_END_GATE_COLLIDER = 9;
  static constexpr int COLLECTABLE_MONEY = 7;

  // Name of a layer for logs and the debug view; nullptr for an unnamed layer.
  // A switch also makes two constants with the same number a compile error.
  static constexpr const char* Name(int layer) {
    switch (layer) {
      case MONEY:
        return "MONEY";
      case SPAWN_PART:
        return "SPAWN_PART";
      case COLLECTOR:
        return "COLLECTOR";
      case SLOT:
        return "SLOT";
      case MACHINE:
        return "MACHINE";
      case GATE:
        return "GATE";
      case OBSTACLE:
        return "OBSTACLE";
      case LEVEL_END:
        return "LEVEL_END";
      case LEVEL_END_OBSTACLE:
        return "LEVEL_END_OBSTACLE";
      case LEVEL_END_START:
        return "LEVEL_END_START";
      case GATE_COLLIDER:
        return "GATE_COLLIDER";
      case PLATFORM:
        return "PLATFORM";
      case MILESTONE:
        return "MILESTONE";
      case STACK_AREA:
        return "STACK_AREA";
      case GUN_TARGET:
        return "GUN_TARGET";
      case STACK_OBSTACLE:
        return "STACK_OBSTACLE";
      case BANKROLL:
        return "BANKROLL";
      case MILESTONE_FINISH:
        return "MILESTONE_FINISH";
      case COLLECTABLE_PIPE:
        return "COLLECTABLE_PIPE";
      case COLLECTABLE_KEY:
        return "COLLECTABLE_KEY";
      case LEVEL_END_LINE:
        return "LEVEL_END_LINE";
      case GATE_LINE:
        return "GATE_LINE";
      case LEVEL_END_GATE_COLLIDER:
        return "LEVEL_END_GATE_COLLIDER";
      case COLLECTABLE_MONEY:
        return "COLLECTABLE_MONEY";
      default:
        return nullptr;
    }
  }
};

// Bit mask of one layer for ray and box casts; a number outside 0-31 selects nothing.
constexpr std::uint32_t LayerMask(int layer) {
  return (layer >= 0 && layer < 32) ? (std::uint32_t{1} << layer) : std::uint32_t{0};
}

// Mask of several layers: LayerMask(LAYERS::GATE, LAYERS::OBSTACLE).
template <std::convertible_to<int>... More>
constexpr std::uint32_t LayerMask(int first, int second, More... more) {
  return LayerMask(first) | LayerMask(second, static_cast<int>(more)...);
}
