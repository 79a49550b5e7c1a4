/*
 * Builds what the player picks up, namely the key, the new pipe and the money bundle, and the
 * particle burst that goes with collecting. Each pick-up is a root node with a layer, its
 * component and a trigger, and the visible parts hang below it so that they can move without the
 * trigger. The builders fill the component's references as they go, since the component relies on
 * finding its holders and model lists there. FillPoolPrefabs places the four templates in the
 * pool, growing its list when needed.
 */
#include "scene/templates/level/CollectableTemplates.h"

#include <array>
#include <cstddef>
#include <string>

#include "core/Constants.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "core/pool/CollectParticleObject.h"
#include "level/CollectableKey.h"
#include "level/CollectableMoney.h"
#include "level/CollectablePipe.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "scene/levels/LevelLooks.h"

namespace {

using engine::Material;
using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;
using Looks = LevelLooks;

// Unpacks 0xRRGGBB into channels from 0 to 1 with full opacity. 0x3498DB splits into 52, 152 and
// 219, which gives about 0.204, 0.596 and 0.859.
constexpr glm::vec4 Rgb(int hex) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
          static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// Returns the collider for a component that has to keep it, as the money bundle does.
engine::BoxCollider* AddTrigger(Node* node, const glm::vec3& size, const glm::vec3& center) {
  auto* volume = node->AddComponent<engine::BoxCollider>();
  volume->SetSize(size);
  volume->SetCenter(center);
  volume->SetIsTrigger(true);
  return volume;
}

// The ten pipe looks in catalogue order, matching the collector pipe's: the
// pipe's colour of that look and the ornament on its mouth.
struct PipeLook {
  // Both colours are packed as 0xRRGGBB and go through Rgb.
  int PipeColour;
  PrimitiveMesh Ornament;
  // Relative to the pipe's thickness: BuildPipeModel multiplies it by 0.45, so 1.3 becomes 0.585.
  glm::vec3 OrnamentScale;
  int OrnamentColour;
};
constexpr std::array<PipeLook, CollectableTemplates::PIPE_MODEL_COUNT> PIPE_LOOKS = {{
    {0x3498DB, PrimitiveMesh::Cylinder, {1.3f, 0.2f, 1.3f}, 0x2E86C1},
    {0x2ECC71, PrimitiveMesh::Sphere, {0.9f, 0.9f, 0.9f}, 0x27AE60},
    {0x9B59B6, PrimitiveMesh::Cone, {1.1f, 0.8f, 1.1f}, 0x8E44AD},
    {0xE67E22, PrimitiveMesh::RoundedBox, {1.2f, 0.5f, 1.2f}, 0xD35400},
    {0xE74C3C, PrimitiveMesh::Capsule, {0.6f, 0.9f, 0.6f}, 0xC0392B},
    {0x1ABC9C, PrimitiveMesh::Cylinder, {1.5f, 0.35f, 1.5f}, 0x16A085},
    {0xF1C40F, PrimitiveMesh::Sphere, {1.2f, 0.6f, 1.2f}, 0xF1C40F},
    {0x34495E, PrimitiveMesh::Box, {1.0f, 1.0f, 1.0f}, 0x2C3E50},
    {0xFF6FB5, PrimitiveMesh::Cone, {1.4f, 0.5f, 1.4f}, 0xFF6FB5},
    {0xD4AF37, PrimitiveMesh::RoundedBox, {1.5f, 0.8f, 1.5f}, 0xD4AF37},
}};

// The ten materials are built together on the first call and then stay at fixed addresses, so
// components and renderers can hold the pointer. look is not checked and must be below
// PIPE_MODEL_COUNT. Material names count from 1, look from 0.
const Material* PipeLookMaterial(std::size_t look) {
  static const std::array<Material, CollectableTemplates::PIPE_MODEL_COUNT> materials = [] {
    std::array<Material, CollectableTemplates::PIPE_MODEL_COUNT> m;
    for (std::size_t i = 0; i < m.size(); ++i)
      m[i] = Material("CollectablePipe" + std::to_string(i + 1), Rgb(PIPE_LOOKS[i].PipeColour));
    return m;
  }();
  return &materials[look];
}

// Works like PipeLookMaterial, with the same limit on look, but takes the ornament's colour.
const Material* OrnamentMaterial(std::size_t look) {
  static const std::array<Material, CollectableTemplates::PIPE_MODEL_COUNT> materials = [] {
    std::array<Material, CollectableTemplates::PIPE_MODEL_COUNT> m;
    for (std::size_t i = 0; i < m.size(); ++i)
      m[i] = Material("CollectablePipeHead" + std::to_string(i + 1), Rgb(PIPE_LOOKS[i].OrnamentColour));
    return m;
  }();
  return &materials[look];
}

// One pipe model: an elbow of pipe with the look's ornament on its mouth, at a
// third of the collector pipe's size.
Node* BuildPipeModel(Scene& scene, Node* holder, std::size_t look) {
  Node* model = scene.CreateNode("Pipe" + std::to_string(look + 1), holder);
  const Material& pipe = *PipeLookMaterial(look);
  // 1.1 tall and centred on the model, so its ends lie at y = -0.55 and 0.55.
  Looks::AddShape(scene, model, "Riser", PrimitiveMesh::Cylinder, pipe, {0.0f, 0.0f, 0.0f}, {0.45f, 1.1f, 0.45f});
  // The quarter turn about z lays the cylinder along x. Centred at 0.3 with a length of 0.6, it
  // runs from the riser's axis out to x = 0.6 at the riser's top end.
  Looks::AddShape(scene, model, "Arm", PrimitiveMesh::Cylinder, pipe, {0.3f, 0.55f, 0.0f}, {0.45f, 0.6f, 0.45f})
      ->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  const PipeLook& l = PIPE_LOOKS[look];
  // Sits just past the riser's lower end at y = -0.55, which serves as the mouth.
  Looks::AddShape(scene, model, "Ornament", l.Ornament, *OrnamentMaterial(look), {0.0f, -0.65f, 0.0f},
                  l.OrnamentScale * 0.45f);
  // All ten models share the holder's origin, so they would overlap if they started visible.
  model->SetActive(false);
  return model;
}

}  // namespace

