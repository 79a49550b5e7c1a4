#pragma once
// What the autopilot sees of the track, read once per frame at most. The
// level's furniture (gates, obstacles, floors, pipes, trampolines, the
// level-end walls) is found once when a run starts and kept as plain lists;
// each frame only the positions and the states of what is kept are read, so
// looking costs neither a walk of the level tree nor a heap allocation.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

class Door;
class Floor;
class GameManager;
class Level;
class LevelEndGate;
class Milestone;
class MoneyGun;
class MovingPlatform;
class Player;
namespace engine {
class BoxCollider;
class Node;
}  // namespace engine

class TrackReader {
 public:
  // The machine seen from above at this frame, relative to the player's x and
  // to the front of the machine along z.
  struct MachineView {
    float X = 0.0f;       // the player's x
    float FrontZ = 0.0f;  // z of the machine's front row
    float MinDx = -0.6f, MaxDx = 0.6f;  // the footprint across, from the player's x
    float Length = 1.0f;                // front row to back row
    int Slots = 0;
    int StampValue = 1;
    float Speed = 4.5f;        // forward, units per second
    float StampPeriod = 1.0f;  // seconds between stamps
    float Interval = 0.9f;     // the runner's stamp interval (what rate gates change)
    float NextStampIn = 0.5f;  // seconds until the next stamp, from the press last seen
    int Rows = 0;
    int FreeColumns = 0;  // columns the width gates could still add
    // Every printing slot: its offset across (from X) and behind the front (<= 0).
    std::vector<glm::vec2> SlotOffsets;
  };

  struct GateInfo {
    Door* Gate = nullptr;
    float X = 0.0f, Z = 0.0f, HalfWidth = 2.3f;
  };
  struct ObstacleInfo {
    const engine::Node* Node = nullptr;
    const engine::BoxCollider* Box = nullptr;
    const MovingPlatform* Platform = nullptr;  // a shuttling block: its whole sweep counts
  };
  struct Box {
    float MinX, MaxX, MinZ, MaxZ;
  };
  struct FloorInfo {
    const ::Floor* Floor = nullptr;
    Box Area{};
    bool Passive = false;
  };
  struct SpotInfo {  // enemy pipes and trampolines: a box and what driving over it is worth
    const engine::Node* Node = nullptr;
    Box Area{};
    float Worth = 0.0f;
  };
  struct WallInfo {
    const LevelEndGate* Gate = nullptr;
    int Lane = 0;
    int Step = 0;
    float X = 0.0f, Z = 0.0f;
  };

  // Reads the frame: finds the furniture again when another level (or another
  // run of it) started, then the machine. False when there is nothing to read.
  bool Refresh(GameManager& gm, const Player& player, std::uint64_t frame);

  Level* ActiveLevel() const { return mLevel; }
  const MachineView& Machine() const { return mMachine; }
  const std::vector<GateInfo>& Gates() const { return mGates; }
  const std::vector<FloorInfo>& Floors() const { return mFloors; }
  const std::vector<SpotInfo>& Spots() const { return mSpots; }
  const std::vector<WallInfo>& Walls() const { return mWalls; }
  // The obstacle boxes (world x and z extents) of this frame.
  const std::vector<Box>& ObstacleBoxes() const { return mObstacleBoxes; }

  // Lanes of the level-end track: centre x of lane k, and the lane half width.
  static constexpr int LEVEL_END_LANES = 3;
  static constexpr float LEVEL_END_LANE_WIDTH = 4.6f;
  static float LaneX(int lane) { return (static_cast<float>(lane) - 1.0f) * LEVEL_END_LANE_WIDTH; }

  // Forget everything (a new game scene).
  void Clear();

 private:
  void Collect(Level& level);
  void CollectNode(const engine::Node* node);
  void ReadMachine(GameManager& gm, const Player& player);
  void ReadObstacles();

  Level* mLevel = nullptr;
  bool mWasRunning = false;
  // The press of the machine, watched to know when the next stamp comes.
  float mLastHeight = 1.0f;
  bool mDescending = false;
  std::uint64_t mLastStampFrame = 0;
  std::uint64_t mFrame = ~std::uint64_t{0};
  MachineView mMachine;
  std::vector<GateInfo> mGates;
  std::vector<ObstacleInfo> mObstacles;
  std::vector<Box> mObstacleBoxes;
  std::vector<FloorInfo> mFloors;
  std::vector<SpotInfo> mSpots;
  std::vector<WallInfo> mWalls;
};
