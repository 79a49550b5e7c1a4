/*
 * Builds one gate from its level file record: the door component, frame, panels, labels, price
 * bar, money stacks, glows and payment area. BuildGate lets AddDoor choose the component by the
 * gate's kind, then creates the parts and stores pointers to them in the door, which starts out
 * showing its type's panel with the state panels hidden. Payment stripes and the secret gate's
 * burst are not created here; the door gets templates that carry their build functions. Gates of
 * one group are finally linked through a DoorGroup on their shared parent.
 */
#include <fmt/format.h>

#include <array>

#include "core/LAYERS.h"
#include "core/TAGS.h"
#include "level/Door.h"
#include "level/DoorGroup.h"
#include "level/GateLine.h"
#include "level/SecretDoor.h"
#include "level/SecretDoorUnlockParticle.h"
#include "level/SlidingDoor.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"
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
// Equal to the panel's height, GATE_HEIGHT less GATE_POST, so change it along with those two.
constexpr float SECRET_PART_HEIGHT = 2.75f;
constexpr float STRIPE_DEPTH = 0.4f;  // of the 0.5 a stripe owns, so the stripes read as stripes
// Used by the bar's back, its fill and the point the fill grows from, which have to agree.
constexpr float BAR_WIDTH = 2.0f;
constexpr float FRONT = -0.12f;  // plates sit on the side the machine comes from
// Labels are printed on the face of their plates, towards the machine: turned to
// the camera they would tilt into each other and into the machine's own labels
// as the camera looks down more steeply on a gate close by.
constexpr float LABEL_FRONT = FRONT - 0.02f;

// The colour of each gate type, as its stripes and panel show it.
constexpr std::array<glm::vec4, 4> TYPE_COLORS{
    glm::vec4{0.62f, 0.32f, 0.92f, 1.0f},  // Rate
    glm::vec4{0.42f, 0.74f, 1.0f, 1.0f},   // Width
    glm::vec4{0.18f, 0.38f, 0.98f, 1.0f},  // Length
    glm::vec4{1.0f, 0.62f, 0.2f, 1.0f},    // Range
};

// The door stores renderers while AddShape returns nodes. The nodes passed in here all come from
// AddShape.
engine::MeshRenderer* RendererOf(Node* node) { return node->GetComponent<engine::MeshRenderer>(); }

// Gate labels should be made through this method, so that they stay flat on their plates for the
// reason given at LABEL_FRONT.
engine::WorldText* Label(Scene& scene, Node* parent, const std::string& name, const std::string& text,
                         const glm::vec3& at, float size) {
  auto* label = Looks::AddLabel(scene, parent, name, text, at, size)->GetComponent<engine::WorldText>();
  label->FaceCamera = false;
  return label;
}