engine::Template CollectableTemplates::CollectableKey() {
  return {"CollectableKey", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("CollectableKey", parent);
            node->SetLayer(LAYERS::COLLECTABLE_KEY);
            auto* key = node->AddComponent<::CollectableKey>();
            AddTrigger(node, {1.4f, 1.6f, 1.4f}, {0.0f, 0.8f, 0.0f});
            // A golden key standing upright, spinning about its shaft.
            Node* mesh = scene.CreateNode("Mesh", node);
            // The parts hang under a separate node, so spinning it leaves the trigger on the root
            // where it is.
            mesh->SetLocalPosition({0.0f, 1.0f, 0.0f});
            // A cylinder 0.12 thick, tipped by 90 degrees about x so that the disc stands upright.
            Looks::AddShape(scene, mesh, "Bow", PrimitiveMesh::Cylinder, Looks::Key(), {0.0f, 0.35f, 0.0f},
                            {0.6f, 0.12f, 0.6f})
                ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            Looks::AddShape(scene, mesh, "Shaft", PrimitiveMesh::Box, Looks::Key(), {0.0f, -0.15f, 0.0f},
                            {0.14f, 0.8f, 0.14f});
            Looks::AddShape(scene, mesh, "Bit", PrimitiveMesh::Box, Looks::Key(), {0.15f, -0.45f, 0.0f},
                            {0.3f, 0.14f, 0.14f});
            key->SpinHolder = mesh;
            key->Mesh = PrimitiveMesh::RoundedBox;
            key->Material = &Looks::Key();
            return node;
          }};
}

engine::Template CollectableTemplates::CollectablePipe() {
  return {"CollectablePipe", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("CollectablePipe", parent);
            node->SetLayer(LAYERS::COLLECTABLE_PIPE);
            auto* pipe = node->AddComponent<::CollectablePipe>();
            AddTrigger(node, {1.6f, 1.8f, 1.6f}, {0.0f, 0.9f, 0.0f});
            Node* holder = scene.CreateNode("PipeHolder", node);
            holder->SetLocalPosition({0.0f, 1.0f, 0.0f});
            for (std::size_t look = 0; look < PIPE_MODEL_COUNT; ++look) {
              // The three lists run in parallel: index i in each describes the same look, so they
              // must be filled, and later reordered, together.
              pipe->DefaultMeshObjects.push_back(BuildPipeModel(scene, holder, look));
              pipe->DefaultMeshes.push_back(PrimitiveMesh::Cylinder);
              pipe->DefaultMaterials.push_back(PipeLookMaterial(look));
            }
            // Offer order is put in at set-up; until then the catalogue order stands.
            pipe->MeshObjects = pipe->DefaultMeshObjects;
            // The working lists are copies, so reordering them leaves the catalogue order in the
            // Default lists intact.
            pipe->Meshes = pipe->DefaultMeshes;
            pipe->Materials = pipe->DefaultMaterials;
            Looks::AddShape(scene, node, "Pad", PrimitiveMesh::Cylinder, Looks::Pipe(), {0.0f, 0.03f, 0.0f},
                            {1.5f, 0.06f, 1.5f});
            // The label hangs beside PipeHolder, not under it, so turning or hiding the models
            // does not affect the text.
            Node* canvas = scene.CreateNode("CanvasHolder", node);
            canvas->SetLocalPosition({0.0f, 2.3f, 0.0f});
            Looks::AddLabel(scene, canvas, "Label", "NEW PIPE", glm::vec3(0.0f), 0.35f);
            pipe->PipeHolder = holder;
            pipe->CanvasHolder = canvas;
            return node;
          }};
}

