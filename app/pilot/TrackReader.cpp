/*
 * Turns the active level and the player's machine into plain boxes, offsets and timings for each
 * frame. Refresh drives everything: on a new level or a new run, Collect walks the node tree and
 * fills the lists, then ReadMachine and ReadObstacles update what moves. The kept lists hold raw
 * pointers into the level's nodes and components, so they are only good while that level stands.
 * The stamp clock comes last because it divides by the period ReadMachine has just worked out.
 */
#include "app/pilot/TrackReader.h"

#include <algorithm>
#include <cmath>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "level/Door.h"
#include "level/EnemyPipe.h"
#include "level/Floor.h"
#include "level/FloorPassiveMoney.h"
#include "level/Level.h"
#include "level/LevelEnd.h"
#include "level/LevelEndGate.h"
#include "level/LevelEndStep.h"
#include "level/LevelManager.h"
#include "level/MovingPlatform.h"
#include "level/Trampoline.h"
#include "machine/LengthPart.h"
#include "machine/Machine.h"
#include "machine/SpawnParts.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"

namespace {

// Half a slot column: the machine's parts reach this far beside a slot.
constexpr float SLOT_HALF_WIDTH = 0.575f;
// A moving platform shuttles this far from where it started.
constexpr float PLATFORM_SHUTTLE_ACROSS = 4.6f;
constexpr float PLATFORM_SHUTTLE_ALONG = 6.0f;
// A stamp comes this long after the press starts going down.
constexpr float PRESS_TO_STAMP = 0.08f;
// The room reserved in Collect and the limit in ReadMachine both use this number, so filling the
// slot list never has to grow it.
constexpr std::size_t MAX_SLOTS = 12 * 8;

TrackReader::Box WorldBox(const engine::Node* node, const engine::BoxCollider& c) {
  const glm::vec3 centre = node->TransformPoint(c.Center());
  const glm::vec3 half = c.Size() * 0.5f * node->LossyScale();
  // A turning blade sweeps its largest extent along the track.
  const float reach = std::max({half.y, half.z});
  // Built from the centre and scaled half sizes, in the field order of Box: both x edges, then
  // both z edges. The node's rotation does not turn the extents.
  return {centre.x - half.x, centre.x + half.x, centre.z - reach, centre.z + reach};
}

}  // namespace

void TrackReader::Clear() {
  mLevel = nullptr;
  mWasRunning = false;
  // All bits set matches no ordinary frame count, so the next Refresh reads afresh even if it
  // comes in the frame already read.
  mFrame = ~std::uint64_t{0};
  mGates.clear();
  mObstacles.clear();
  mObstacleBoxes.clear();
  mFloors.clear();
  mSpots.clear();
  mWalls.clear();
}

bool TrackReader::Refresh(GameManager& gm, const Player& player, std::uint64_t frame) {
  // A second call in the same frame must not reach the press watching below, which compares this
  // frame's height with the last one's.
  if (frame == mFrame) return mLevel != nullptr;
  mFrame = frame;
  Level* level = gm.LevelManager ? gm.LevelManager->GetActivatedLevel() : nullptr;
  // The level track, the mini game and the level end count as one run; passing straight from one
  // to another does not collect again.
  const bool running = player.CanMoveForward || player.MiniGameActive || player.LevelEnd;
  // The furniture is found again at the start of every run: the level may be
  // another one, or the same one laid out afresh.
  if (level != mLevel || (running && !mWasRunning)) {
    mLevel = level;
    if (level) Collect(*level);
  }
  // Stored only after the comparison above, which needs the previous frame's state to see a run
  // begin.
  mWasRunning = running;
  if (!mLevel) return false;
  ReadMachine(gm, player);
  ReadObstacles();
  if (const ::Machine* machine = player.Machine) {
    // The machine dips to stamp: the frame it goes down is a stamp.
    const float height = machine->GetNode()->LocalPosition().y;
    // The small tolerance keeps float jitter from passing as a press. Only the change from not
    // descending to descending marks a stamp, so a dip lasting several frames counts once.
    const bool descending = height < mLastHeight - 1e-3f;
    if (descending && !mDescending) mLastStampFrame = frame;
    mDescending = descending;
    mLastHeight = height;
    // The press started a frame ago and stamps 0.08 s after it starts.
    const float period = mMachine.StampPeriod;
    // With a period of 0.9 s, the frame the dip is seen gives 0.017 - 0.08 = -0.063, so the stamp
    // is 0.063 s away. Thirty frames later it gives 0.437, and the next stamp is 0.463 s away.
    const float since = static_cast<float>(frame - mLastStampFrame) / 60.0f + 1.0f / 60.0f - PRESS_TO_STAMP;
    mMachine.NextStampIn = since < 0.0f ? -since : period - std::fmod(since, period);
  }
  return true;
}

