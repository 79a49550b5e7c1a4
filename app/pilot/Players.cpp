/*
 * Picks where the autopilot steers: a sideways position on the track, a lane among the walls at
 * the level's end, and a gun position in the money minigame. The track choice lists what lies near
 * the machine once per look, scores a row of candidate positions against that list and returns the
 * best. Stamp counts per gate are filled in during scoring and hold only until the next look. The
 * minigame aim keeps a grid of open and taken cells for one milestone, adds shots still on their
 * way, and tries each gun column for the shot that will leave next. Both choices remember or are
 * given their last target, so an object kept between calls matters for the gun.
 */
#include "app/pilot/Players.h"

#include <algorithm>
#include <cmath>

#include "level/Door.h"
#include "level/Level.h"
#include "level/LevelEndGate.h"
#include "level/CollectableKey.h"
#include "level/CollectablePipe.h"
#include "level/DoublePressGate.h"
#include "level/Floor.h"
#include "machine/BankrollObject.h"
#include "minigame/Milestone.h"
#include "minigame/MoneyGun.h"
#include "minigame/TargetPlaceObject.h"
#include "platform/core/Node.h"
#include "runner/Player.h"

// Matching is exact and case-sensitive. An unknown name gives nullopt and leaves the fallback to
// the caller; the headless run takes Skilled.
std::optional<PlayerKind> ParsePlayerKind(std::string_view name) {
  if (name == "skilled") return PlayerKind::Skilled;
  if (name == "casual") return PlayerKind::Casual;
  return std::nullopt;
}

const char* ToString(PlayerKind kind) { return kind == PlayerKind::Casual ? "casual" : "skilled"; }