engine::Template CollectableTemplates::CollectableMoney() {
  return {"CollectableMoney", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("CollectableMoney", parent);
            node->SetLayer(LAYERS::COLLECTABLE_MONEY);
            auto* money = node->AddComponent<::CollectableMoney>();
            money->Volume = AddTrigger(node, {1.4f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f});
            // A strapped stack of green notes with its worth above it.
            Looks::AddShape(scene, node, "Stack", PrimitiveMesh::RoundedBox, Looks::MoneyBundle(), {0.0f, 0.25f, 0.0f},
                            {1.2f, 0.5f, 0.7f});
            // Larger than the stack by 0.02 on each long side and at top and bottom, so the strap
            // shows around the notes instead of sharing their faces.
            Looks::AddShape(scene, node, "Band", PrimitiveMesh::Box, Looks::MoneyBundleBand(), {0.0f, 0.25f, 0.0f},
                            {0.25f, 0.54f, 0.74f});
            // The amount is read when the bundle is built and is the same constant for every
            // bundle.
            Looks::AddLabel(scene, node, "Label", "$" + std::to_string(Constants::COLLECTABLE_MONEY_COIN_AMOUNT),
                            {0.0f, BUNDLE_LABEL_HEIGHT, 0.0f}, 0.45f);
            return node;
          }};
}

engine::Template CollectableTemplates::CollectParticle() {
  return {"CollectParticleObject", [](Scene& scene, Node* parent) {
            Node* node = scene.CreateNode("CollectParticleObject", parent);
            auto* ps = node->AddComponent<engine::ParticleSystem>();
            // A short burst of small copies of the pick-up, thrown up and out.
            ps->SetOneBurst(0.8f, 12);
            // Pooled copies are made ahead of use, so a burst must not go off merely because its
            // node was created.
            ps->PlayOnAwake = false;
            ps->StartLifetime = engine::ParticleRange(0.5f, 0.8f);
            ps->StartSpeed = engine::ParticleRange(2.5f, 5.0f);
            ps->StartSize = engine::ParticleRange(0.15f, 0.3f);
            ps->Gravity = 1.0f;
            ps->Shape.Type = engine::ParticleShapeType::Sphere;
            ps->Shape.Radius = 0.4f;
            // Particles already thrown stay in the world and do not follow the node if it moves.
            ps->SimulationSpace = engine::ParticleSimulationSpace::World;
            // Pieces shrink to a fifth of their size: one that starts at 0.3 ends at 0.06.
            ps->SizeOverLifetime.SetKeys({{0.0f, 1.0f}, {1.0f, 0.2f}});
            ps->SetMesh(PrimitiveMesh::Box, &Looks::Key());
            node->AddComponent<CollectParticleObject>();
            return node;
          }};
}

// An entry that already has a prefab is left wholly untouched, including its type and size, so
// calling this again changes nothing.
void CollectableTemplates::FillPoolPrefabs(PoolManager& pools) {
  const struct {
    ObjectTypes Type;
    engine::Template (*Make)();
    int Size;
  } entries[] = {{ObjectTypes::CollectableKey, &CollectableKey, KEY_POOL_SIZE},
                 {ObjectTypes::CollectablePipe, &CollectablePipe, PIPE_POOL_SIZE},
                 {ObjectTypes::CollectableMoney, &CollectableMoney, MONEY_POOL_SIZE},
                 {ObjectTypes::CollectParticleObject, &CollectParticle, BURST_POOL_SIZE}};
  for (const auto& e : entries) {
    const auto index = static_cast<std::size_t>(e.Type);
    // The list is indexed by the enum value. For an index of 7 and a list of 5 it grows to 8. This
    // must come before the reference below is taken, because growing may move the entries.
    if (index >= pools.PoolPrefabs.size()) pools.PoolPrefabs.resize(index + 1);
    PoolPrefab& entry = pools.PoolPrefabs[index];
    if (entry.Prefab) continue;
    entry.Prefab = e.Make();
    entry.ObjectType = e.Type;
    entry.InitialPoolSize = e.Size;
  }
}
