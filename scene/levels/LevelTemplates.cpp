/*
 * Builds level parts as node trees: a road segment, the track of payable walls that closes a
 * level, a stretchable line and the double-press gate. Each template wraps a builder lambda that
 * receives the scene and a parent, and the figures that shape the track are copied into those
 * lambdas when the template is made. LevelEndTrack nests two further templates, one for a step and
 * one for the finish, inside the LevelEnd component that its own builder creates. Apply is where
 * the managers receive the results; a level-end track or pool prefab that is already set is kept.
 */
#include "scene/levels/LevelTemplates.h"

#include <algorithm>

#include <string>

#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "core/TAGS.h"
#include "level/CollectableKey.h"
#include "level/CollectablePipe.h"
#include "level/DoublePressGate.h"
#include "level/HighScore.h"
#include "level/LevelEnd.h"
#include "level/LevelEndGate.h"
#include "level/LevelEndLine.h"
#include "level/LevelEndStep.h"
#include "level/LevelManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/PathManager.h"
#include "scene/levels/FurnitureBuilders.h"
#include "scene/levels/LevelGeometry.h"
#include "scene/levels/LevelLooks.h"
#include "scene/templates/level/CollectableTemplates.h"
#include "scene/templates/minigame/MilestoneTemplates.h"

namespace {

using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;
using Looks = LevelLooks;

// The box is given in the node's own space, so moving or scaling the node carries the trigger
// along. The layer is left to the caller.
void AddTrigger(Node* node, const glm::vec3& size, const glm::vec3& center) {
  auto* volume = node->AddComponent<engine::BoxCollider>();
  volume->SetSize(size);
  volume->SetCenter(center);
  volume->SetIsTrigger(true);
}

// The ground the machine prints on: its stamps look down for this layer.
void AddPlatform(Scene& scene, Node* parent, const glm::vec3& center, const glm::vec3& size) {
  // The collider gets a child node of its own so that nothing else takes the PLATFORM layer, and
  // it is not turned into a trigger. Callers pass the centre and size of the visible road: centre
  // y -0.1 with height 0.2 puts the top face at y = 0.
  Node* ground = scene.CreateNode("Platform", parent);
  ground->SetLayer(LAYERS::PLATFORM);
  auto* volume = ground->AddComponent<engine::BoxCollider>();
  volume->SetSize(size);
  volume->SetCenter(center);
}

// Adds 0.2 beyond the track's half width on each side. The edge strips of PathStep are 0.2 wide
// and centred on this rim, so they begin 0.1 outside TRACK_HALF_WIDTH.
constexpr float ROAD_WIDTH = 2.0f * LevelGeometry::TRACK_HALF_WIDTH + 0.4f;
// The level-end track: three lanes of walls across the band the machine prints
// on there (x = -6.9 .. 6.9).
constexpr int LEVEL_END_LANES = 3;
constexpr float LEVEL_END_HALF_WIDTH = 6.9f;
// 2 * 6.9 / 3 = 4.6 units per lane.
constexpr float LEVEL_END_LANE_WIDTH = 2.0f * LEVEL_END_HALF_WIDTH / static_cast<float>(LEVEL_END_LANES);
// Lower limit for both the step length and the run-up: LevelEndTrack raises a request of 5 to 11.
constexpr float LEVEL_END_STEP_LENGTH_MIN = 11.0f;
constexpr float LEVEL_END_WALL_HEIGHT = 3.0f;

}  // namespace

engine::Template LevelTemplates::PathStep() {
  return {"PathStep", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("PathStep", parent);
            const float length = LevelGeometry::STEP_LENGTH;
            // The node is the middle of the segment, so the road reaches from -length / 2 to
            // +length / 2. The level-end road differs: it starts at its node.
            Looks::AddShape(scene, node, "Road", PrimitiveMesh::Box, Looks::Track(), {0.0f, -0.1f, 0.0f},
                            {ROAD_WIDTH, 0.2f, length});
            AddPlatform(scene, node, {0.0f, -0.1f, 0.0f}, {ROAD_WIDTH, 0.2f, length});
            Looks::AddShape(scene, node, "EdgeLeft", PrimitiveMesh::Box, Looks::TrackEdge(),
                            {-ROAD_WIDTH * 0.5f, 0.05f, 0.0f}, {0.2f, 0.3f, length});
            Looks::AddShape(scene, node, "EdgeRight", PrimitiveMesh::Box, Looks::TrackEdge(),
                            {ROAD_WIDTH * 0.5f, 0.05f, 0.0f}, {0.2f, 0.3f, length});
            return node;
          }};
}