namespace pilot {

namespace {

using MachineView = TrackReader::MachineView;

constexpr float GATE_AREA_DEPTH = 10.0f;  // the 20 stripes in front of a gate
constexpr float LOOK_AHEAD = 30.0f;
constexpr float CANDIDATE_STEP = 0.2875f;  // a quarter of a slot column
// With the step above, 64 candidates span 63 * 0.2875, about 18.1 units, so a boundary beyond
// about 9.05 would leave the right edge untried.
constexpr int MAX_CANDIDATES = 64;
// What things are worth against a gate that makes the machine earn twice as much (10).
constexpr float GATE_WEIGHT = 10.0f;
constexpr float PICKUP_WORTH = 6.0f;          // a key, a pipe, the double press
constexpr float PASSIVE_FLOOR_WORTH = 2.5f;   // grey notes only count once stamped
constexpr float FLOOR_WORTH = 0.8f;
constexpr float OBSTACLE_COST = 40.0f;
constexpr float MOVE_COST = 0.04f;  // per unit of sideways travel
constexpr float KEEP_BONUS = 0.3f;  // no dithering between near-equal lines
// A price is only trusted to be paid with some money to spare.
constexpr float PAY_MARGIN = 1.0f;

// The comparison is strict, so two ranges that only touch do not overlap.
bool Overlaps(float aMin, float aMax, float bMin, float bMax) { return aMin < bMax && bMin < aMax; }

// Discounts what is further off: 1 at the front or behind it, 0.5 at 20 units ahead, 0.4 at 30.
float Weight(float ahead) { return 1.0f / (1.0f + std::max(0.0f, ahead) / 20.0f); }

// The pickup at node, if it lies ahead: its x half-width across.
bool PickupAhead(const engine::Node* node, const MachineView& m, float& x, float& ahead) {
  if (!node || !node->ActiveInHierarchy()) return false;
  const glm::vec3 p = node->Position();
  // Both outputs are written before the range test, so they mean something only when the result is
  // true.
  ahead = p.z - m.FrontZ;
  x = p.x;
  return ahead > -0.3f && ahead < LOOK_AHEAD;
}

}  // namespace

// The worth is the relative change in earnings: 1.0 stands for a machine that earns twice as much,
// and a loss is negative. Score multiplies it by GATE_WEIGHT to set it against pickups and
// obstacles.
float GateWorth(const Door& gate, int value, const MachineView& m) {
  const float slots = static_cast<float>(std::max(1, m.Slots));
  switch (gate.Type) {
    case GateType::Length: {
      // Each added row is credited with two slots, and rows beyond 12 add nothing. With 4 rows, 10
      // slots and value 3 this gives 2 * 3 / 10 = 0.6.
      if (value > 0) return 2.0f * static_cast<float>(std::min(value, 12 - m.Rows)) / slots;
      // The last two rows are not counted as losable: 5 rows and value -4 lose 3 rows, which gives
      // -3/5 = -0.6.
      const int removed = std::min(-value, std::max(0, m.Rows - 2));
      const float perRow = slots / static_cast<float>(std::max(1, m.Rows));
      return -perRow * static_cast<float>(removed) / slots;
    }
    case GateType::Width: {
      // A gain is limited by the columns still free; with none left the gate is worth 0.
      if (value > 0) return static_cast<float>(std::min(value, m.FreeColumns)) / slots;
      // A column takes the ones further out with it.
      return -std::min(slots - 2.0f, 1.5f * static_cast<float>(-value)) / slots;
    }
    case GateType::Rate: {
      // The wait is the interval scaled by the machine upgrades, plus the press.
      const float press = 0.0f;
      // The ratio carries the machine's upgrades over to the new interval. An interval of 0 would
      // divide by zero, so it takes a scale of 1.
      const float scale = m.Interval > 0.0f ? std::max(0.05f, (m.StampPeriod - press) / m.Interval) : 1.0f;
      // Each point of value takes 0.02 off the interval, within 0.2 to 0.9. With interval and
      // period both 0.6, value 5 gives 0.5 and a worth of 0.6 / 0.5 - 1 = 0.2.
      const float next = std::clamp(m.Interval - 0.02f * static_cast<float>(value), 0.2f, 0.9f);
      const float before = m.StampPeriod;
      const float after = std::max(0.2f, next * scale) + press;
      return before / after - 1.0f;
    }
    case GateType::Range: return 0.0f;
  }
  return 0.0f;
}

// Money the machine would stamp onto the area before the gate if its middle stayed at x. It makes
// the same count as LanePlanner::Payment, but for a single line and without stored counts.
// frontStamps may be null; otherwise it receives the largest number of stamps from one slot.
float PaymentBeforeGate(const MachineView& m, float x, const TrackReader::GateInfo& gate, float* frontStamps) {
  const float travel = gate.Z - m.FrontZ;
  // The floor keeps the divisions below finite when the speed or the stamp period is 0.
  const float step = std::max(0.05f, m.Speed * m.StampPeriod);
  // The machine is this far on at the next stamp, then one step further each.
  const float first = m.Speed * m.NextStampIn;
  float stamps = 0.0f, longest = 0.0f;
  if (travel > first) {
    // With 10 units to travel, the first stamp after 1 and a step of 2, stamps fall at 1, 3, 5, 7
    // and 9: floor(9 / 2) + 1 = 5.
    const float count = std::floor((travel - first) / step) + 1.0f;  // stamps before the front reaches the gate
    for (const glm::vec2& s : m.SlotOffsets) {
      if (std::abs(x + s.x - gate.X) > gate.HalfWidth) continue;
      const float z = m.FrontZ + s.y;
      // Stamp k lands the slot at z + first + k step; count those over the area.
      const float lo = (gate.Z - GATE_AREA_DEPTH) - (z + first), hi = gate.Z - (z + first);
      // In the same example a slot 3 units behind the front has lo = 2 and hi = 12, so it misses
      // stamp 0 and starts at kMin = 1.
      const float kMin = std::max(0.0f, std::ceil(lo / step));
      // A slot behind the front could still reach the area after the front is at the gate, but
      // those stamps come too late, hence the cap at count - 1. The slot above gets min(4, 6) = 4,
      // so it lands 4 stamps.
      const float kMax = std::min(count - 1.0f, std::floor(hi / step));
      const float n = std::max(0.0f, kMax - kMin + 1.0f);
      stamps += n;
      longest = std::max(longest, n);
    }
  }
  if (frontStamps) *frontStamps = longest;
  return stamps * static_cast<float>(m.StampValue);
}

// Uses a new planner for one look; nothing is carried over except lastTarget, which the caller
// keeps.
float SkilledLane(const TrackReader& track, const Player& player, float lastTarget) {
  LanePlanner planner;
  return planner.Choose(track, player, lastTarget);
}

// --- the skilled look, worked out once per frame ----------------------------------

void LanePlanner::Prepare(const TrackReader& track) {
  const MachineView& m = track.Machine();
  const float backZ = m.FrontZ - m.Length;
  mGates.clear();
  mObstacles.clear();
  mPickups.clear();
  mFloors.clear();
  mSpots.clear();
  // Gates refer to this list by index, so it has to be emptied together with mGates.
  mSlotStamps.clear();
  for (const TrackReader::GateInfo& g : track.Gates()) {
    const Door& door = *g.Gate;
    if (door.IsInteracted() || !door.GetNode()->ActiveInHierarchy()) continue;
    const float ahead = g.Z - m.FrontZ;
    if (ahead < -0.2f || ahead > LOOK_AHEAD) continue;
    // A gate without a parent group uses its own address as the key and so forms a group of one.
    const void* group = door.ParentGroup ? static_cast<const void*>(door.ParentGroup) : static_cast<const void*>(&door);
    mGates.push_back({&g, ahead, Weight(ahead), group});
  }
  for (const TrackReader::Box& b : track.ObstacleBoxes()) {
    // Obstacles beside the machine are kept until they are 0.3 behind its back, because moving
    // sideways can still run into them.
    if (b.MaxZ < backZ - 0.3f || b.MinZ > m.FrontZ + 14.0f) continue;
    // The last field marks a box that starts less than 1.5 units ahead of the front; for these
    // Score also checks the way to the new position.
    mObstacles.push_back({b, b.MinZ - m.FrontZ, b.MinZ < m.FrontZ + 1.5f});
  }
  if (const Level* level = track.ActiveLevel()) {
    const engine::Node* pickups[3] = {level->CollectableKey ? level->CollectableKey->GetNode() : nullptr,
                                      level->CollectablePipe ? level->CollectablePipe->GetNode() : nullptr,
                                      level->DoublePressGate ? level->DoublePressGate->GetNode() : nullptr};
    // Half-widths by index, in the same order as the pickups above.
    const float halves[3] = {0.6f, 0.6f, 2.2f};
    for (int i = 0; i < 3; ++i) {
      float px = 0.0f, ahead = 0.0f;
      if (!PickupAhead(pickups[i], m, px, ahead)) continue;
      mPickups.push_back({px, halves[i], Weight(ahead)});
    }
  }
  for (const TrackReader::FloorInfo& f : track.Floors()) {
    if (f.Floor->Type == SlotType::Multiplier) continue;
    if (f.Area.MaxZ < backZ || f.Area.MinZ > m.FrontZ + LOOK_AHEAD) continue;
    // A floor the machine is already over has a negative distance, which Weight turns into the
    // full 1.
    mFloors.push_back({f.Area, f.Passive ? PASSIVE_FLOOR_WORTH : FLOOR_WORTH, Weight(f.Area.MinZ - m.FrontZ)});
  }
  for (const TrackReader::SpotInfo& sp : track.Spots()) {
    if (!sp.Node->ActiveInHierarchy()) continue;
    if (sp.Area.MaxZ < backZ || sp.Area.MinZ > m.FrontZ + 20.0f) continue;
    mSpots.push_back({sp.Area, sp.Worth});
  }
}

// Splits the count in two: how often each slot hits the area is worked out at the first request
// and stored, and only the test for which slots lie within the gate's width depends on x. The
// stored part holds while the machine state is the one Prepare saw.
float LanePlanner::Payment(const MachineView& m, Gate& gate, float x, float& frontStamps) {
  const TrackReader::GateInfo& g = *gate.Info;
  const float travel = g.Z - m.FrontZ;
  const float step = std::max(0.05f, m.Speed * m.StampPeriod);
  const float first = m.Speed * m.NextStampIn;
  float stamps = 0.0f, longest = 0.0f;
  if (travel > first) {
    if (!gate.StampsKnown) {
      // What each slot puts into the area does not depend on the line: once per look.
      gate.StampsKnown = true;
      // Gates fill the shared list in the order they are first asked for. Each is filled in one
      // go, so its entries stay next to each other and a start and a length are enough to find
      // them.
      gate.FirstSlot = mSlotStamps.size();
      const float count = std::floor((travel - first) / step) + 1.0f;
      for (const glm::vec2& s : m.SlotOffsets) {
        const float z = m.FrontZ + s.y;
        const float lo = (g.Z - GATE_AREA_DEPTH) - (z + first), hi = g.Z - (z + first);
        const float kMin = std::max(0.0f, std::ceil(lo / step));
        const float kMax = std::min(count - 1.0f, std::floor(hi / step));
        const float n = std::max(0.0f, kMax - kMin + 1.0f);
        // Slots of one offset across are in or out of a line together.
        std::size_t c = gate.FirstSlot;
        while (c < mSlotStamps.size() && !(mSlotStamps[c].Dx == s.x)) ++c;
        if (c == mSlotStamps.size()) {
          mSlotStamps.push_back({s.x, n, n});
        } else {
          // Stamps adds up over the slots in one column, while Longest keeps the best single slot,
          // as the uncached count does.
          mSlotStamps[c].Stamps += n;
          mSlotStamps[c].Longest = std::max(mSlotStamps[c].Longest, n);
        }
      }
      gate.Columns = mSlotStamps.size() - gate.FirstSlot;
    }
    for (std::size_t i = gate.FirstSlot, end = gate.FirstSlot + gate.Columns; i < end; ++i) {
      const SlotStamps& s = mSlotStamps[i];
      if (std::abs(x + s.Dx - g.X) > g.HalfWidth) continue;
      stamps += s.Stamps;
      longest = std::max(longest, s.Longest);
    }
  }
  frontStamps = longest;
  return stamps * static_cast<float>(m.StampValue);
}

// Adds up gains and costs of steering to x. The gates' stored stamp counts may be filled in on the
// way, so it changes the planner even though the score depends only on the look and x.
float LanePlanner::Score(const TrackReader& track, float x) {
  const MachineView& m = track.Machine();
  const float left = x + m.MinDx, right = x + m.MaxDx;
  float score = -MOVE_COST * std::abs(x - m.X);

  struct GroupPick {
    const void* Group;
    float Z, Best, Worst;
    bool Any;
  };
  // Holds up to 16 groups; gates of a further group are left out of the score.
  std::array<GroupPick, 16> picks{};
  std::size_t pickCount = 0;
  for (Gate& gate : mGates) {
    const TrackReader::GateInfo& g = *gate.Info;
    const Door& door = *g.Gate;
    if (!Overlaps(left, right, g.X - g.HalfWidth, g.X + g.HalfWidth)) continue;
    float frontStamps = 0.0f;
    const float pay = Payment(m, gate, x, frontStamps);
    float worth = 0.0f;
    bool passable = false;
    if (door.Type != GateType::Range) {
      if (door.GetCanInteract()) {
        passable = true;
        // Each stamp of the busiest slot is counted as raising the gate's value by one, so a gate
        // at -3 that takes 5 stamps is judged as +2.
        worth = GateWorth(door, door.Value + static_cast<int>(frontStamps), m);
      } else if (door.Health >= 0 && pay >= static_cast<float>(door.Health) * PAY_MARGIN) {
        passable = true;
        // Only the share of stamps left after the price is paid raises the value: Health 40, 100
        // paid and 5 stamps leave 5 * (1 - 0.4) = 3.
        const float after = frontStamps * (1.0f - static_cast<float>(door.Health) / std::max(1.0f, pay));
        worth = GateWorth(door, door.Value + static_cast<int>(after), m);
      }
    }
    // A gate that cannot be opened in time counts as 0, neither a gain nor a loss.
    const float w = passable ? worth * GATE_WEIGHT * gate.Weight : 0.0f;
    std::size_t k = 0;
    while (k < pickCount && picks[k].Group != gate.Group) ++k;
    if (k == pickCount) {
      if (pickCount == picks.size()) continue;
      picks[pickCount++] = {gate.Group, g.Z, w, w, true};
    } else {
      picks[k].Best = std::max(picks[k].Best, w);
      picks[k].Worst = std::min(picks[k].Worst, w);
    }
  }
  // Gates of one group are not added up. A machine that touches +4 and -3 is scored -3, so
  // straddling a bad gate does not pay; without a negative one the best counts.
  for (std::size_t k = 0; k < pickCount; ++k) score += picks[k].Worst < 0.0f ? picks[k].Worst : picks[k].Best;

  const float lo = std::min(x, m.X), hi = std::max(x, m.X);
  for (const Obstacle& o : mObstacles) {
    const TrackReader::Box& b = o.Box;
    const float margin = 0.3f;
    if (Overlaps(left - margin, right + margin, b.MinX, b.MaxX)) {
      // Full cost up to 3 units ahead, then fading: 20 at 6 units, about 8.6 at 14.
      score -= OBSTACLE_COST / (1.0f + std::max(0.0f, o.Ahead - 3.0f) / 3.0f);
    } else if (o.Alongside && Overlaps(lo + m.MinDx - margin, hi + m.MaxDx + margin, b.MinX, b.MaxX)) {
      score -= OBSTACLE_COST;
    }
  }
  for (const Pickup& p : mPickups)
    if (Overlaps(left, right, p.X - p.Half, p.X + p.Half)) score += PICKUP_WORTH * p.Weight;
  for (const Floor& f : mFloors) {
    const float covered = std::max(0.0f, std::min(right, f.Area.MaxX) - std::max(left, f.Area.MinX));
    // Floors pay by the share of their width covered; the lower bound avoids dividing by a width
    // of 0.
    const float fraction = covered / std::max(0.1f, f.Area.MaxX - f.Area.MinX);
    score += f.Worth * fraction * f.Weight;
  }
  for (const Spot& sp : mSpots)
    if (Overlaps(left, right, sp.Area.MinX, sp.Area.MaxX)) score += sp.Worth;
  return score;
}

float LanePlanner::Choose(const TrackReader& track, const Player& player, float lastTarget) {
  Prepare(track);
  const float bound = player.Boundary;
  float best = lastTarget, bestScore = -1e9f;
  int n = 0;
  // The small tolerance keeps the right edge as a candidate when repeated adding has rounded x
  // slightly past it.
  for (float x = -bound; x <= bound + 1e-3f && n < MAX_CANDIDATES; x += CANDIDATE_STEP, ++n) {
    float s = Score(track, x);
    // Goes to the candidate nearest the last target, so another line must be better by more than
    // 0.3 to draw the machine away.
    if (std::abs(x - lastTarget) < CANDIDATE_STEP * 0.5f) s += KEEP_BONUS;
    // On equal scores the first, leftmost candidate stays. If the loop finds no candidate,
    // lastTarget is returned.
    if (s > bestScore) {
      bestScore = s;
      best = x;
    }
  }
  return best;
}

// Estimates for each lane which wall the money runs out at and takes the lane that gets furthest.
// reach may be null; otherwise it receives that wall's step, or 1 << 20 if no wall stops the
// machine.
int SkilledLevelEndLane(const TrackReader& track, int currentLane, int* reach) {
  const MachineView& m = track.Machine();
  // Slots over the lane the machine's middle is in pay that lane's walls.
  int inLane = 0;
  for (const glm::vec2& s : m.SlotOffsets)
    if (std::abs(s.x) < TrackReader::LEVEL_END_LANE_WIDTH * 0.5f) ++inLane;
  // Money per unit travelled; a sixth of each step has no stripes.
  const float perUnit = static_cast<float>(inLane * m.StampValue) / std::max(0.05f, m.Speed * m.StampPeriod) * 0.83f;
  std::array<int, TrackReader::LEVEL_END_LANES> reached{};
  std::array<float, TrackReader::LEVEL_END_LANES> slack{};
  for (int lane = 0; lane < TrackReader::LEVEL_END_LANES; ++lane) {
    float need = 0.0f;
    int stop = 1 << 20;
    for (const TrackReader::WallInfo& w : track.Walls()) {
      if (w.Lane != lane || w.Z < m.FrontZ - 0.3f) continue;
      // need is a running total over the lane, so its walls have to come nearest first. Broken
      // walls add nothing.
      if (!w.Gate->IsBroken() && w.Gate->Health > 0) need += static_cast<float>(w.Gate->Health);
      const float paid = perUnit * std::max(0.0f, w.Z - m.FrontZ);
      // At 10 per unit, walls of 80 and 150 at 10 and 20 units: 100 covers 80, but 200 falls short
      // of 230, so the second stops the machine with a slack of -30.
      if (paid < need) {
        stop = w.Step;
        slack[static_cast<std::size_t>(lane)] = paid - need;
        break;
      }
    }
    reached[static_cast<std::size_t>(lane)] = stop;
  }
  // Starting from the current lane makes it the one to beat, and the clamp keeps it a valid index.
  int best = std::clamp(currentLane, 0, TrackReader::LEVEL_END_LANES - 1);
  for (int lane = 0; lane < TrackReader::LEVEL_END_LANES; ++lane) {
    const auto l = static_cast<std::size_t>(lane);
    const auto b = static_cast<std::size_t>(best);
    // Between lanes that stop at the same step, the shortfall must be smaller by more than 20 to
    // cause a change, which prevents swinging between near-equal lanes.
    if (reached[l] > reached[b] || (reached[l] == reached[b] && slack[l] > slack[b] + 20.0f)) best = lane;
  }
  if (reach) *reach = reached[static_cast<std::size_t>(best)];
  return best;
}

// --- the money gun ---------------------------------------------------------

int GunAim::Column(float x) { return static_cast<int>(std::lround(x / TargetPlaceObject::GRID_X)) + COLUMNS / 2; }

// Rows count from mStartZ, so the result is meaningful only after Prepare. Both positions are
// rounded to the grid before subtracting; cells before the start give negative rows, which callers
// must check.
int GunAim::Row(float z) const {
  return static_cast<int>(std::lround(z / TargetPlaceObject::GRID_Z)) -
         static_cast<int>(std::lround(mStartZ / TargetPlaceObject::GRID_Z));
}

// Works out the open cells once per milestone. Cells switched on or off later are not noticed
// until another milestone is prepared.
void GunAim::Prepare(const Milestone& milestone) {
  mMilestone = &milestone;
  mPending.clear();
  // No shot seen yet: the next Target call only takes over the gun's count and does not log a
  // shot.
  mLastShot = -1;
  for (auto& row : mOpen) row.fill(false);
  // A bundle looks straight down with a box of its own: it stacks when that box
  // comes down on the area's floor (the cells' outline) and on no blocked cell;
  // beside the area it is a miss.
  const float half = 0.5f * CELL;
  // The physics sweeps the box with its collision margin around it.
  const float box = BankrollObject::LANDING_BOX_HALF + CAST_MARGIN;
  // The bounds start inside out, so lo.x stays above hi.x when there is no cell to widen them. In
  // that case mOpen remains closed throughout.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const engine::Node* cell : milestone.AreaObstacles) {
    if (!cell) continue;
    const glm::vec3 p = cell->Position();
    lo = glm::min(lo, glm::vec2(p.x, p.z) - half);
    hi = glm::max(hi, glm::vec2(p.x, p.z) + half);
  }
  if (lo.x > hi.x) {
    mStartZ = 0.0f;
    return;
  }
  // Row 0 lies one grid step before the area, because a box centred just outside may still reach
  // onto it.
  mStartZ = lo.y - TargetPlaceObject::GRID_Z;
  constexpr float MARGIN = 0.005f;  // keeps clear of a bound that a snap could tip either way
  for (int r = 0; r < ROWS; ++r) {
    const float z = std::round(mStartZ / TargetPlaceObject::GRID_Z + static_cast<float>(r)) * TargetPlaceObject::GRID_Z;
    for (int c = 0; c < COLUMNS; ++c) {
      const float x = static_cast<float>(c - COLUMNS / 2) * TargetPlaceObject::GRID_X;
      // The outline includes inactive cells; only active ones block below. The margin shrinks the
      // area here and widens the blocked cells there, so a close call counts as closed both times.
      bool open = x + box > lo.x + MARGIN && x - box < hi.x - MARGIN && z + box > lo.y + MARGIN && z - box < hi.y - MARGIN;
      for (const engine::Node* cell : milestone.AreaObstacles) {
        if (!open) break;
        if (!cell || !cell->ActiveSelf()) continue;
        const glm::vec3 p = cell->Position();
        if (std::abs(x - p.x) < half + box + MARGIN && std::abs(z - p.z) < half + box + MARGIN) open = false;
      }
      mOpen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = open;
    }
  }
}