void TrackReader::Collect(Level& level) {
  mGates.clear();
  mObstacles.clear();
  mFloors.clear();
  mSpots.clear();
  mWalls.clear();
  CollectNode(level.GetNode());
  // Each obstacle yields at most one box and clearing keeps the capacity, so ReadObstacles can
  // refill the list every frame without allocating.
  mObstacleBoxes.reserve(mObstacles.size());
  if (mMachine.SlotOffsets.capacity() < MAX_SLOTS) mMachine.SlotOffsets.reserve(MAX_SLOTS);

  // The level-end track: every lane's wall of every step, in track order.
  if (const ::LevelEnd* end = level.LevelEnd) {
    for (const LevelEndStep* step : end->Steps()) {
      if (!step || step->FinishStep) continue;
      for (std::size_t lane = 0; lane < step->LevelEndGates.size(); ++lane) {
        const LevelEndGate* gate = step->LevelEndGates[lane];
        if (!gate) continue;
        const glm::vec3 p = gate->GetNode()->Position();
        mWalls.push_back({gate, static_cast<int>(lane), step->Number, p.x, p.z});
      }
    }
  }
}

// Goes depth first and also takes in inactive nodes, so an obstacle switched on later in the run
// is already listed.
void TrackReader::CollectNode(const engine::Node* node) {
  if (!node) return;
  for (const auto& component : node->Components()) {
    engine::Component* c = component.get();
    if (auto* door = dynamic_cast<Door*>(c)) {
      const glm::vec3 p = node->Position();
      mGates.push_back({door, p.x, p.z, std::max(0.25f, door->LineWidth * 0.5f)});
    } else if (auto* floor = dynamic_cast<Floor*>(c)) {
      // Starts inside out so that the first slot sets all four edges. A floor without slots stays
      // inside out and is dropped by the check after the loop.
      Box area{1e9f, -1e9f, 1e9f, -1e9f};
      for (const engine::Node* slot : floor->Slots) {
        if (!slot) continue;
        const glm::vec3 p = slot->Position();
        area = {std::min(area.MinX, p.x - SLOT_HALF_WIDTH), std::max(area.MaxX, p.x + SLOT_HALF_WIDTH),
                std::min(area.MinZ, p.z - 0.25f), std::max(area.MaxZ, p.z + 0.25f)};
      }
      if (area.MinX <= area.MaxX) mFloors.push_back({floor, area, dynamic_cast<FloorPassiveMoney*>(c) != nullptr});
    } else if (dynamic_cast<EnemyPipe*>(c)) {
      const glm::vec3 p = node->Position();
      mSpots.push_back({node, {p.x - 0.9f, p.x + 0.9f, p.z - 0.9f, p.z + 0.9f}, -1.5f});
    } else if (auto* trampoline = dynamic_cast<Trampoline*>(c)) {
      const glm::vec3 p = node->Position();
      // Thrown back, the machine stamps the same stretch again; thrown forward it skips it.
      mSpots.push_back(
          {node, {p.x - 1.15f, p.x + 1.15f, p.z - 1.0f, p.z + 1.0f}, trampoline->Type == TrampolineType::Positive ? 0.8f : -0.8f});
    }
  }
  // Tested once per node, outside the component loop, so a node can be an obstacle as well as a
  // gate, floor or spot.
  if (node->Layer() == LAYERS::OBSTACLE) {
    if (const auto* box = node->GetComponent<engine::BoxCollider>())
      mObstacles.push_back({node, box, node->GetComponentInParent<MovingPlatform>()});
  }
  for (const engine::Node* child : node->Children()) CollectNode(child);
}

