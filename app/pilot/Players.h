#pragma once
// The two players the autopilot can be. A skilled player reads the track ahead
// and weighs what each line across it is worth to the machine; a casual player
// drifts between lanes on a whim. Both only decide where the finger goes and
// what to press; the autopilot carries it out through the input and the UI.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/pilot/TrackReader.h"

class Door;
class Milestone;
class MoneyGun;
class Player;

enum class PlayerKind { Skilled, Casual };

std::optional<PlayerKind> ParsePlayerKind(std::string_view name);
const char* ToString(PlayerKind kind);

namespace pilot {

// What passing a gate with the given value does to the machine's money per
// second, as a fraction of what it makes now (+0.25: a quarter more).
float GateWorth(const Door& gate, int value, const TrackReader::MachineView& m);

// The money the machine pays into a gate's area before its front reaches the
// gate, driving with its middle at x; frontStamps gets the stamps of the slot
// that stays longest over the area.
float PaymentBeforeGate(const TrackReader::MachineView& m, float x, const TrackReader::GateInfo& gate,
                        float* frontStamps = nullptr);

// The x the skilled player steers the machine to on the level track. lastTarget
// (the previous choice) is kept unless another line is clearly better.
float SkilledLane(const TrackReader& track, const Player& player, float lastTarget);

// SkilledLane with its lists kept from frame to frame. It weighs every line
// across the track: gates it can pay and drive through (side by side in a
// group, the machine touching two is only sure of the worse one), obstacles
// ahead and on the way across, pick-ups, floors and enemy pipes. Whatever does
// not depend on the line (what is in reach, how far ahead, how many stamps each
// slot puts into each gate's area) is worked out once per look, not once per
// line weighed.
class LanePlanner {
 public:
  float Choose(const TrackReader& track, const Player& player, float lastTarget);

 private:
  struct Gate {
    const TrackReader::GateInfo* Info;
    float Ahead, Weight;
    const void* Group;
    std::size_t FirstSlot = 0;  // into mSlotStamps, once worked out
    std::size_t Columns = 0;    // entries there
    bool StampsKnown = false;
  };
  struct Obstacle {
    TrackReader::Box Box;
    float Ahead;
    bool Alongside;
  };
  struct Pickup {
    float X, Half, Weight;
  };
  struct Floor {
    TrackReader::Box Area;
    float Worth, Weight;
  };
  struct Spot {
    TrackReader::Box Area;
    float Worth;
  };
  // The slots of one offset across (a column of the machine) and the stamps they
  // put into a gate's area: every slot's count is a whole number, so their sum
  // and their largest are the same whatever order they are added in.
  struct SlotStamps {
    float Dx;  // the slots' offset across
    float Stamps;
    float Longest;
  };
  void Prepare(const TrackReader& track);
  float Score(const TrackReader& track, float x);
  // PaymentBeforeGate for the line at x.
  float Payment(const TrackReader::MachineView& m, Gate& gate, float x, float& frontStamps);

  std::vector<Gate> mGates;
  std::vector<Obstacle> mObstacles;
  std::vector<Pickup> mPickups;
  std::vector<Floor> mFloors;
  std::vector<Spot> mSpots;
  std::vector<SlotStamps> mSlotStamps;
};

// On the level-end track: the lane (0..2) whose walls the machine breaks the
// most of with the money it can still stamp; reach gets the step it expects to
// run into there.
int SkilledLevelEndLane(const TrackReader& track, int currentLane, int* reach = nullptr);

// The skilled sweep of the money gun: it aims every shot where the most of its
// stacks land on open, empty places of the stacking area.
class GunAim {
 public:
  // The lists get their room here, before the game runs, not at the first milestone.
  GunAim() {
    mPending.reserve(64);
    mOffsets.reserve(16);
  }
  // The x the gun should be at now.
  float Target(const Player& player, const MoneyGun& gun, const Milestone& milestone);
  void Reset() { mMilestone = nullptr; }

 private:
  static constexpr int COLUMNS = 17;  // places across: -8..8 steps of 0.78
  static constexpr int ROWS = 40;     // places along: steps of 0.64 from the area's start
  static constexpr float CELL = 1.28f;         // an area cell, across and along
  static constexpr float CAST_MARGIN = 0.04f;  // the physics' margin around a swept box
  void Prepare(const Milestone& milestone);
  int Row(float z) const;
  static int Column(float x);
  int FreeHits(float gunX, int row, const std::vector<float>& offsets) const;

  const Milestone* mMilestone = nullptr;
  float mStartZ = 0.0f;
  std::array<std::array<bool, COLUMNS>, ROWS> mOpen{};
  std::array<std::array<bool, COLUMNS>, ROWS> mTaken{};
  // The places the last shots were sent to, until they have landed.
  struct Pending {
    int Row, Column;
    int Shot;
  };
  std::vector<Pending> mPending;
  std::vector<float> mOffsets;
  int mLastShot = -1;
  float mLastTarget = 0.0f;
};

}  // namespace pilot