// Counts the bundles of one shot that would land on open, untaken cells. The gun position is
// snapped first and then each offset, in the same way as for logged shots; offsets that fall into
// the same column are counted separately.
int GunAim::FreeHits(float gunX, int row, const std::vector<float>& offsets) const {
  if (row < 0 || row >= ROWS) return 0;
  int hits = 0;
  const float base = TargetPlaceObject::SnapX(gunX);
  for (float off : offsets) {
    const int c = Column(TargetPlaceObject::SnapX(base + off));
    if (c < 0 || c >= COLUMNS) continue;
    const auto r = static_cast<std::size_t>(row);
    const auto cc = static_cast<std::size_t>(c);
    if (mOpen[r][cc] && !mTaken[r][cc]) ++hits;
  }
  return hits;
}

float GunAim::Target(const Player& player, const MoneyGun& gun, const Milestone& milestone) {
  (void)player;
  // Comes before the early return below, so a change of milestone is noticed even while gun parts
  // are missing.
  if (mMilestone != &milestone) Prepare(milestone);
  if (!gun.Gun || !gun.TargetPlaceObject || !gun.MoneyTargetTransform) return 0.0f;
  const float gunX = gun.Gun->Position().x;
  const float aimDx = gun.MoneyTargetTransform->Position().x - gunX;

  // The stack pattern of one shot at this gun level.
  mOffsets.clear();
  // Gun level 1 uses entry 0, and lower levels are treated as 1. A level past the list leaves no
  // offsets, and the shot is then taken as a single bundle straight at the aim.
  const auto level = static_cast<std::size_t>(std::max(gun.Level, 1) - 1);
  if (level < gun.TargetPlaceObject->TargetObjectsList.size())
    for (const engine::Node* t : gun.TargetPlaceObject->TargetObjectsList[level].Targets)
      if (t) mOffsets.push_back(t->LocalPosition().x);
  if (mOffsets.empty()) mOffsets.push_back(0.0f);

  // What lies on the area, and what is on its way there.
  for (auto& row : mTaken) row.fill(false);
  for (const BankrollObject* stack : milestone.StackedMoneys) {
    if (!stack) continue;
    const glm::vec3 p = stack->GetNode()->Position();
    const int r = Row(p.z), c = Column(p.x);
    if (r >= 0 && r < ROWS && c >= 0 && c < COLUMNS) mTaken[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
  }
  const float aimZ = gun.MoneyTargetTransform->Position().z;
  if (gun.ShotCount() != mLastShot) {
    // A shot just left: its places are taken from now on.
    if (mLastShot >= 0) {
      const int row = Row(TargetPlaceObject::SnapZ(aimZ));
      const float base = TargetPlaceObject::SnapX(gunX + aimDx);
      for (float off : mOffsets)
        mPending.push_back({row, Column(TargetPlaceObject::SnapX(base + off)), gun.ShotCount()});
    }
    mLastShot = gun.ShotCount();
    // Keeps the last three shot counts, for example 8, 9 and 10 at count 10. Older shots block a
    // cell only if they appear among the stacked money.
    std::erase_if(mPending, [&](const Pending& p) { return p.Shot < mLastShot - 2; });
  }
  for (const Pending& p : mPending)
    if (p.Row >= 0 && p.Row < ROWS && p.Column >= 0 && p.Column < COLUMNS)
      mTaken[static_cast<std::size_t>(p.Row)][static_cast<std::size_t>(p.Column)] = true;

  // Where the aim will be when the next shot leaves.
  const float wait = std::max(0.0f, gun.ShootWait() - gun.remainingTime);
  const int row = Row(TargetPlaceObject::SnapZ(aimZ + gun.ForwardSpeed * wait));
  // Distance the gun is taken to cover before the shot: 12 units per second of waiting plus 0.4,
  // so 1.6 for a wait of 0.1.
  const float reach = 0.2f * 60.0f * wait + 0.4f;
  float best = mLastTarget, bestScore = -1e9f;
  for (int k = -7; k <= 7; ++k) {
    const float x = static_cast<float>(k) * TargetPlaceObject::GRID_X;
    if (std::abs(x) > 5.5f) continue;
    // Three hits in the row, two in the next and 2 units of travel give 30 + 2 - 0.6 = 31.4. A hit
    // now outweighs the longest move, while the next row mostly settles ties.
    float s = 10.0f * static_cast<float>(FreeHits(x + aimDx, row, mOffsets)) +
              static_cast<float>(FreeHits(x + aimDx, row + 1, mOffsets)) - 0.3f * std::abs(x - gunX);
    // The penalty is less than one hit, so a position out of reach can still win if it promises
    // more hits.
    if (std::abs(x - gunX) > reach) s -= 6.0f;
    if (s > bestScore) {
      bestScore = s;
      best = x;
    }
  }
  mLastTarget = best;
  return best;
}

}  // namespace pilot