void TrackReader::ReadObstacles() {
  mObstacleBoxes.clear();
  for (const ObstacleInfo& o : mObstacles) {
    // Read every frame, because a node or its collider can be switched on or off after it was
    // collected.
    if (!o.Node->ActiveInHierarchy() || !o.Box->Enabled()) continue;
    Box b = WorldBox(o.Node, *o.Box);
    if (o.Platform) {
      // Where the shuttle will be when the machine arrives is a guess; its
      // whole sweep is not.
      const glm::vec3 now = o.Platform->GetNode()->Position();
      const glm::vec3 from = o.Platform->DefaultPosition();
      // Offsets from where the platform is now to both ends of its shuttle. One that started at x
      // 0, moves right and is now at 2 gets -2 and 2.6, so a box from 1.5 to 2.5 grows to -0.5 to
      // 5.1.
      float dx0 = from.x - now.x, dx1 = dx0, dz0 = from.z - now.z, dz1 = dz0;
      switch (o.Platform->MoveType) {
        case MoveType::ToLeft: dx0 -= PLATFORM_SHUTTLE_ACROSS; break;
        case MoveType::ToRight: dx1 += PLATFORM_SHUTTLE_ACROSS; break;
        case MoveType::ToBack: dz0 -= PLATFORM_SHUTTLE_ALONG; break;
        case MoveType::ToForward: dz1 += PLATFORM_SHUTTLE_ALONG; break;
      }
      b = {b.MinX + std::min({dx0, dx1, 0.0f}), b.MaxX + std::max({dx0, dx1, 0.0f}),
           b.MinZ + std::min({dz0, dz1, 0.0f}), b.MaxZ + std::max({dz0, dz1, 0.0f})};
    }
    mObstacleBoxes.push_back(b);
  }
}

void TrackReader::ReadMachine(GameManager& gm, const Player& player) {
  MachineView& m = mMachine;
  const glm::vec3 at = player.GetTransform()->Position();
  m.X = at.x;
  m.SlotOffsets.clear();
  m.Speed = player.LevelEnd ? player.LevelEndSpeed : player.Speed;
  m.Interval = player.StampInterval;
  float ratio = 0.05f;
  int upgrades = 0;
  if (gm.RemoteConfigManager) ratio = gm.RemoteConfigManager->GetNewMachinePressRateRatio();
  if (gm.JsonConverter) upgrades = gm.JsonConverter->PlayerData.MachineUpgradeLevel;
  // An interval of 0.9 with a ratio of 0.05 and 4 upgrades gives 0.9 * 0.8 = 0.72 s. The lower
  // limit keeps the period above zero for the fmod in Refresh, however many upgrades there are.
  m.StampPeriod = std::max(0.2f, player.StampInterval * (1.0f - ratio * static_cast<float>(upgrades)));
  const ::Machine* machine = player.Machine;
  if (!machine) {
    m.Slots = 0;
    m.FrontZ = at.z;
    return;
  }
  m.StampValue = std::max(1, machine->StartValue);
  float minDx = 1e9f, maxDx = -1e9f, front = -1e9f, back = 1e9f;
  for (const SpawnParts* slot : machine->SpawnParts) {
    if (!slot || m.SlotOffsets.size() >= MAX_SLOTS) continue;
    const glm::vec3 p = slot->GetTransform()->Position();
    minDx = std::min(minDx, p.x - at.x);
    maxDx = std::max(maxDx, p.x - at.x);
    front = std::max(front, p.z);
    back = std::min(back, p.z);
    m.SlotOffsets.push_back({p.x - at.x, p.z});
  }
  m.Slots = static_cast<int>(m.SlotOffsets.size());
  if (m.Slots == 0) {
    m.MinDx = -SLOT_HALF_WIDTH;
    m.MaxDx = SLOT_HALF_WIDTH;
    m.FrontZ = at.z;
    m.Length = 0.5f;
  } else {
    m.MinDx = minDx - SLOT_HALF_WIDTH;
    m.MaxDx = maxDx + SLOT_HALF_WIDTH;
    m.FrontZ = front + 0.3f;
    m.Length = front - back + 0.6f;
    // Needs a second pass, since the front is known only once every slot has been seen. Slots at z
    // 10 and 8.5 give a front of 10.3, a length of 2.1 and offsets of -0.3 and -1.8.
    for (glm::vec2& s : m.SlotOffsets) s.y -= m.FrontZ;
  }
  m.Rows = machine->Length;
  m.FreeColumns = 0;
  // Bounded by the list as well as by Length, so a length beyond the parts present reads nothing
  // past the end. A row of width 4 adds 2 free columns.
  for (int r = 0; r < machine->Length && r < static_cast<int>(machine->LengthParts.size()); ++r)
    if (const LengthPart* row = machine->LengthParts[static_cast<std::size_t>(r)]) m.FreeColumns += 6 - row->Width;
}