// The materials are function statics because the builder lambdas use them after this call has
// returned. They are made once, so every track built from here shares them.
engine::Template LevelTemplates::LevelEndTrack(float stepLength, float firstStepDistance, float multiplierIncrease) {
  // Step looks: per lane a see-through wall in the step colour with its price,
  // posts and a banner, the multiplier sign over the lane and ten money stacks
  // that fill as the wall is paid; a side board names the step's multiplier.
  // The finish is a plain gold arch across the whole track.
  static const engine::Material stepFrame{"LevelEndStepFrame", {0.9f, 0.9f, 0.9f, 1.0f}};
  static const engine::Material stepGlass{"LevelEndStepGlass", {0.7f, 0.9f, 1.0f, 0.65f}, true};
  static const engine::Material stepSign{"LevelEndStepSign", {1.0f, 1.0f, 1.0f, 1.0f}};
  static const engine::Material moneyStack{"LevelEndMoneyStack", {0.3f, 0.75f, 0.35f, 1.0f}};
  static const engine::Material finishFrame{"LevelEndFinish", {0.95f, 0.75f, 0.15f, 1.0f}};
  static const engine::Material marker{"LevelEndHighScore", {1.0f, 0.85f, 0.1f, 1.0f}};

  auto renderer = [](Node* n) { return n->GetComponent<engine::MeshRenderer>(); };
  // behind is the offset along +z from the parent. At 0.8 the volume, 0.5 deep, spans z = 0.55 to
  // 1.05 and so stays clear of the wall's trigger, which ends at z = 0.2.
  auto multiplierVolume = [](Scene& scene, Node* parent, float width, float behind) {
    Node* volume = scene.CreateNode("MultiplierCollider", parent);
    volume->SetLayer(LAYERS::LEVEL_END);
    AddTrigger(volume, {width, LEVEL_END_WALL_HEIGHT, 0.5f}, {0.0f, LEVEL_END_WALL_HEIGHT * 0.5f, behind});
    return volume->GetComponent<engine::BoxCollider>();
  };

  // One lane's wall. The payment area is a box one tenth of a step deep that the
  // gate stretches along the track by 0.5 per stripe: its own 20 stripes fill
  // one step, and every step's worth handed on from a broken wall behind it
  // reaches exactly one step further back.
  stepLength = std::max(stepLength, LEVEL_END_STEP_LENGTH_MIN);
  // Both limits have to be applied before the lambdas below are created: they capture by value, so
  // a later change would not reach them.
  firstStepDistance = std::max(firstStepDistance, LEVEL_END_STEP_LENGTH_MIN);
  auto gate = [renderer, multiplierVolume, stepLength](Scene& scene, Node* step, int lane) {
    // Lanes 0, 1 and 2 land at x = -4.6, 0 and 4.6. The subtracted 1 is the index of the middle
    // lane, so it has to change together with LEVEL_END_LANES.
    const float laneX = (static_cast<float>(lane) - 1.0f) * LEVEL_END_LANE_WIDTH;
    Node* node = scene.CreateNode("LevelEndGate" + std::to_string(lane), step);
    node->SetLocalPosition({laneX, 0.0f, 0.0f});
    auto* g = node->AddComponent<LevelEndGate>();
    const float half = LEVEL_END_LANE_WIDTH * 0.5f;
    const float h = LEVEL_END_WALL_HEIGHT;

    // The glass, the price and the blocking trigger hang under this node, while the post, banner,
    // sign and money stacks hang under the gate. Whatever is done to Wall as a whole therefore
    // leaves the frame standing.
    Node* wall = scene.CreateNode("Wall", node);
    wall->SetLayer(LAYERS::LEVEL_END_OBSTACLE);
    AddTrigger(wall, {LEVEL_END_LANE_WIDTH - 0.2f, h, 0.4f}, {0.0f, h * 0.5f, 0.0f});
    g->Wall = wall;
    g->Glass = renderer(Looks::AddShape(scene, wall, "Glass", PrimitiveMesh::Box, stepGlass, {0.0f, h * 0.5f, 0.0f},
                                        {LEVEL_END_LANE_WIDTH - 0.2f, h, 0.3f}));
    auto* price = Looks::AddLabel(scene, wall, "HealthText", "", {0.0f, h * 0.5f, -0.3f}, 1.0f)
                      ->GetComponent<engine::WorldText>();
    price->FaceCamera = false;
    g->HealthText = price;

    // A gate brings only its left-hand post. Across the three lanes these stand at x = -6.9, -2.3
    // and 2.3, and the step adds the last one at 6.9.
    g->Sticks = renderer(Looks::AddShape(scene, node, "Sticks", PrimitiveMesh::Box, stepFrame,
                                         {-half, (h + 1.0f) * 0.5f, 0.0f}, {0.3f, h + 1.0f, 0.3f}));
    g->UpBg = renderer(Looks::AddShape(scene, node, "UpBg", PrimitiveMesh::Box, stepFrame, {0.0f, h + 0.5f, 0.0f},
                                       {LEVEL_END_LANE_WIDTH, 0.6f, 0.3f}));
    g->MultiplierMesh = renderer(Looks::AddShape(scene, node, "MultiplierMesh", PrimitiveMesh::RoundedBox, stepSign,
                                                 {0.0f, h + 1.6f, 0.0f}, {2.2f, 1.0f, 0.2f}));
    g->Text =
        Looks::AddLabel(scene, node, "Text", "x1", {0.0f, h + 1.6f, -0.2f}, 0.7f)->GetComponent<engine::WorldText>();
    g->Text->FaceCamera = false;  // printed on its sign: turned to the camera it would run into the next step's
    // Behind the wall, so that a standing wall is met first.
    g->MultiplierCollider = multiplierVolume(scene, node, LEVEL_END_LANE_WIDTH, 0.8f);

    for (int i = 0; i < LevelEndGate::MONEY_LINE_COUNT; ++i) {
      Node* stack = scene.CreateNode("MoneyLine" + std::to_string(i), node);
      // Stacks start 0.3 in from the lane's left edge and are 0.4 apart: x = -2.0 for the first,
      // 1.6 for the tenth. Each is 0.32 wide, which leaves a gap of 0.08.
      stack->SetLocalPosition({-half + 0.3f + 0.4f * static_cast<float>(i), h + 0.2f, -0.3f});
      Looks::AddShape(scene, stack, "Stack", PrimitiveMesh::Box, moneyStack, {0.0f, 0.0f, 0.0f}, {0.32f, 0.2f, 0.2f});
      // Hidden from the start, so a wall on which nothing has been paid shows no money.
      stack->SetActive(false);
      g->MoneyLines[static_cast<std::size_t>(i)] = stack;
    }

    Node* area = scene.CreateNode("ColliderObject", node);
    area->SetLayer(LAYERS::LEVEL_END_GATE_COLLIDER);
    area->SetLocalPosition({0.0f, 0.05f, -0.72f});
    // For a step of 12 this is 12 / 20 / 0.5 = 1.2, a tenth of the step. Twenty stripes then scale
    // the box by 20 * 0.5 = 10, which gives back the full 12.
    const float unit = stepLength / static_cast<float>(Constants::DEFAULT_GATE_INTERACTION_SLOT) /
                       LevelEndGate::AREA_SCALE_PER_STRIPE;
    // Shifting the centre by half the depth puts the rear face on the node's origin. Stretching
    // the node along z then moves only the front face, towards the start of the track, and the end
    // nearest the wall stays put.
    AddTrigger(area, {LEVEL_END_LANE_WIDTH, 0.1f, unit}, {0.0f, 0.0f, -unit * 0.5f});
    // With a z scale of 0 the area has no depth until it is stretched.
    area->SetLocalScale({1.0f, 1.0f, 0.0f});
    g->ColliderObject = area;
    g->StripeWidth = LEVEL_END_LANE_WIDTH;
    g->GateLinePrefab = FurnitureBuilders::GateLineTemplate();
    return g;
  };

  engine::Template stepTemplate{
      "LevelEndStep", [renderer, gate](Scene& scene, Node* parent) {
        Node* node = scene.CreateNode("LevelEndStep", parent);
        auto* step = node->AddComponent<LevelEndStep>();
        const float edge = LEVEL_END_HALF_WIDTH;
        const float h = LEVEL_END_WALL_HEIGHT;
        // Lanes are added from left to right, so the index in LevelEndGates equals the lane
        // number.
        for (int lane = 0; lane < LEVEL_END_LANES; ++lane) step->LevelEndGates.push_back(gate(scene, node, lane));
        // The right-hand post closes the row of lanes.
        step->Sticks = renderer(Looks::AddShape(scene, node, "Sticks", PrimitiveMesh::Box, stepFrame,
                                                {edge, (h + 1.0f) * 0.5f, 0.0f}, {0.3f, h + 1.0f, 0.3f}));
        // On a step this is a flat strip on the ground under the walls, 0.02 high and 13.8 wide.
        // The gates use the same member name for the banner overhead.
        step->UpBg = renderer(Looks::AddShape(scene, node, "UpBg", PrimitiveMesh::Box, stepFrame, {0.0f, 0.01f, 0.0f},
                                              {2.0f * edge, 0.02f, 0.4f}));
        // The board is centred at x = 8.5 and 2.2 wide, so its inner edge at 7.4 clears the road,
        // which ends at 7.1.
        step->MultiplierMesh = renderer(Looks::AddShape(scene, node, "MultiplierMesh", PrimitiveMesh::RoundedBox,
                                                        stepSign, {edge + 1.6f, 1.2f, 0.0f}, {2.2f, 1.0f, 0.2f}));
        step->MultiplierText = Looks::AddLabel(scene, node, "Text", "x1", {edge + 1.6f, 1.2f, -0.2f}, 0.7f)
                                   ->GetComponent<engine::WorldText>();
        step->MultiplierText->FaceCamera = false;
        return node;
      }};
  engine::Template finishTemplate{
      "LevelEndFinish", [multiplierVolume](Scene& scene, Node* parent) {
        Node* node = scene.CreateNode("LevelEndFinish", parent);
        auto* step = node->AddComponent<LevelEndStep>();
        // The finish fills in only UpBg and the gate list. The posts, the sign and its text stay
        // at their defaults, so code that handles steps must not count on them here.
        step->FinishStep = true;
        const float edge = LEVEL_END_HALF_WIDTH;
        const float h = LEVEL_END_WALL_HEIGHT;
        Looks::AddShape(scene, node, "StickLeft", PrimitiveMesh::Box, finishFrame, {-edge, h * 0.5f, 0.0f},
                        {0.4f, h, 0.4f});
        Looks::AddShape(scene, node, "StickRight", PrimitiveMesh::Box, finishFrame, {edge, h * 0.5f, 0.0f},
                        {0.4f, h, 0.4f});
        step->UpBg = Looks::AddShape(scene, node, "UpBg", PrimitiveMesh::Box, finishFrame, {0.0f, h + 0.4f, 0.0f},
                                     {2.0f * edge + 0.4f, 0.8f, 0.4f})
                         ->GetComponent<engine::MeshRenderer>();
        Looks::AddLabel(scene, node, "Label", "FINISH", {0.0f, h + 0.4f, -0.3f}, 0.6f);
        // One gate across the whole track: driving through it ends the run.
        Node* gateNode = scene.CreateNode("LevelEndGate", node);
        auto* finishGate = gateNode->AddComponent<LevelEndGate>();
        // The flag is set on the gate as well as on the step, so each component can tell the
        // finish by itself. This gate gets no wall, glass, price or payment area.
        finishGate->FinishStep = true;
        // No wall has to be met first, so the volume stands in the plane of the arch with no
        // offset, 13.8 wide.
        finishGate->MultiplierCollider = multiplierVolume(scene, gateNode, 2.0f * edge, 0.0f);
        step->LevelEndGates.push_back(finishGate);
        return node;
      }};

  return {"LevelEnd", [stepTemplate, finishTemplate, stepLength, firstStepDistance, multiplierIncrease](
                          Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("LevelEnd", parent);
            auto* levelEnd = node->AddComponent<LevelEnd>();
            // At least room for a gate's 20 stripes in front of each wall.
            levelEnd->StepLenght = stepLength;
            levelEnd->StepCount = RemoteConfigManager::DEFAULT_LEVEL_END_STEP_COUNT;
            levelEnd->MultiplierInreaseAmount = multiplierIncrease;
            levelEnd->FirstStepDistance = firstStepDistance;
            levelEnd->StepColorGradient.SetKeys(
                {{{0.2f, 0.85f, 0.35f}, 0.0f}, {{0.95f, 0.85f, 0.2f}, 0.5f}, {{0.95f, 0.25f, 0.25f}, 1.0f}}, {});
            levelEnd->LevelEndStepPrefab = stepTemplate;
            levelEnd->LevelEndFinishPrefab = finishTemplate;
            // The track starts at the node and runs on along +z past the finish,
            // as wide as the machine may print there.
            const float width = 2.0f * LEVEL_END_HALF_WIDTH + 0.4f;
            // Reads the fields assigned above, so it has to come after them. With a run-up of 12,
            // steps of 12 and, say, 10 steps, the road is 12 + 120 + 10 = 142 long; the last 10 is
            // ground beyond the finish. The road is sized once, so a StepCount raised later does
            // not lengthen it.
            const float length =
                levelEnd->FirstStepDistance + levelEnd->StepLenght * static_cast<float>(levelEnd->StepCount) + 10.0f;
            Looks::AddShape(scene, node, "Road", PrimitiveMesh::Box, Looks::LevelEndTrack(),
                            {0.0f, -0.1f, length * 0.5f}, {width, 0.2f, length});
            AddPlatform(scene, node, {0.0f, -0.1f, length * 0.5f}, {width, 0.2f, length});
            Looks::AddShape(scene, node, "StartStripe", PrimitiveMesh::Box, Looks::LevelEndStripe(),
                            {0.0f, 0.01f, 0.25f}, {width, 0.02f, 0.5f});
            // This trigger covers z = 0 to 0.5, the same band as the painted stripe, and reaches
            // from the ground up to y = 2.
            Node* start = scene.CreateNode("LevelEndStart", node);
            start->SetLayer(LAYERS::LEVEL_END_START);
            AddTrigger(start, {width, 2.0f, 0.5f}, {0.0f, 1.0f, 0.25f});

            // The marker is built at the start of the track with the placeholder text "0 m". It
            // stays inactive, so neither the wrong place nor the wrong text shows before it is set
            // up through LevelEnd.
            Node* high = scene.CreateNode("HighScore", node);
            auto* highScore = high->AddComponent<HighScore>();
            Looks::AddShape(scene, high, "Post", PrimitiveMesh::Box, marker, {0.0f, 1.0f, 0.0f}, {0.2f, 2.0f, 0.2f});
            Looks::AddShape(scene, high, "Flag", PrimitiveMesh::Box, marker, {0.6f, 1.75f, 0.0f}, {1.2f, 0.5f, 0.05f});
            highScore->HighScoreText = Looks::AddLabel(scene, high, "HighScoreText", "0 m", {0.0f, 2.5f, 0.0f}, 0.5f)
                                           ->GetComponent<engine::WorldText>();
            high->SetActive(false);
            levelEnd->HighScore = highScore;
            return node;
          }};
}

