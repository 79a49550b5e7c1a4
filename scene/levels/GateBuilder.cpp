#include <fmt/format.h>

#include "core/LAYERS.h"
#include "core/TAGS.h"
#include "level/Interactable.h"
#include "platform/core/Scene.h"
#include "scene/levels/FurnitureBuilders.h"
#include "scene/levels/LevelGeometry.h"
#include "scene/levels/LevelLooks.h"
#include "scene/levels/LevelNodes.h"

namespace FurnitureBuilders {

using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;
using Geo = LevelGeometry;
using Looks = LevelLooks;
using namespace LevelNodes;

namespace {
constexpr float GATE_HEIGHT = 3.0f;
constexpr float GATE_POST = 0.25f;
constexpr float PAY_AREA_DEPTH = 10.0f;  // 20 stripes 0.5 apart in front of the gate
constexpr float SECRET_PART_HEIGHT = 2.75f;

}  // namespace

void BuildGate(Scene& scene, Node* parent, const LevelFile::Gate& gate, std::size_t index) {
  const char* kind = gate.Kind == LevelFile::GateKind::Secret    ? "SecretDoor"
                     : gate.Kind == LevelFile::GateKind::Sliding ? "SlidingDoor"
                                                                 : "Door";
  Node* node = Placed(scene, parent, fmt::format("{}_{}", kind, index), gate.Position);
  node->AddComponent<Interactable>();
  // The gate's own volume, which the machine passes through.
  AddVolume(node, {gate.Width, GATE_HEIGHT, 0.4f}, {0.0f, GATE_HEIGHT * 0.5f, 0.0f}, LAYERS::GATE);

  const float half = gate.Width * 0.5f;
  Node* look = Child(scene, node, "GateObject");
  Looks::AddShape(scene, look, "PostLeft", PrimitiveMesh::RoundedBox, Looks::GateFrame(),
                  {-half + GATE_POST * 0.5f, GATE_HEIGHT * 0.5f, 0.0f}, {GATE_POST, GATE_HEIGHT, GATE_POST});
  Looks::AddShape(scene, look, "PostRight", PrimitiveMesh::RoundedBox, Looks::GateFrame(),
                  {half - GATE_POST * 0.5f, GATE_HEIGHT * 0.5f, 0.0f}, {GATE_POST, GATE_HEIGHT, GATE_POST});
  Looks::AddShape(scene, look, "TopBar", PrimitiveMesh::RoundedBox, Looks::GateFrame(), {0.0f, GATE_HEIGHT, 0.0f},
                  {gate.Width, GATE_POST, GATE_POST});
  Looks::AddShape(scene, look, "Panel", PrimitiveMesh::Box, Looks::GatePanel(gate.Type),
                  {0.0f, GATE_HEIGHT * 0.5f, 0.0f}, {gate.Width - 2.0f * GATE_POST, GATE_HEIGHT - GATE_POST, 0.06f});
  Looks::AddLabel(scene, node, "MultiplierText", ValueCaption(gate.Value), {0.0f, 2.1f, -0.1f}, 0.8f);
  Looks::AddLabel(scene, node, "NameText", gate.Name, {0.0f, 1.1f, -0.1f}, 0.4f);
  Looks::AddLabel(scene, node, "UpNameText", gate.Name, {0.0f, GATE_HEIGHT + 0.6f, 0.0f}, 0.4f)->SetActive(false);

  // The payment area in front of the gate, where stamps pay its price.
  Node* pay = Child(scene, node, "ColliderObject");
  AddVolume(pay, {gate.Width, 1.0f, 1.0f}, {0.0f, 0.5f, -0.5f}, LAYERS::GATE_COLLIDER);
  pay->SetLocalScale({1.0f, 1.0f, PAY_AREA_DEPTH});
  Looks::AddShape(scene, node, "PayArea", PrimitiveMesh::Box, Looks::GatePayArea(),
                  {0.0f, 0.01f, -PAY_AREA_DEPTH * 0.5f}, {gate.Width, 0.02f, PAY_AREA_DEPTH});

  if (gate.Kind == LevelFile::GateKind::Secret) {
    Node* parts = Child(scene, node, "SecretParts");
    for (std::size_t k = 0; k < gate.SecretParts.size(); ++k)
      Looks::AddShape(scene, parts, fmt::format("SecretPart_{}", k), PrimitiveMesh::RoundedBox, Looks::SecretPart(),
                      gate.SecretParts[k] + glm::vec3(0.0f, SECRET_PART_HEIGHT * 0.5f, 0.0f),
                      {0.5f, SECRET_PART_HEIGHT, 0.5f});
  }
}

}  // namespace FurnitureBuilders
