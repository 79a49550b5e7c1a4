#include "scene/templates/machine/MachineTemplates.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "core/Constants.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "core/pool/BreakParticle.h"
#include "core/pool/CoinObject.h"
#include "core/pool/PoolParticleObject.h"
#include "machine/BankrollObject.h"
#include "machine/Collector.h"
#include "machine/LengthPart.h"
#include "machine/Machine.h"
#include "machine/MachineMeshHolder.h"
#include "machine/MachinePart.h"
#include "machine/MoneyObject.h"
#include "machine/PipeObject.h"
#include "machine/SpawnParts.h"
#include "machine/WidthPart.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/Player.h"

namespace {

using engine::Material;
using engine::MeshRenderer;
using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;

constexpr glm::vec4 Rgb(int hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

// Money tiers 0..6 (below 5, 10, 20, 50, 100, 200, and above), then the red
// tier of banknotes worth nothing or less.
constexpr std::array<glm::vec4, 8> TIER_COLOURS = {Rgb(0x9BE15D), Rgb(0x2ECC71), Rgb(0x1ABC9C), Rgb(0x3498DB),
                                                   Rgb(0x9B59B6), Rgb(0xF39C12), Rgb(0xF1C40F), Rgb(0xE74C3C)};
// Label colours on the banknotes: a dark ink of each tier colour.
constexpr std::array<glm::vec4, 8> INK_COLOURS = {Rgb(0x1E5631), Rgb(0x145A32), Rgb(0x0E6251), Rgb(0x1B4F72),
                                                  Rgb(0x4A235A), Rgb(0x7E5109), Rgb(0x7D6608), Rgb(0xFFFFFF)};
// Slot labels on the machine: bright enough to read over any look.
constexpr std::array<glm::vec4, 7> SLOT_LABEL_COLOURS = {Rgb(0xEAFAF1), Rgb(0xD5F5E3), Rgb(0xD1F2EB), Rgb(0xD6EAF8),
                                                         Rgb(0xEBDEF0), Rgb(0xFDEBD0), Rgb(0xFCF3CF)};
// The machine's money display: bright digits on a dark green screen.
constexpr glm::vec4 DISPLAY_DIGITS = Rgb(0x7CFF6B);
constexpr glm::vec4 DISPLAY_PLATE = Rgb(0x0B2A1A);
// Bundle tiers 0..6 (below 50, 100, 200, 500, 1000, 2000, and above); the last
// also colours a wrong shot's label.
constexpr std::array<glm::vec4, 7> BUNDLE_COLOURS = {Rgb(0x58D68D), Rgb(0x28B463), Rgb(0x17A589), Rgb(0x2E86C1),
                                                     Rgb(0x8E44AD), Rgb(0xE67E22), Rgb(0xF4D03F)};

// Shared materials live as long as the program: renderers only point at them.
const Material* TierMaterial(int tier) {
  static const std::array<Material, 8> materials = [] {
    std::array<Material, 8> m;
    for (int i = 0; i < 8; ++i)
      m[static_cast<std::size_t>(i)] = Material("MoneyTier" + std::to_string(i), TIER_COLOURS[i]);
    return m;
  }();
  return &materials[static_cast<std::size_t>(tier)];
}

const Material* PlainMaterial(const std::string& name, const glm::vec4& colour) {
  // A handful of fixed names, each keeping its first colour; map nodes never move.
  static std::map<std::string, Material> materials;
  auto it = materials.find(name);
  if (it == materials.end()) it = materials.emplace(name, Material(name, colour)).first;
  return &it->second;
}

const Material* PipeMaterial(int level) {
  static const std::array<Material, MachineTemplates::PIPE_LEVEL_COUNT + 1> materials = [] {
    constexpr std::array<int, MachineTemplates::PIPE_LEVEL_COUNT + 1> colours = {
        0x95A5A6, 0x3498DB, 0x2ECC71, 0x9B59B6, 0xE67E22, 0xE74C3C, 0x1ABC9C, 0xF1C40F, 0x34495E, 0xFF6FB5, 0xD4AF37};
    std::array<Material, MachineTemplates::PIPE_LEVEL_COUNT + 1> m;
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = Material("Pipe" + std::to_string(i), Rgb(colours[i]));
    return m;
  }();
  return &materials[static_cast<std::size_t>(level)];
}

MeshRenderer* AddMesh(Scene& scene, Node* parent, const char* name, PrimitiveMesh mesh, const Material* material,
                      const glm::vec3& position, const glm::vec3& scale) {
  Node* n = scene.CreateNode(name, parent);
  n->SetLocalPosition(position);
  n->SetLocalScale(scale);
  return n->AddComponent<MeshRenderer>(mesh, material);
}

engine::WorldText* AddLabel(Scene& scene, Node* parent, const char* name, const glm::vec3& position, float size,
                            const glm::vec4& colour, const char* text) {
  Node* n = scene.CreateNode(name, parent);
  n->SetLocalPosition(position);
  auto* label = n->AddComponent<engine::WorldText>(text);
  label->FontSize = size;
  label->Color = colour;
  return label;
}

// A trigger volume on the node, in the node's layer.
engine::BoxCollider* AddTrigger(Node* node, const glm::vec3& centre, const glm::vec3& size) {
  auto* box = node->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetCenter(centre);
  box->SetSize(size);
  return box;
}

// --- machine parts -----------------------------------------------------------

constexpr float PART_DEPTH = MachineTemplates::ROW_SPACING;
// The display faces the follow camera, which looks down on the machine at about 43 degrees.
constexpr float DISPLAY_TILT = 40.0f;
// The machine's volumes reach from just above the track (at rest) to over the
// body; pressed, they reach below the track top, which only banknotes and
// platforms share, and those layers are kept apart from the machine.
constexpr glm::vec3 PART_VOLUME_CENTRE{0.0f, 0.3f, 0.0f};
constexpr float PART_VOLUME_HEIGHT = 2.3f;

// A slot: the printing plate under the press (money-coloured, with a raised
// print face and the ram that drives it), the value printed on top of the press
// and the look-down point. The whole machine drops on every stamp, so the plates
// visibly come down on the track.
SpawnParts* AddSlot(Scene& scene, Node* parent, const char* name, float x, std::vector<MeshRenderer*>& plates,
                    std::vector<engine::WorldText*>& labels) {
  Node* slot = scene.CreateNode(name, parent);
  slot->SetLayer(LAYERS::SPAWN_PART);
  slot->SetLocalPosition({x, MachineTemplates::SLOT_HEIGHT, 0.0f});
  auto* spawn = slot->AddComponent<SpawnParts>();
  // The machine casts one soft shadow, from its bodies; its smaller parts add none.
  plates.push_back(AddMesh(scene, slot, "Plate", PrimitiveMesh::RoundedBox, TierMaterial(0), {0.0f, 0.07f, 0.0f},
                           {1.0f, 0.1f, 0.42f}));
  plates.back()->CastShadows = false;
  AddMesh(scene, slot, "Face", PrimitiveMesh::Box, PlainMaterial("PlateFace", Rgb(0xF4F6F7)), {0.0f, 0.015f, 0.0f},
          {0.72f, 0.03f, 0.28f})
      ->CastShadows = false;
  AddMesh(scene, slot, "Ram", PrimitiveMesh::Cylinder, PlainMaterial("PlateRam", Rgb(0x95A5A6)), {0.0f, 0.2f, 0.0f},
          {0.16f, 0.2f, 0.16f})
      ->CastShadows = false;
  // Printed flat over the press: turned to the camera, the labels of twelve rows
  // would stand in each other's way and in the way of the gates ahead.
  engine::WorldText* label = AddLabel(scene, slot, "Label", {0.0f, 1.1f, 0.0f}, 0.17f, SLOT_LABEL_COLOURS[0], "$1");
  label->FaceCamera = false;
  label->GetNode()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  labels.push_back(label);
  return spawn;
}

// The look of a row or column: body over the slots, the stamp head under it and
// an ink roller along its top (the roller is a child of the body, so it follows
// each look's proportions).
MachineMeshHolder* AddLookHolder(Scene& scene, Node* parent, float width) {
  Node* holder = scene.CreateNode("Look", parent);
  auto* look = holder->AddComponent<MachineMeshHolder>();
  const Material* bodyMaterial = PlainMaterial("MachineBody", glm::vec4(1.0f));
  look->Body = AddMesh(scene, holder, "Body", PrimitiveMesh::Box, bodyMaterial, {0.0f, 0.62f, 0.0f}, glm::vec3(1.0f));
  look->Head = AddMesh(scene, holder, "Head", PrimitiveMesh::Box, bodyMaterial, {0.0f, 0.24f, 0.0f}, glm::vec3(1.0f));
  look->Head->CastShadows = false;
  look->BodyBaseScale = {width, 0.55f, 0.44f};
  look->HeadBaseScale = {width * 0.92f, 0.16f, 0.4f};
  // In the body's units: the cylinder's axis laid across, sitting on the back edge of the top.
  MeshRenderer* roller = AddMesh(scene, look->Body->GetNode(), "Roller", PrimitiveMesh::Cylinder,
                                 PlainMaterial("InkRoller", Rgb(0x212F3D)), {0.0f, 0.62f, -0.28f},
                                 {0.3f, 0.94f, 0.4f});
  roller->GetNode()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  roller->CastShadows = false;
  return look;
}

Node* AddDoublePressPlate(Scene& scene, Node* parent, float width) {
  Node* plate = scene.CreateNode("DoublePress", parent);
  AddMesh(scene, plate, "Plate", PrimitiveMesh::RoundedBox, PlainMaterial("DoublePress", Rgb(0xFFD54F)),
          {0.0f, -0.28f, 0.0f}, {width * 0.9f, 0.5f, 0.4f});
  AddMesh(scene, plate, "Stripe", PrimitiveMesh::Box, PlainMaterial("DoublePressStripe", Rgb(0x6D4C41)),
          {0.0f, -0.28f, 0.21f}, {width * 0.7f, 0.12f, 0.02f});
  plate->SetActive(false);
  return plate;
}

void FillTierColours(std::vector<glm::vec4>& out) { out.assign(SLOT_LABEL_COLOURS.begin(), SLOT_LABEL_COLOURS.end()); }

WidthPart* AddColumn(Scene& scene, Node* row, int order) {
  const std::string name = "Column" + std::to_string(order);
  Node* node = scene.CreateNode(name, row);
  node->SetLayer(LAYERS::MACHINE);
  node->SetLocalPosition({MachineTemplates::ColumnX(order), 0.0f, 0.0f});
  auto* column = node->AddComponent<WidthPart>();
  AddTrigger(node, PART_VOLUME_CENTRE, {Constants::MONEY_HEIGHT, PART_VOLUME_HEIGHT, PART_DEPTH});
  column->MeshFilters.push_back(AddLookHolder(scene, node, Constants::MONEY_HEIGHT));
  column->SpawnParts.push_back(AddSlot(scene, node, "Slot", 0.0f, column->MeshRenderers, column->MoneyTexts));
  FillTierColours(column->MoneyTextColors);
  column->DoublePressObject = AddDoublePressPlate(scene, node, Constants::MONEY_HEIGHT);
  node->SetActive(false);
  return column;
}

LengthPart* AddRow(Scene& scene, Node* machine, int order) {
  const std::string name = order < 10 ? "Row0" + std::to_string(order) : "Row" + std::to_string(order);
  Node* node = scene.CreateNode(name, machine);
  node->SetLayer(LAYERS::MACHINE);
  node->SetLocalPosition({0.0f, 0.0f, -MachineTemplates::ROW_SPACING * static_cast<float>(order - 1)});
  auto* row = node->AddComponent<LengthPart>();
  AddTrigger(node, PART_VOLUME_CENTRE, {2.0f * Constants::MONEY_HEIGHT, PART_VOLUME_HEIGHT, PART_DEPTH});
  row->MeshFilters.push_back(AddLookHolder(scene, node, 2.0f * Constants::MONEY_HEIGHT));
  const float half = Constants::MONEY_HEIGHT / 2.0f;
  row->DefaultSpawnParts.push_back(AddSlot(scene, node, "SlotLeft", -half, row->MeshRenderers, row->MoneyTexts));
  row->DefaultSpawnParts.push_back(AddSlot(scene, node, "SlotRight", half, row->MeshRenderers, row->MoneyTexts));
  FillTierColours(row->MoneyTextColors);
  row->DoublePressObject = AddDoublePressPlate(scene, node, 2.0f * Constants::MONEY_HEIGHT);
  for (int c = 1; c <= MachineTemplates::COLUMN_COUNT; ++c) row->WidthParts.push_back(AddColumn(scene, node, c));
  node->SetActive(false);
  return row;
}

engine::ParticleSystem* AddGlow(Scene& scene, Node* parent, const char* name, const glm::vec3& position) {
  Node* n = scene.CreateNode(name, parent);
  n->SetLocalPosition(position);
  auto* ps = n->AddComponent<engine::ParticleSystem>();
  ps->Duration = 1.0f;
  ps->Looping = true;
  ps->PlayOnAwake = true;
  ps->StartLifetime = engine::ParticleRange(0.6f, 0.9f);
  ps->StartSpeed = engine::ParticleRange(0.4f, 0.9f);
  ps->StartSize = engine::ParticleRange(0.12f, 0.22f);
  ps->RateOverTime = 8.0f;
  ps->MaxParticles = 24;
  ps->Shape.Type = engine::ParticleShapeType::Sphere;
  ps->Shape.Radius = 0.35f;
  ps->StartColor = TIER_COLOURS[0];
  ps->ColorOverLifetime.SetKeys({{glm::vec3(1.0f), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  return ps;
}

Node* BuildMachine(Scene& scene, Node* parent) {
  Node* root = scene.CreateNode("Machine", parent);
  root->SetLayer(LAYERS::MACHINE);
  // One kinematic body: the machine's own volumes never report each other.
  auto* body = root->AddComponent<engine::RigidBody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* machine = root->AddComponent<Machine>();

  Node* mainPart = scene.CreateNode("MainPart", root);
  mainPart->SetLayer(LAYERS::MACHINE);
  mainPart->AddComponent<MachinePart>()->MainPart = true;
  AddTrigger(mainPart, PART_VOLUME_CENTRE, {2.0f * Constants::MONEY_HEIGHT, PART_VOLUME_HEIGHT, PART_DEPTH});

  // The money display: a screen on two posts over the front row, tilted back so
  // the camera behind the machine looks straight at it; the digits are printed on
  // the screen's face, in front of it, so no part of the board can hide them.
  Node* screen = scene.CreateNode("DisplayScreen", root);
  screen->SetLocalPosition({0.0f, 2.05f, 0.25f});
  screen->SetLocalEulerAngles({DISPLAY_TILT, 0.0f, 0.0f});
  AddMesh(scene, screen, "Frame", PrimitiveMesh::RoundedBox, PlainMaterial("DisplayFrame", Rgb(0xF1C40F)),
          {0.0f, 0.0f, 0.1f}, {2.3f, 0.86f, 0.08f})
      ->CastShadows = false;
  // A screen glows by itself: unlit, it keeps its colour under any light.
  static const Material board = [] {
    Material m("DisplayBoard", DISPLAY_PLATE);
    m.Unlit = true;
    return m;
  }();
  AddMesh(scene, screen, "Board", PrimitiveMesh::RoundedBox, &board, {0.0f, 0.0f, 0.06f}, {2.1f, 0.7f, 0.04f})
      ->CastShadows = false;
  for (float side : {-0.8f, 0.8f})
    AddMesh(scene, root, side < 0.0f ? "DisplayPostLeft" : "DisplayPostRight", PrimitiveMesh::Cylinder,
            PlainMaterial("DisplayPost", Rgb(0x7F8C8D)), {side, 1.45f, 0.25f}, {0.1f, 1.0f, 0.1f})
        ->CastShadows = false;
  machine->DisplayText = AddLabel(scene, screen, "Display", glm::vec3(0.0f), 0.42f, DISPLAY_DIGITS, "$0");
  machine->DisplayText->FaceCamera = false;
  machine->DisplayText->OutlineColor = glm::vec4(0.0f);

  machine->EvolveParticles.push_back(AddGlow(scene, root, "GlowLeft", {-1.5f, 0.6f, -0.5f}));
  machine->EvolveParticles.push_back(AddGlow(scene, root, "GlowRight", {1.5f, 0.6f, -0.5f}));
  machine->ParticleColors.assign(TIER_COLOURS.begin(), TIER_COLOURS.begin() + Machine::TIER_COUNT);
  machine->MoneyObjectColors.assign(INK_COLOURS.begin(), INK_COLOURS.end());
  for (int tier = 0; tier < Machine::TIER_COUNT; ++tier) machine->ColorMaterials.push_back(TierMaterial(tier));

  machine->DefaultMachineMeshes = MachineTemplates::MachineLooks();
  // Entry 0 is the starting look; the others are filled in offer order at start-up.
  machine->MachineMeshes.assign(machine->DefaultMachineMeshes.size(), machine->DefaultMachineMeshes[0]);

  for (int r = 1; r <= MachineTemplates::ROW_COUNT; ++r) machine->LengthParts.push_back(AddRow(scene, root, r));
  return root;
}

// --- pooled objects ------------------------------------------------------------

Node* BuildBanknote(Scene& scene, Node* parent) {
  Node* root = scene.CreateNode("Money", parent);
  root->SetLayer(LAYERS::MONEY);
  auto* money = root->AddComponent<MoneyObject>();
  // One print cell: banknotes that lie edge to edge on the grid do not overlap.
  money->Volume = AddTrigger(root, glm::vec3(0.0f), {Constants::MONEY_HEIGHT, 0.04f, Constants::MONEY_WIDTH});
  // Every banknote of the pool carries these, so each look is one node with a
  // paper and one printed mark: the eight tiers differ in colour, in the mark
  // (a seal, a portrait oval, a band, a star, a gold bar...) and richer bills
  // stand thicker.
  const glm::vec3 bill{Constants::MONEY_HEIGHT * 0.94f, 0.03f, Constants::MONEY_WIDTH * 0.9f};
  auto look = [&](const std::string& name, PrimitiveMesh mesh, const Material* material, float thickness) {
    const float height = bill.y * thickness;
    Node* node = scene.CreateNode(name, root);
    MeshRenderer* paper = AddMesh(scene, node, "Paper", mesh, material, {0.0f, height / 2.0f - 0.015f, 0.0f},
                                  {bill.x, height, bill.z});
    paper->Roundness = 0.3f;
    return node;
  };
  struct Print {
    PrimitiveMesh Mesh;
    glm::vec3 Scale;  // of the bill
    float X;          // across the bill
    int Ink;
  };
  // The mark of each tier, printed left of the value so both read.
  constexpr std::array<Print, MoneyObject::TIER_COUNT> PRINTS = {{
      {PrimitiveMesh::Cylinder, {0.22f, 1.0f, 0.5f}, -0.3f, 0xE9F7EF},   // a pale seal
      {PrimitiveMesh::Sphere, {0.2f, 1.0f, 0.62f}, -0.3f, 0xFDFEFE},     // a portrait oval
      {PrimitiveMesh::Box, {0.12f, 1.0f, 0.92f}, -0.33f, 0x0B5345},     // a dark band
      {PrimitiveMesh::Cylinder, {0.26f, 1.0f, 0.6f}, -0.3f, 0xF7DC6F},   // a gold seal
      {PrimitiveMesh::Cone, {0.26f, 1.0f, 0.62f}, -0.3f, 0xF5EEF8},     // a crest
      {PrimitiveMesh::RoundedBox, {0.24f, 1.0f, 0.7f}, -0.3f, 0x6E2C00}, // a bronze plate
      {PrimitiveMesh::Box, {0.28f, 1.0f, 0.8f}, -0.3f, 0x7D6608},       // a gold bar
      {PrimitiveMesh::Box, {0.9f, 1.0f, 0.12f}, 0.0f, 0x641E16},        // the red bill's cross band
  }};
  for (int tier = 0; tier < MoneyObject::TIER_COUNT; ++tier) {
    const bool red = tier == MoneyObject::RED_TIER;
    const bool rich = tier >= 4 && !red;
    const float thickness = red ? 1.0f : 1.0f + 0.35f * static_cast<float>(tier);
    Node* node = look("Look" + std::to_string(tier), rich ? PrimitiveMesh::RoundedBox : PrimitiveMesh::Box,
                      TierMaterial(tier), thickness);
    const Print& p = PRINTS[static_cast<std::size_t>(tier)];
    const float top = bill.y * thickness - 0.015f;
    MeshRenderer* mark = AddMesh(scene, node, "Print", p.Mesh, PlainMaterial("MoneyPrint" + std::to_string(tier), Rgb(p.Ink)),
                                 {p.X * bill.x, top + 0.004f, 0.0f}, {p.Scale.x * bill.x, 0.01f, p.Scale.z * bill.z});
    mark->CastShadows = false;
    node->SetActive(tier == 0);
    money->MoneyObjects.push_back(node);
  }
  money->GrayMeshObject = look("Gray", PrimitiveMesh::Box, PlainMaterial("MoneyGray", Rgb(0x808B96)), 1.0f);
  money->GrayMeshObject->SetActive(false);
  // The value is printed on the bill, right of its mark.
  money->ValueText = AddLabel(scene, root, "Value", {0.12f, 0.1f, 0.0f}, 0.17f, INK_COLOURS[0], "$0");
  money->ValueText->FaceCamera = false;
  money->ValueText->OutlineColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.35f);
  money->ValueText->GetNode()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  for (int tier = 0; tier < MoneyObject::TIER_COUNT; ++tier) {
    const glm::vec3 c(TIER_COLOURS[static_cast<std::size_t>(tier)]);
    money->Gradients.emplace_back(std::initializer_list<engine::GradientColorKey>{{c, 0.0f}, {glm::vec3(1.0f), 1.0f}},
                                  std::initializer_list<engine::GradientAlphaKey>{{1.0f, 0.0f}, {0.0f, 1.0f}});
  }
  return root;
}

constexpr float BUNDLE_ACROSS = 0.72f;

Node* BuildBankroll(Scene& scene, Node* parent) {
  Node* root = scene.CreateNode("Bankroll", parent);
  root->SetLayer(LAYERS::BANKROLL);
  auto* body = root->AddComponent<engine::RigidBody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* bundle = root->AddComponent<BankrollObject>();
  bundle->BoxCollider = root->AddComponent<engine::BoxCollider>();
  // One landing place wide (the gun's grid is 0.78 across): a wider bundle would
  // cover its neighbours' places, and no area wider than a cell could fill.
  bundle->BoxCollider->SetSize({BUNDLE_ACROSS, 0.5f, Constants::BANKROLL_WIDTH});
  bundle->BoxCollider->SetEnabled(false);
  bundle->CapsuleCollider = root->AddComponent<engine::CapsuleCollider>();
  bundle->CapsuleCollider->SetDirection(0);
  bundle->CapsuleCollider->SetRadius(0.25f);
  bundle->CapsuleCollider->SetHeight(BUNDLE_ACROSS);
  bundle->CapsuleCollider->SetEnabled(false);

  bundle->MeshHolder = scene.CreateNode("MeshHolder", root);
  for (int tier = 0; tier < BankrollObject::TIER_COUNT; ++tier) {
    const std::string name = "Tier" + std::to_string(tier);
    Node* look = scene.CreateNode(name, bundle->MeshHolder);
    const float height = 0.22f + 0.04f * static_cast<float>(tier);
    AddMesh(scene, look, "Stack", tier >= 5 ? PrimitiveMesh::RoundedBox : PrimitiveMesh::Box,
            PlainMaterial("Bundle" + std::to_string(tier), BUNDLE_COLOURS[static_cast<std::size_t>(tier)]),
            {0.0f, height / 2.0f - 0.25f, 0.0f}, {BUNDLE_ACROSS * 0.95f, height, Constants::BANKROLL_WIDTH * 0.95f});
    AddMesh(scene, look, "Band", PrimitiveMesh::Box, PlainMaterial("BundleBand", Rgb(0xFDFEFE)),
            {0.0f, height / 2.0f - 0.25f, 0.0f}, {0.18f, height + 0.02f, Constants::BANKROLL_WIDTH});
    look->SetActive(tier == 0);
    bundle->Meshes.push_back(look);
  }
  bundle->Red = scene.CreateNode("Red", bundle->MeshHolder);
  AddMesh(scene, bundle->Red, "Stack", PrimitiveMesh::Box, PlainMaterial("BundleRed", Rgb(0xE74C3C)), glm::vec3(0.0f),
          {BUNDLE_ACROSS * 0.95f, 0.3f, Constants::BANKROLL_WIDTH * 0.95f});
  bundle->Red->SetActive(false);
  bundle->Colors.assign(BUNDLE_COLOURS.begin(), BUNDLE_COLOURS.end());
  bundle->Colors.back() = Rgb(0xE74C3C);
  bundle->ValueText = AddLabel(scene, root, "Value", {0.0f, 0.45f, 0.0f}, 0.3f, BUNDLE_COLOURS[0], "0");
  return root;
}

Node* BuildCoinPopup(Scene& scene, Node* parent) {
  Node* root = scene.CreateNode("CoinObject", parent);
  auto* coin = root->AddComponent<CoinObject>();
  coin->Text = AddLabel(scene, root, "Text", {0.3f, 0.0f, 0.0f}, 1.2f, Rgb(0xF7DC6F), "0");
  Node* icon = AddMesh(scene, root, "Coin", PrimitiveMesh::Cylinder, PlainMaterial("Coin", Rgb(0xF1C40F)),
                       {-0.8f, 0.0f, 0.0f}, {0.7f, 0.12f, 0.7f})
                   ->GetNode();
  icon->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  return root;
}

void SetUpBurst(engine::ParticleSystem& ps, float duration, int count) {
  ps.SetOneBurst(duration, count);
  ps.PlayOnAwake = false;
}

Node* BuildBreakEffect(Scene& scene, Node* parent) {
  Node* root = scene.CreateNode("BreakParticle", parent);
  auto* ps = root->AddComponent<engine::ParticleSystem>();
  SetUpBurst(*ps, 1.0f, 14);
  ps->StartLifetime = engine::ParticleRange(0.6f, 0.9f);
  ps->StartSpeed = engine::ParticleRange(3.0f, 6.0f);
  ps->StartSize = engine::ParticleRange(0.12f, 0.28f);
  ps->Gravity = 1.5f;
  ps->Shape.Type = engine::ParticleShapeType::Sphere;
  ps->Shape.Radius = 0.3f;
  ps->SimulationSpace = engine::ParticleSimulationSpace::World;  // chunks stay where the machine left them
  ps->SetMesh(PrimitiveMesh::Box, PlainMaterial("BreakChunk", Rgb(0xBDC3C7)));
  ps->SizeOverLifetime.SetKeys({{0.0f, 1.0f}, {1.0f, 0.3f}});
  root->AddComponent<BreakParticle>();
  return root;
}

Node* BuildPrintEffect(Scene& scene, Node* parent) {
  Node* root = scene.CreateNode("SpawnMoneyParticle", parent);
  auto* ps = root->AddComponent<engine::ParticleSystem>();
  SetUpBurst(*ps, 0.4f, 6);
  ps->StartLifetime = engine::ParticleRange(0.25f, 0.4f);
  ps->StartSpeed = engine::ParticleRange(1.5f, 3.0f);
  ps->StartSize = engine::ParticleRange(0.15f, 0.3f);
  ps->Shape.Type = engine::ParticleShapeType::Cone;
  ps->Shape.Angle = 35.0f;
  ps->Shape.Radius = 0.3f;
  auto* effect = root->AddComponent<PoolParticleObject>();
  Node* sparkle = scene.CreateNode("Sparkle", root);
  auto* child = sparkle->AddComponent<engine::ParticleSystem>();
  SetUpBurst(*child, 0.4f, 8);
  child->StartLifetime = engine::ParticleRange(0.2f, 0.35f);
  child->StartSpeed = engine::ParticleRange(0.5f, 1.5f);
  child->StartSize = engine::ParticleRange(0.05f, 0.1f);
  child->Shape.Type = engine::ParticleShapeType::Sphere;
  child->Shape.Radius = 0.4f;
  effect->ChildParticle = child;
  return root;
}

// --- the runner's parts ----------------------------------------------------------

Node* BuildPipeHead(Scene& scene, Node* parent, int level) {
  // Ten ornaments for the pipe's mouth, in catalogue order.
  struct Ornament {
    PrimitiveMesh Mesh;
    glm::vec3 Scale;
    int Colour;
  };
  constexpr std::array<Ornament, MachineTemplates::PIPE_LEVEL_COUNT> ORNAMENTS = {{
      {PrimitiveMesh::Cylinder, {1.3f, 0.2f, 1.3f}, 0x2E86C1},
      {PrimitiveMesh::Sphere, {0.9f, 0.9f, 0.9f}, 0x27AE60},
      {PrimitiveMesh::Cone, {1.1f, 0.8f, 1.1f}, 0x8E44AD},
      {PrimitiveMesh::RoundedBox, {1.2f, 0.5f, 1.2f}, 0xD35400},
      {PrimitiveMesh::Capsule, {0.6f, 0.9f, 0.6f}, 0xC0392B},
      {PrimitiveMesh::Cylinder, {1.5f, 0.35f, 1.5f}, 0x16A085},
      {PrimitiveMesh::Sphere, {1.2f, 0.6f, 1.2f}, 0xF1C40F},
      {PrimitiveMesh::Box, {1.0f, 1.0f, 1.0f}, 0x2C3E50},
      {PrimitiveMesh::Cone, {1.4f, 0.5f, 1.4f}, 0xFF6FB5},
      {PrimitiveMesh::RoundedBox, {1.5f, 0.8f, 1.5f}, 0xD4AF37},
  }};
  const Ornament& o = ORNAMENTS[static_cast<std::size_t>(level)];
  const std::string name = "Head" + std::to_string(level + 1);
  Node* head = scene.CreateNode(name, parent);
  head->SetLocalPosition({0.0f, 1.1f, 0.0f});
  AddMesh(scene, head, "Ornament", o.Mesh, PlainMaterial(name, Rgb(o.Colour)), glm::vec3(0.0f), o.Scale);
  head->SetActive(false);
  return head;
}

}  // namespace

// --- public ----------------------------------------------------------------------

float MachineTemplates::ColumnX(int order) {
  // Orders 1, 3, 5 go out on the left, 2, 4, 6 on the right; each pair one cell further out.
  const int pair = (order + 1) / 2;  // 1, 1, 2, 2, 3, 3
  const float x = Constants::MONEY_HEIGHT * (static_cast<float>(pair) + 0.5f);
  return order % 2 != 0 ? -x : x;
}

std::vector<MachineMesh> MachineTemplates::MachineLooks() {
  using P = PrimitiveMesh;
  return {
      {"Classic Press",
       P::RoundedBox,
       {1.0f, 1.0f, 1.0f},
       Rgb(0x2E86C1),
       0.2f,
       P::Box,
       {1.0f, 1.0f, 1.0f},
       Rgb(0xF4D03F)},
      {"Mint Roller",
       P::RoundedBox,
       {1.0f, 1.1f, 1.0f},
       Rgb(0x48C9B0),
       0.35f,
       P::Cylinder,
       {0.9f, 1.2f, 0.9f},
       Rgb(0x117864)},
      {"Copper Drum", P::Cylinder, {1.0f, 1.2f, 0.95f}, Rgb(0xCA6F1E), 0.1f, P::Box, {1.0f, 0.9f, 1.0f}, Rgb(0x6E2C00)},
      {"Royal Seal",
       P::RoundedBox,
       {1.0f, 1.25f, 1.0f},
       Rgb(0x7D3C98),
       0.25f,
       P::RoundedBox,
       {1.0f, 1.3f, 1.0f},
       Rgb(0xF4D03F)},
      {"Red Capsule", P::Capsule, {1.0f, 1.0f, 1.0f}, Rgb(0xC0392B), 0.1f, P::Box, {0.95f, 1.0f, 1.0f}, Rgb(0x641E16)},
      {"Steel Dome",
       P::Sphere,
       {1.0f, 1.4f, 1.0f},
       Rgb(0xAAB7B8),
       0.1f,
       P::Cylinder,
       {1.0f, 1.0f, 1.0f},
       Rgb(0x566573)},
      {"Gold Bar", P::RoundedBox, {1.0f, 0.9f, 1.0f}, Rgb(0xD4AC0D), 0.15f, P::Box, {1.0f, 1.1f, 1.0f}, Rgb(0x7D6608)},
      {"Ocean Tank", P::Box, {1.0f, 1.3f, 0.9f}, Rgb(0x2874A6), 0.1f, P::Sphere, {0.8f, 1.6f, 1.0f}, Rgb(0xAED6F1)},
      {"Forest Mill",
       P::RoundedBox,
       {1.0f, 1.15f, 1.0f},
       Rgb(0x1E8449),
       0.45f,
       P::Cone,
       {0.9f, 1.6f, 0.9f},
       Rgb(0x145A32)},
      {"Candy Press",
       P::Capsule,
       {1.0f, 1.2f, 0.9f},
       Rgb(0xEC7063),
       0.1f,
       P::Sphere,
       {0.9f, 1.4f, 1.0f},
       Rgb(0xFADBD8)},
      {"Night Vault",
       P::Box,
       {1.0f, 1.35f, 1.0f},
       Rgb(0x1C2833),
       0.1f,
       P::RoundedBox,
       {1.0f, 1.2f, 1.0f},
       Rgb(0x5DADE2)},
      {"Lava Forge", P::Cylinder, {1.0f, 1.0f, 1.0f}, Rgb(0xE67E22), 0.1f, P::Cone, {1.0f, 1.5f, 1.0f}, Rgb(0x922B21)},
      {"Ice Block",
       P::RoundedBox,
       {1.0f, 1.05f, 1.0f},
       Rgb(0xD6EAF8),
       0.2f,
       P::Cylinder,
       {1.0f, 0.8f, 1.0f},
       Rgb(0x5DADE2)},
      {"Emerald Safe",
       P::Box,
       {1.0f, 1.2f, 1.0f},
       Rgb(0x117A65),
       0.1f,
       P::Cylinder,
       {0.95f, 1.3f, 0.95f},
       Rgb(0xF7DC6F)},
      {"Sunset Orb",
       P::Sphere,
       {1.0f, 1.2f, 1.0f},
       Rgb(0xF5B041),
       0.1f,
       P::RoundedBox,
       {1.0f, 1.0f, 1.0f},
       Rgb(0xA04000)},
      {"Neon Stamp", P::RoundedBox, {1.0f, 1.0f, 1.0f}, Rgb(0xE91E63), 0.3f, P::Box, {1.0f, 1.2f, 1.0f}, Rgb(0x00E5FF)},
      {"Platinum Capsule",
       P::Capsule,
       {1.0f, 1.3f, 1.0f},
       Rgb(0xE5E7E9),
       0.1f,
       P::Cone,
       {1.0f, 1.2f, 1.0f},
       Rgb(0x7B7D7D)},
      {"Diamond Tower",
       P::Box,
       {0.95f, 1.6f, 0.95f},
       Rgb(0x85C1E9),
       0.1f,
       P::Sphere,
       {1.0f, 1.5f, 1.0f},
       Rgb(0xFDFEFE)},
  };
}

engine::Template MachineTemplates::MakeMachine() { return {"Machine", BuildMachine}; }
engine::Template MachineTemplates::MakeBanknote() { return {"Money", BuildBanknote}; }
engine::Template MachineTemplates::MakeBankroll() { return {"Bankroll", BuildBankroll}; }
engine::Template MachineTemplates::MakeCoinPopup() { return {"CoinObject", BuildCoinPopup}; }
engine::Template MachineTemplates::MakeBreakEffect() { return {"BreakParticle", BuildBreakEffect}; }
engine::Template MachineTemplates::MakePrintEffect() { return {"SpawnMoneyParticle", BuildPrintEffect}; }

void MachineTemplates::FillPoolPrefabs(PoolManager& pools) {
  auto set = [&pools](ObjectTypes type, engine::Template prefab, int size) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= pools.PoolPrefabs.size()) pools.PoolPrefabs.resize(index + 1);
    PoolPrefab& entry = pools.PoolPrefabs[index];
    entry.Prefab = std::move(prefab);
    entry.ObjectType = type;
    entry.InitialPoolSize = size;
  };
  set(ObjectTypes::Money, MakeBanknote(), MONEY_POOL_SIZE);
  set(ObjectTypes::BrakeParticle, MakeBreakEffect(), BREAK_EFFECT_POOL_SIZE);
  set(ObjectTypes::Bankroll, MakeBankroll(), BANKROLL_POOL_SIZE);
  set(ObjectTypes::CoinObject, MakeCoinPopup(), COIN_POPUP_POOL_SIZE);
  set(ObjectTypes::SpawnMoneyParticle, MakePrintEffect(), PRINT_EFFECT_POOL_SIZE);
}

MachineTemplates::PlayerParts MachineTemplates::BuildPlayerParts(engine::Scene& scene, Player& player) {
  PlayerParts parts;
  Node* runner = player.GetNode();

  Node* machineNode = scene.Instantiate(MakeMachine(), runner);
  machineNode->SetLocalPosition({0.0f, MACHINE_REST_HEIGHT, 0.0f});
  parts.Machine = machineNode->GetComponent<::Machine>();

  // The collector: the pipe's mouth, 9 behind, with a volume wide enough to
  // take banknotes anywhere on the level-end band wherever the runner steers.
  Node* collectorNode = scene.CreateNode("Collector", runner);
  collectorNode->SetLayer(LAYERS::COLLECTOR);
  collectorNode->SetLocalPosition({0.0f, 0.0f, COLLECTOR_Z});
  parts.Collector = collectorNode->AddComponent<::Collector>();
  AddTrigger(collectorNode, {0.0f, 0.4f, 0.0f}, {4.0f * Machine::LEVEL_END_PRINT_BAND, 0.9f, 1.0f});
  // The pipe's mouth: a funnel over the track with a rim, and the riser that
  // climbs from it to the pipe overhead.
  AddMesh(scene, collectorNode, "Mouth", PrimitiveMesh::Cone, PipeMaterial(0), {0.0f, 0.45f, 0.0f},
          {1.6f, 0.7f, 1.6f})
      ->GetNode()
      ->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});  // wide end up
  AddMesh(scene, collectorNode, "Rim", PrimitiveMesh::Cylinder, PlainMaterial("PipeRim", Rgb(0x2C3E50)),
          {0.0f, 0.12f, 0.0f}, {1.7f, 0.1f, 1.7f});
  MeshRenderer* riser = AddMesh(scene, collectorNode, "Riser", PrimitiveMesh::Cylinder, PipeMaterial(0),
                                {0.0f, 1.55f, 0.0f}, {0.45f, 1.7f, 0.45f});

  // The pipe rig: a root the runner drags along, 4 behind it and out on the left.
  Node* pipe = scene.CreateNode("Pipe");
  pipe->SetPosition({-5.2f, 0.0f, runner->Position().z - 4.0f});
  parts.Pipe = pipe;
  Node* pipeShort = scene.CreateNode("PipeShort", pipe);
  pipeShort->SetLocalPosition({0.0f, 2.4f, 0.0f});
  // Unit-long pieces the runner stretches: the cylinder's axis laid along x here, along z below.
  auto* shortMesh = AddMesh(scene, pipeShort, "Mesh", PrimitiveMesh::Cylinder, PipeMaterial(0), {0.5f, 0.0f, 0.0f},
                            {0.45f, 1.0f, 0.45f});
  shortMesh->GetNode()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  Node* pipeLong = scene.CreateNode("PipeLong", pipe);
  pipeLong->SetLocalPosition({0.0f, 2.4f, 0.0f});
  auto* longMesh = AddMesh(scene, pipeLong, "Mesh", PrimitiveMesh::Cylinder, PipeMaterial(0), {0.0f, 0.0f, 0.5f},
                           {0.45f, 1.0f, 0.45f});
  longMesh->GetNode()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  // The joints follow the runner's x (the runner sets it); the riser climbs from the mouth.
  Node* zero = scene.CreateNode("Zero", pipe);
  zero->SetLocalPosition({5.2f, 0.6f, COLLECTOR_Z + 4.0f});
  Node* first = scene.CreateNode("First", pipe);
  first->SetLocalPosition({5.2f, 1.2f, COLLECTOR_Z + 4.0f});
  first->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // its z points up the riser
  Node* fourth = scene.CreateNode("Fourth", pipe);
  fourth->SetLocalPosition({0.0f, 2.4f, 500.0f});
  // Second and Third ride with the runner: over the mouth, then forward to the cross piece.
  Node* second = scene.CreateNode("Second", runner);
  second->SetLocalPosition({0.0f, 2.4f, COLLECTOR_Z + 0.5f});
  Node* third = scene.CreateNode("Third", runner);
  third->SetLocalPosition({-1.2f, 2.4f, -4.0f});

  // Banknotes fly through the pipe as children of its joints and of the runner,
  // many at a time after a sweep over a full field.
  for (Node* joint : {zero, first, runner}) joint->ReserveChildren(joint->ChildCount() + ::Collector::COLLECTS_AHEAD);
  parts.Collector->Zero = zero;
  parts.Collector->First = first;
  parts.Collector->Second = second;
  parts.Collector->Third = third;
  parts.Collector->Fourth = fourth;

  parts.PipeObject = pipe->AddComponent<::PipeObject>();
  // Elbows where the pipe turns, and flanges along it, in the pipe's material.
  MeshRenderer* elbowHigh =
      AddMesh(scene, second, "Elbow", PrimitiveMesh::Sphere, PipeMaterial(0), glm::vec3(0.0f), glm::vec3(0.62f));
  MeshRenderer* elbowFront =
      AddMesh(scene, third, "Elbow", PrimitiveMesh::Sphere, PipeMaterial(0), glm::vec3(0.0f), glm::vec3(0.62f));
  AddMesh(scene, collectorNode, "Flange", PrimitiveMesh::Cylinder, PlainMaterial("PipeRim", Rgb(0x2C3E50)),
          {0.0f, 0.9f, 0.0f}, {0.62f, 0.1f, 0.62f})
      ->CastShadows = false;
  parts.PipeObject->MeshRenderers = {shortMesh, longMesh, collectorNode->Find("Mouth")->GetComponent<MeshRenderer>(),
                                     riser, elbowHigh, elbowFront};
  for (int level = 0; level < PIPE_LEVEL_COUNT; ++level)
    parts.PipeObject->DefaultPipeHeaders.push_back(BuildPipeHead(scene, collectorNode, level));
  parts.PipeObject->PipeHeaders = parts.PipeObject->DefaultPipeHeaders;
  for (int level = 0; level <= PIPE_LEVEL_COUNT; ++level)
    parts.PipeObject->DefaultPipeMaterials.push_back(PipeMaterial(level));
  parts.PipeObject->PipeMaterials = parts.PipeObject->DefaultPipeMaterials;

  player.Machine = parts.Machine;
  player.Collector = parts.Collector;
  player.PipeObject = parts.PipeObject;
  player.Pipe = pipe;
  player.PipeShort = pipeShort;
  player.PipeLong = pipeLong;
  player.Zero = zero;
  player.First = first;
  player.Fourth = fourth;
  return parts;
}

void MachineTemplates::ConfigurePhysicsLayers(engine::PhysicsWorld& world) {
  for (int layer : {LAYERS::MACHINE, LAYERS::SPAWN_PART, LAYERS::PLATFORM})
    world.SetLayerCollision(LAYERS::MONEY, layer, false);
  world.SetLayerCollision(LAYERS::MACHINE, LAYERS::MACHINE, false);
  world.SetLayerCollision(LAYERS::MACHINE, LAYERS::PLATFORM, false);
  // The collector only ever takes banknotes.
  for (int layer = 0; layer < 32; ++layer)
    if (layer != LAYERS::MONEY) world.SetLayerCollision(LAYERS::COLLECTOR, layer, false);
}
