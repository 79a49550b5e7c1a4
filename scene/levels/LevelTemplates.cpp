#include "scene/levels/LevelTemplates.h"

#include "config/RemoteConfigManager.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "core/TAGS.h"
#include "level/CollectableKey.h"
#include "level/CollectablePipe.h"
#include "level/DoublePressGate.h"
#include "level/HighScore.h"
#include "level/LevelEnd.h"
#include "level/LevelEndStep.h"
#include "level/LevelManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/PathManager.h"
#include "scene/levels/LevelGeometry.h"
#include "scene/levels/LevelLooks.h"

namespace {

using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;
using Looks = LevelLooks;

void AddTrigger(Node* node, const glm::vec3& size, const glm::vec3& center) {
  auto* volume = node->AddComponent<engine::BoxCollider>();
  volume->SetSize(size);
  volume->SetCenter(center);
  volume->SetIsTrigger(true);
}

// The ground the machine prints on: its stamps look down for this layer.
void AddPlatform(Scene& scene, Node* parent, const glm::vec3& center, const glm::vec3& size) {
  Node* ground = scene.CreateNode("Platform", parent);
  ground->SetLayer(LAYERS::PLATFORM);
  auto* volume = ground->AddComponent<engine::BoxCollider>();
  volume->SetSize(size);
  volume->SetCenter(center);
}

constexpr float ROAD_WIDTH = 2.0f * LevelGeometry::TRACK_HALF_WIDTH + 0.4f;
constexpr float LEVEL_END_LENGTH = 60.0f;

}  // namespace