engine::Template LevelTemplates::LevelEndLine() {
  return {"LevelEndLine", [](Scene& scene, Node* parent) {
            // One unit wide like a gate's stripe; whoever lays it stretches the node.
            Node* node = scene.CreateNode("LevelEndLine", parent);
            node->SetLayer(LAYERS::LEVEL_END_LINE);
            // The leading :: is needed: inside this class the plain name LevelEndLine means the
            // template function, not the component.
            auto* line = node->AddComponent<::LevelEndLine>();
            AddTrigger(node, {1.0f, 0.2f, 0.5f}, {0.0f, 0.1f, 0.0f});
            line->Mesh = scene.CreateNode("Mesh", node);
            // The paint is 0.96 of the unit width and the trigger the full 1.0. Stretched to a 4.6
            // lane, the paint is 4.416 wide and leaves about 0.09 bare at each end.
            line->MeshRenderer = Looks::AddShape(scene, line->Mesh, "Line", PrimitiveMesh::Box, Looks::LevelEndStripe(),
                                                 {0.0f, 0.015f, 0.0f}, {0.96f, 0.03f, 0.4f})
                                     ->GetComponent<engine::MeshRenderer>();
            // Paint on the track: it casts no shadow.
            line->MeshRenderer->CastShadows = false;
            return node;
          }};
}