// A looping glow that fills box with slowly drifting specks. At the higher rate used here, 6 a
// second, and a lifetime of at most 0.9 seconds, about five are alive at once, well under the cap
// of 24.
engine::ParticleSystem* Glow(Scene& scene, Node* parent, const std::string& name, const glm::vec3& at,
                             const glm::vec3& box, float rate) {
  Node* node = Child(scene, parent, name, at);
  auto* ps = node->AddComponent<engine::ParticleSystem>();
  ps->Duration = 1.0f;
  ps->Looping = true;
  ps->PlayOnAwake = true;
  ps->StartLifetime = engine::ParticleRange(0.5f, 0.9f);
  ps->StartSpeed = engine::ParticleRange(0.3f, 0.8f);
  ps->StartSize = engine::ParticleRange(0.06f, 0.14f);
  ps->RateOverTime = rate;
  ps->MaxParticles = 24;
  ps->Shape.Type = engine::ParticleShapeType::Box;
  ps->Shape.BoxSize = box;
  // White throughout, with the alpha going from 1 to 0 over a speck's life, so it fades out
  // instead of vanishing at once.
  ps->ColorOverLifetime.SetKeys({{glm::vec3(1.0f), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  ps->SetMesh(PrimitiveMesh::Sphere, &Looks::GateGlow());
  return ps;
}

// Adds exactly one component, Door or a class derived from it, and returns it as a Door so that
// the caller can fill the shared fields in one place. The sliding values are set here, while the
// concrete type is at hand. A plain door leaves the switch and is added by the last line.
Door* AddDoor(Node* node, const LevelFile::Gate& gate) {
  switch (gate.Kind) {
    case LevelFile::GateKind::Secret:
      return node->AddComponent<SecretDoor>();
    case LevelFile::GateKind::Sliding: {
      auto* sliding = node->AddComponent<SlidingDoor>();
      sliding->SlidingType = gate.Sliding;
      sliding->ZDifference = gate.ZDifference;
      sliding->AnimTime = gate.AnimTime;
      return sliding;
    }
    case LevelFile::GateKind::Door:
      break;
  }
  return node->AddComponent<Door>();
}

Node* BuildGateLine(Scene& scene, Node* parent) {
  // One unit wide: the gate stretches it to its own width.
  Node* node = scene.CreateNode("GateLine", parent);
  node->SetLayer(LAYERS::GATE_LINE);
  auto* line = node->AddComponent<GateLine>();
  // As deep as the distance between stripes, so the volumes of neighbouring stripes meet without a
  // gap although the painted stripes leave one.
  AddVolume(node, {1.0f, 0.2f, Door::LINE_SPACING}, {0.0f, 0.1f, 0.0f}, LAYERS::GATE_LINE);
  line->Mesh = Child(scene, node, "Mesh");
  // Slightly narrower than the unit width and lifted by half its thickness, so it lies on the
  // track and not in it.
  Node* shape = Looks::AddShape(scene, line->Mesh, "Stripe", PrimitiveMesh::Box, Looks::GateStripePlain(),
                                {0.0f, 0.015f, 0.0f}, {0.96f, 0.03f, STRIPE_DEPTH});
  line->MeshRenderer = RendererOf(shape);
  // Paint on the track: it casts no shadow.
  line->MeshRenderer->CastShadows = false;
  // The line keeps only the addresses, so the materials that Looks returns must live at least as
  // long as the line.
  line->PurpleMat = &Looks::GateStripe(GateType::Rate);
  line->SoftBlueMat = &Looks::GateStripe(GateType::Width);
  line->BlueMat = &Looks::GateStripe(GateType::Length);
  return node;
}

Node* BuildSecretDoorUnlock(Scene& scene, Node* parent) {
  Node* node = scene.CreateNode("SecretDoorUnlock", parent);
  auto* ps = node->AddComponent<engine::ParticleSystem>();
  // The 24 particles come out together, and with PlayOnAwake off nothing shows until the effect is
  // played.
  ps->SetOneBurst(1.0f, 24);
  ps->PlayOnAwake = false;
  ps->StartLifetime = engine::ParticleRange(0.5f, 0.9f);
  ps->StartSpeed = engine::ParticleRange(2.0f, 4.0f);
  ps->StartSize = engine::ParticleRange(0.1f, 0.22f);
  ps->Gravity = 0.6f;
  ps->Shape.Type = engine::ParticleShapeType::Sphere;
  ps->Shape.Radius = 0.4f;
  ps->StartColor = {1.0f, 0.85f, 0.25f, 1.0f};
  ps->SetMesh(PrimitiveMesh::Box, &Looks::SecretPart());
  node->AddComponent<SecretDoorUnlockParticle>();
  return node;
}

}  // namespace

// Pairs a name with a plain build function that captures nothing, so a stripe starts out the same
// whichever gate it is made for.
engine::Template GateLineTemplate() { return {"GateLine", BuildGateLine}; }
engine::Template SecretDoorUnlockTemplate() { return {"SecretDoorUnlock", BuildSecretDoorUnlock}; }

void BuildGate(Scene& scene, Node* parent, const LevelFile::Gate& gate, std::size_t index) {
  // Only names the node. AddDoor switches on the same Kind to choose the component, so a new kind
  // needs a case in both.
  const char* kind = gate.Kind == LevelFile::GateKind::Secret    ? "SecretDoor"
                     : gate.Kind == LevelFile::GateKind::Sliding ? "SlidingDoor"
                                                                 : "Door";
  Node* node = Placed(scene, parent, fmt::format("{}_{}", kind, index), gate.Position);
  Door* door = AddDoor(node, gate);
  door->DefaultValue = gate.Value;
  door->GateHardnessLevel = gate.Hardness;
  door->Type = gate.Type;
  door->DoorName = gate.Name;
  door->Colors = TYPE_COLORS;
  door->LineWidth = gate.Width;
  door->GateLinePrefab = GateLineTemplate();
  // The gate's own volume, which the machine passes through.
  AddVolume(node, {gate.Width, GATE_HEIGHT, 0.4f}, {0.0f, GATE_HEIGHT * 0.5f, 0.0f}, LAYERS::GATE);

  // The frame takes the gate's state colour; the panel is the look of its type.
  const float half = gate.Width * 0.5f;
  Node* frame = Child(scene, node, "Frame");
  // The posts are moved in by half their thickness so that their outer faces fall on the gate's
  // edges: a width of 4 gives centres at -1.875 and 1.875. A braced list is evaluated from left to
  // right, so MeshRenderers holds the left post, the right post and the top bar in that order.
  for (Node* part :
       {Looks::AddShape(scene, frame, "PostLeft", PrimitiveMesh::RoundedBox, Looks::GateFrame(),
                        {-half + GATE_POST * 0.5f, GATE_HEIGHT * 0.5f, 0.0f}, {GATE_POST, GATE_HEIGHT, GATE_POST}),
        Looks::AddShape(scene, frame, "PostRight", PrimitiveMesh::RoundedBox, Looks::GateFrame(),
                        {half - GATE_POST * 0.5f, GATE_HEIGHT * 0.5f, 0.0f}, {GATE_POST, GATE_HEIGHT, GATE_POST}),
        Looks::AddShape(scene, frame, "TopBar", PrimitiveMesh::RoundedBox, Looks::GateFrame(),
                        {0.0f, GATE_HEIGHT, 0.0f}, {gate.Width, GATE_POST, GATE_POST})})
    door->MeshRenderers.push_back(RendererOf(part));

  const glm::vec3 panelAt{0.0f, GATE_HEIGHT * 0.5f, 0.0f};
  // Fills the opening between the posts. A width of 4 gives a panel 3.5 wide, and its height of
  // 2.75 centred at 1.5 brings its upper edge to 2.875, where the top bar begins.
  const glm::vec3 panelSize{gate.Width - 2.0f * GATE_POST, GATE_HEIGHT - GATE_POST, 0.06f};
  Node* look = Child(scene, node, fmt::format("GateObject_{}", ToString(gate.Type)));
  Looks::AddShape(scene, look, "Panel", PrimitiveMesh::Box, Looks::GatePanel(gate.Type), panelAt, panelSize);
  // The type's number is the index; only this gate's own entry is filled.
  door->GateObjects[static_cast<std::size_t>(gate.Type)] = look;
  // The passed, failed and greyed-out panels replace the type's panel.
  const glm::vec3 stateSize{panelSize.x, panelSize.y, 0.08f};
  // The state panels are 0.02 thicker than the type's panel, so their faces never lie in the same
  // plane, which would flicker if both were shown.
  door->GreenObject =
      Looks::AddShape(scene, node, "GreenObject", PrimitiveMesh::Box, Looks::GateGreen(), panelAt, stateSize);
  door->RedObject = Looks::AddShape(scene, node, "RedObject", PrimitiveMesh::Box, Looks::GateRed(), panelAt, stateSize);
  door->GrayObject =
      Looks::AddShape(scene, node, "GrayObject", PrimitiveMesh::Box, Looks::GateGrey(), panelAt, stateSize);
  for (Node* n : {door->GreenObject, door->RedObject, door->GrayObject}) n->SetActive(false);

  // The value on a plate that turns green once the gate opens.
  door->UnlockBG = RendererOf(Looks::AddShape(scene, node, "UnlockBG", PrimitiveMesh::RoundedBox, Looks::GatePlate(),
                                              {0.0f, 2.15f, FRONT + 0.05f}, {1.6f, 0.9f, 0.05f}));
  // The plate's front face is at z -0.095 and the text at -0.14, so the text stays in front of it.
  door->MultiplierText =
      Label(scene, node, "MultiplierText", Door::ValueText(gate.Value), {0.0f, 2.15f, LABEL_FRONT}, 0.7f);
  door->Icon = Looks::AddShape(scene, node, "Icon", PrimitiveMesh::Sphere, Looks::GatePanel(gate.Type),
                               {0.0f, 1.55f, FRONT}, {0.25f, 0.25f, 0.05f});
  door->NameText = Label(scene, node, "NameText", gate.Name, {0.0f, 1.25f, LABEL_FRONT}, 0.35f);
  // A second copy of the name above the top bar, hidden at the start.
  door->UpNameText = Label(scene, node, "UpNameText", gate.Name, {0.0f, GATE_HEIGHT + 0.6f, 0.0f}, 0.4f);
  door->UpNameText->GetNode()->SetActive(false);

  // The price on a red plate, the bar filling under it, a padlock while locked.
  door->BarHolder = Child(scene, node, "BarHolder", {0.0f, 0.75f, FRONT});
  door->LockBG = RendererOf(Looks::AddShape(scene, door->BarHolder, "LockBG", PrimitiveMesh::RoundedBox,
                                            Looks::GatePlate(), {0.0f, 0.0f, 0.05f}, {2.3f, 0.55f, 0.05f}));
  // BarHolder already stands at FRONT, so only the difference of -0.02 is passed, which puts the
  // text at the same depth as the other labels. It starts empty.
  door->HealthText = Label(scene, door->BarHolder, "HealthText", "", {0.0f, 0.0f, LABEL_FRONT - FRONT}, 0.3f);
  auto* bar = Child(scene, door->BarHolder, "BarImage", {0.0f, -0.42f, 0.0f})->AddComponent<engine::Image>();
  bar->Type = engine::ImageType::Filled;
  bar->FillMethod = engine::ImageFillMethod::Horizontal;
  door->BarImage = bar;
  Looks::AddShape(scene, door->BarHolder, "BarBack", PrimitiveMesh::Box, Looks::GateGrey(), {0.0f, -0.42f, 0.04f},
                  {BAR_WIDTH, 0.16f, 0.03f});
  // The node sits at the bar's left end and its box is shifted right by half the width, so scaling
  // the node in x fills the bar from the left: a scale of 0.25 covers -1 to -0.5. Centring the box
  // on the node would make it grow both ways.
  door->BarFill = Child(scene, door->BarHolder, "BarFill", {-BAR_WIDTH * 0.5f, -0.42f, 0.0f});
  Looks::AddShape(scene, door->BarFill, "Fill", PrimitiveMesh::Box, Looks::GatePlate(), {BAR_WIDTH * 0.5f, 0.0f, 0.0f},
                  {BAR_WIDTH, 0.16f, 0.04f});
  // Placed from the gate's right edge. With a width of 4 it spans 1.3 to 1.6, beside the price
  // plate, which ends at 1.15; on a much narrower gate the two would overlap.
  Node* padlock = Child(scene, node, "Padlock", {half - 0.55f, 0.75f, FRONT});
  Looks::AddShape(scene, padlock, "Body", PrimitiveMesh::RoundedBox, Looks::GateFrame(), glm::vec3(0.0f),
                  {0.3f, 0.26f, 0.08f});
  Looks::AddShape(scene, padlock, "Shackle", PrimitiveMesh::Cylinder, Looks::GateFrame(), {0.0f, 0.18f, 0.0f},
                  {0.2f, 0.06f, 0.2f})
      ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  door->SoftObjects.push_back(padlock);

  // Ten money stacks along the foot of the gate, one per tenth of the price paid.
  const float stackStep = (gate.Width - 2.0f * GATE_POST) / static_cast<float>(Door::MONEY_LINE_COUNT);
  for (int i = 0; i < Door::MONEY_LINE_COUNT; ++i) {
    // The middle of cell i between the posts. A width of 4 gives a step of 0.35, so the first
    // stack stands at -1.575 and the last at 1.575.
    const float x = -half + GATE_POST + stackStep * (static_cast<float>(i) + 0.5f);
    Node* stack = Child(scene, node, fmt::format("MoneyLine_{}", i), {x, 0.0f, FRONT});
    Looks::AddShape(scene, stack, "Stack", PrimitiveMesh::Box, Looks::GateMoneyStack(), {0.0f, 0.12f, 0.0f},
                    {stackStep * 0.8f, 0.24f, 0.3f});
    // Hidden at the start. MoneyLines runs from left to right, so showing the entries in order
    // fills the row from the left.
    stack->SetActive(false);
    door->MoneyLines[static_cast<std::size_t>(i)] = stack;
  }

  door->VFX = Glow(scene, node, "VFX", {0.0f, GATE_HEIGHT + 0.15f, 0.0f}, {gate.Width, 0.1f, 0.2f}, 6.0f);
  // The box is 10 long and centred at -5, so it covers the track from the gate to 10 in front of
  // it: twenty stripes of 0.5.
  door->LineGlow = Glow(scene, node, "LineGlow", {0.0f, 0.05f, -5.0f}, {gate.Width, 0.05f, 10.0f}, 4.0f);

  // The payment area in front of the gate, where stamps pay its price; the gate
  // stretches it to its twenty stripes when it sets up.
  door->ColliderObject = Child(scene, node, "ColliderObject");
  // One unit deep with its far face on the gate, so stretching the node in z grows the area only
  // towards the machine. A scale of 10 makes it reach from 0 to -10.
  AddVolume(door->ColliderObject, {gate.Width, 1.0f, 1.0f}, {0.0f, 0.5f, -0.5f}, LAYERS::GATE_COLLIDER);

  if (gate.Kind == LevelFile::GateKind::Secret) {
    // The cast holds because AddDoor created a SecretDoor for this same Kind; the two tests must
    // stay in step.
    auto* secret = static_cast<SecretDoor*>(door);
    secret->UnlockEffectPrefab = SecretDoorUnlockTemplate();
    Node* parts = Child(scene, node, "SecretParts");
    // The record gives the foot of each part, so the centre is raised by half the height.
    // SecretParts keeps the record's order.
    for (std::size_t k = 0; k < gate.SecretParts.size(); ++k)
      secret->SecretParts.push_back(Looks::AddShape(
          scene, parts, fmt::format("SecretPart_{}", k), PrimitiveMesh::RoundedBox, Looks::SecretPart(),
          gate.SecretParts[k] + glm::vec3(0.0f, SECRET_PART_HEIGHT * 0.5f, 0.0f), {0.5f, SECRET_PART_HEIGHT, 0.5f}));
  }

  // Gates of a group stand under one group node (see LevelBuilder).
  if (!gate.Group.empty() && parent) {
    // The first gate of a group creates the component and later ones find it. The group's name
    // isn't compared here, so gates of different groups must not share a parent, or they would end
    // up in one DoorGroup. Without a parent the gate stays ungrouped.
    auto* group = parent->GetComponent<DoorGroup>();
    if (!group) group = parent->AddComponent<DoorGroup>();
    // Linked both ways, with doors in the order the gates are built.
    group->doors.push_back(door);
    door->ParentGroup = group;
  }
}

}  // namespace FurnitureBuilders