engine::Template LevelTemplates::PathStep() {
  return {"PathStep", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("PathStep", parent);
            const float length = LevelGeometry::STEP_LENGTH;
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

engine::Template LevelTemplates::LevelEndTrack() {
  // Step looks: posts and a banner in the step colour, a see-through glass wall
  // across the track and the multiplier sign; the finish is a plain gold arch.
  static const engine::Material stepFrame{"LevelEndStepFrame", {0.9f, 0.9f, 0.9f, 1.0f}};
  static const engine::Material stepGlass{"LevelEndStepGlass", {0.7f, 0.9f, 1.0f, 0.65f}, true};
  static const engine::Material stepSign{"LevelEndStepSign", {1.0f, 1.0f, 1.0f, 1.0f}};
  static const engine::Material finishFrame{"LevelEndFinish", {0.95f, 0.75f, 0.15f, 1.0f}};
  static const engine::Material marker{"LevelEndHighScore", {1.0f, 0.85f, 0.1f, 1.0f}};
  static constexpr float WALL_HEIGHT = 3.0f;
  static constexpr float HALF = ROAD_WIDTH * 0.5f;

  auto multiplierVolume = [](Scene& scene, Node* step) {
    Node* volume = scene.CreateNode("MultiplierCollider", step);
    volume->SetLayer(LAYERS::LEVEL_END);
    AddTrigger(volume, {ROAD_WIDTH, WALL_HEIGHT, 0.5f}, {0.0f, WALL_HEIGHT * 0.5f, 0.0f});
    return volume->GetComponent<engine::BoxCollider>();
  };
  engine::Template stepTemplate{
      "LevelEndStep", [multiplierVolume](Scene& scene, Node* parent) {
        Node* node = scene.CreateNode("LevelEndStep", parent);
        auto* step = node->AddComponent<LevelEndStep>();
        auto renderer = [](Node* n) { return n->GetComponent<engine::MeshRenderer>(); };
        step->Sticks = renderer(Looks::AddShape(scene, node, "Sticks", PrimitiveMesh::Box, stepFrame,
                                                {-HALF, WALL_HEIGHT * 0.5f, 0.0f}, {0.3f, WALL_HEIGHT, 0.3f}));
        Looks::AddShape(scene, node, "StickRight", PrimitiveMesh::Box, stepFrame, {HALF, WALL_HEIGHT * 0.5f, 0.0f},
                        {0.3f, WALL_HEIGHT, 0.3f});
        step->UpBg = renderer(Looks::AddShape(scene, node, "UpBg", PrimitiveMesh::Box, stepFrame,
                                              {0.0f, WALL_HEIGHT + 0.3f, 0.0f}, {ROAD_WIDTH + 0.3f, 0.6f, 0.3f}));
        step->Glass = renderer(Looks::AddShape(scene, node, "Glass", PrimitiveMesh::Box, stepGlass,
                                               {0.0f, WALL_HEIGHT * 0.5f, 0.0f}, {ROAD_WIDTH, WALL_HEIGHT, 0.08f}));
        step->MultiplierMesh =
            renderer(Looks::AddShape(scene, node, "MultiplierMesh", PrimitiveMesh::RoundedBox, stepSign,
                                     {0.0f, WALL_HEIGHT + 1.2f, 0.0f}, {2.4f, 1.1f, 0.2f}));
        step->MultiplierText = Looks::AddLabel(scene, node, "Text", "x1", {0.0f, WALL_HEIGHT + 1.2f, -0.2f}, 0.7f)
                                   ->GetComponent<engine::WorldText>();
        step->MultiplierCollider = multiplierVolume(scene, node);
        return node;
      }};
  engine::Template finishTemplate{
      "LevelEndFinish", [multiplierVolume](Scene& scene, Node* parent) {
        Node* node = scene.CreateNode("LevelEndFinish", parent);
        auto* step = node->AddComponent<LevelEndStep>();
        step->FinishStep = true;
        Looks::AddShape(scene, node, "StickLeft", PrimitiveMesh::Box, finishFrame, {-HALF, WALL_HEIGHT * 0.5f, 0.0f},
                        {0.4f, WALL_HEIGHT, 0.4f});
        Looks::AddShape(scene, node, "StickRight", PrimitiveMesh::Box, finishFrame, {HALF, WALL_HEIGHT * 0.5f, 0.0f},
                        {0.4f, WALL_HEIGHT, 0.4f});
        step->UpBg = Looks::AddShape(scene, node, "UpBg", PrimitiveMesh::Box, finishFrame,
                                     {0.0f, WALL_HEIGHT + 0.4f, 0.0f}, {ROAD_WIDTH + 0.4f, 0.8f, 0.4f})
                         ->GetComponent<engine::MeshRenderer>();
        Looks::AddLabel(scene, node, "Label", "FINISH", {0.0f, WALL_HEIGHT + 0.4f, -0.3f}, 0.6f);
        step->MultiplierCollider = multiplierVolume(scene, node);
        return node;
      }};

  return {"LevelEnd", [stepTemplate, finishTemplate](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("LevelEnd", parent);
            auto* levelEnd = node->AddComponent<LevelEnd>();
            levelEnd->StepLenght = 12.0f;  // room for a gate's 20 payment stripes in front of each wall
            levelEnd->StepCount = RemoteConfigManager::DEFAULT_LEVEL_END_STEP_COUNT;
            levelEnd->MultiplierInreaseAmount = 0.2f;
            levelEnd->FirstStepDistance = 12.0f;
            levelEnd->StepColorGradient.SetKeys(
                {{{0.2f, 0.85f, 0.35f}, 0.0f}, {{0.95f, 0.85f, 0.2f}, 0.5f}, {{0.95f, 0.25f, 0.25f}, 1.0f}}, {});
            levelEnd->LevelEndStepPrefab = stepTemplate;
            levelEnd->LevelEndFinishPrefab = finishTemplate;
            // The track starts at the node and runs on along +z past the finish.
            const float length =
                levelEnd->FirstStepDistance + levelEnd->StepLenght * static_cast<float>(levelEnd->StepCount) + 10.0f;
            Looks::AddShape(scene, node, "Road", PrimitiveMesh::Box, Looks::LevelEndTrack(),
                            {0.0f, -0.1f, length * 0.5f}, {ROAD_WIDTH, 0.2f, length});
            AddPlatform(scene, node, {0.0f, -0.1f, length * 0.5f}, {ROAD_WIDTH, 0.2f, length});
            Looks::AddShape(scene, node, "StartStripe", PrimitiveMesh::Box, Looks::LevelEndStripe(),
                            {0.0f, 0.01f, 0.25f}, {ROAD_WIDTH, 0.02f, 0.5f});
            Node* start = scene.CreateNode("LevelEndStart", node);
            start->SetLayer(LAYERS::LEVEL_END_START);
            AddTrigger(start, {ROAD_WIDTH, 2.0f, 0.5f}, {0.0f, 1.0f, 0.25f});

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

engine::Template LevelTemplates::CollectablePipe() {
  return {"CollectablePipe", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("CollectablePipe", parent);
            node->SetLayer(LAYERS::COLLECTABLE_PIPE);
            node->AddComponent<::CollectablePipe>();
            AddTrigger(node, {1.6f, 1.6f, 1.6f}, {0.0f, 0.8f, 0.0f});
            Node* holder = scene.CreateNode("PipeHolder", node);
            holder->SetLocalPosition({0.0f, 0.9f, 0.0f});
            Node* pipe = Looks::AddShape(scene, holder, "Pipe", PrimitiveMesh::Cylinder, Looks::Pipe(), glm::vec3(0.0f),
                                         {0.6f, 1.4f, 0.6f});
            pipe->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
            Node* canvas = scene.CreateNode("CanvasHolder", node);
            canvas->SetLocalPosition({0.0f, 2.2f, 0.0f});
            Looks::AddLabel(scene, canvas, "Label", "NEW PIPE", glm::vec3(0.0f), 0.35f);
            return node;
          }};
}

engine::Template LevelTemplates::CollectableKey() {
  return {"CollectableKey", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("CollectableKey", parent);
            node->SetLayer(LAYERS::COLLECTABLE_KEY);
            node->AddComponent<::CollectableKey>();
            AddTrigger(node, {1.4f, 1.6f, 1.4f}, {0.0f, 0.8f, 0.0f});
            Node* mesh = scene.CreateNode("Mesh", node);
            mesh->SetLocalPosition({0.0f, 1.0f, 0.0f});
            Looks::AddShape(scene, mesh, "Bow", PrimitiveMesh::Cylinder, Looks::Key(), {0.0f, 0.35f, 0.0f},
                            {0.6f, 0.12f, 0.6f})
                ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            Looks::AddShape(scene, mesh, "Shaft", PrimitiveMesh::Box, Looks::Key(), {0.0f, -0.15f, 0.0f},
                            {0.14f, 0.8f, 0.14f});
            Looks::AddShape(scene, mesh, "Bit", PrimitiveMesh::Box, Looks::Key(), {0.15f, -0.45f, 0.0f},
                            {0.3f, 0.14f, 0.14f});
            return node;
          }};
}

engine::Template LevelTemplates::DoublePressGate() {
  return {"DoublePressGate", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("DoublePressGate", parent);
            node->SetTag(TAGS::DOUBLE_PRESS_GATE);
            node->AddComponent<::DoublePressGate>();
            const float width = LevelGeometry::TRACK_HALF_WIDTH;
            AddTrigger(node, {width, 3.0f, 0.5f}, {0.0f, 1.5f, 0.0f});
            Looks::AddShape(scene, node, "Panel", PrimitiveMesh::Box, Looks::DoublePress(), {0.0f, 1.5f, 0.0f},
                            {width, 3.0f, 0.08f});
            Looks::AddLabel(scene, node, "Label", "x2 PRESS", {0.0f, 1.8f, -0.1f}, 0.6f);
            return node;
          }};
}

void LevelTemplates::Apply(PathManager* pathManager, LevelManager* levelManager, PoolManager* poolManager) {
  if (pathManager) {
    pathManager->HasCreatePath = true;
    pathManager->PathStepObject = PathStep();
    pathManager->HasLevelEnd = false;
  }
  if (levelManager && !levelManager->LevelEndObjectTemplate) levelManager->LevelEndObjectTemplate = LevelEndTrack();
  if (poolManager) {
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
  }
}