engine::Template LevelTemplates::CollectablePipe() { return CollectableTemplates::CollectablePipe(); }

engine::Template LevelTemplates::CollectableKey() { return CollectableTemplates::CollectableKey(); }

engine::Template LevelTemplates::DoublePressGate() {
  return {"DoublePressGate", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("DoublePressGate", parent);
            node->SetTag(TAGS::DOUBLE_PRESS_GATE);
            node->AddComponent<::DoublePressGate>();
            // Half the track's full width, so one gate covers only one side and the node's x
            // decides which.
            const float width = LevelGeometry::TRACK_HALF_WIDTH;
            // The trigger reaches 0.25 to either side of the panel's plane, while the panel itself
            // is only 0.08 thick.
            AddTrigger(node, {width, 3.0f, 0.5f}, {0.0f, 1.5f, 0.0f});
            Looks::AddShape(scene, node, "Panel", PrimitiveMesh::Box, Looks::DoublePress(), {0.0f, 1.5f, 0.0f},
                            {width, 3.0f, 0.08f});
            Looks::AddLabel(scene, node, "Label", "x2 PRESS", {0.0f, 1.8f, -0.1f}, 0.6f);
            return node;
          }};
}

// Each manager is handled on its own, so a null one does not hold up the others. The path
// manager's three settings are overwritten on each call, whereas the level-end template and the
// pool prefabs are filled only where empty.
void LevelTemplates::Apply(PathManager* pathManager, LevelManager* levelManager, PoolManager* poolManager) {
  if (pathManager) {
    pathManager->HasCreatePath = true;
    pathManager->PathStepObject = PathStep();
    pathManager->HasLevelEnd = false;
  }
  if (levelManager && !levelManager->LevelEndObjectTemplate) levelManager->LevelEndObjectTemplate = LevelEndTrack();
  if (poolManager) {
    // The money bundle and the pick-up burst too, which no other template set fills.
    CollectableTemplates::FillPoolPrefabs(*poolManager);
    // FillPoolPrefabs has run by now, so the key and pipe entries normally hold a prefab already
    // and keep the sizes it gave them. That leaves the double-press gate for this table to fill.
    const struct {
      ObjectTypes Type;
      engine::Template (*Make)();
    } pickups[] = {{ObjectTypes::CollectablePipe, &LevelTemplates::CollectablePipe},
                   {ObjectTypes::CollectableKey, &LevelTemplates::CollectableKey},
                   {ObjectTypes::DoublePressGate, &LevelTemplates::DoublePressGate}};
    for (const auto& p : pickups) {
      PoolPrefab& entry = poolManager->PoolPrefabs[static_cast<std::size_t>(p.Type)];
      if (entry.Prefab) continue;
      entry.Prefab = p.Make();
      entry.InitialPoolSize = PICKUP_POOL_SIZE;
    }
    // One entry per object type that the game spawns: the gates' stripes (each
    // gate takes its twenty once and keeps them, so none rest in the pool at
    // start-up), the secret gate's unlock burst and the best-result burst.
    const struct {
      ObjectTypes Type;
      engine::Template (*Make)();
      int Size;
    } effects[] = {{ObjectTypes::GateLine, &FurnitureBuilders::GateLineTemplate, 0},
                   {ObjectTypes::SecretDoorUnlock, &FurnitureBuilders::SecretDoorUnlockTemplate, EFFECT_POOL_SIZE},
                   {ObjectTypes::BestParticle, &MilestoneTemplates::MakeBestParticle, EFFECT_POOL_SIZE}};
    for (const auto& e : effects) {
      PoolPrefab& entry = poolManager->PoolPrefabs[static_cast<std::size_t>(e.Type)];
      // A prefab that is already present wins, together with its pool size.
      if (entry.Prefab) continue;
      entry.Prefab = e.Make();
      entry.InitialPoolSize = e.Size;
    }
    // Nothing lays level-end lines at start-up: the pool makes them when asked.
    PoolPrefab& lines = poolManager->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::LevelEndLine)];
    if (!lines.Prefab) lines.Prefab = LevelEndLine();
  }
}
