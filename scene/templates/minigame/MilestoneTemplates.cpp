/*
 * Builds the money gun, the burst of a best result and the milestone: a line across the track with
 * a silo and a chest beside it, a stacking area made of cells, and a finish line behind that.
 * BuildMilestone places the bare stations, the poses and the cells, then calls Furnish for the
 * signs, labels, level parts, gun and floor. Furnish checks the milestone's fields and the names
 * of child nodes and adds what it does not find, so names such as Silo, Chest, Up and Dome tie the
 * two steps together and cannot be changed in one place alone.
 */
#include "scene/templates/minigame/MilestoneTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/LAYERS.h"
#include "core/pool/BestParticle.h"
#include "machine/BankrollObject.h"
#include "minigame/Chest.h"
#include "minigame/CrossBow.h"
#include "minigame/Milestone.h"
#include "minigame/MiniGameDisplay.h"
#include "minigame/MoneyGun.h"
#include "minigame/Silo.h"
#include "minigame/TargetPlaceObject.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/levels/LevelGeometry.h"
#include "scene/levels/LevelLooks.h"
#include "scene/templates/machine/MachineTemplates.h"

using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;

namespace {

constexpr float MONEY_GUN_REACH = 5.5f;  // the gun's sideways limit
// Used by both BuildMilestone and Furnish, so a silo made by either stands in the same place; the
// pipe's end and the sign's labels are worked out from it too.
constexpr float SILO_X = -6.2f;
constexpr float CHEST_X = 6.2f;
constexpr float SIDE_Z = 0.5f;
constexpr float SIGN_SHIFT = 1.6f;  // the silo's sign leans over the track, so it stays in view
constexpr float BUNDLE_STEP = 1.56f;  // the bundles' places across the track

// Takes a level counted from 0 and changes the material every second level: 0 and 1 are bronze, 2
// and 3 silver, 8 and 9 diamond, and 10 starts again at bronze. The array is static because the
// chest levels keep the address of their material.
const engine::Material& ChestMaterial(int level) {
  static const std::array<engine::Material, 5> materials{engine::Material("ChestBronze", {0.72f, 0.45f, 0.2f, 1.0f}),
                                                         engine::Material("ChestSilver", {0.78f, 0.8f, 0.84f, 1.0f}),
                                                         engine::Material("ChestGold", {1.0f, 0.8f, 0.2f, 1.0f}),
                                                         engine::Material("ChestEmerald", {0.2f, 0.8f, 0.45f, 1.0f}),
                                                         engine::Material("ChestDiamond", {0.55f, 0.9f, 1.0f, 1.0f})};
  return materials[static_cast<std::size_t>(level / 2) % materials.size()];
}

// Made on the first call and shared from then on, so all the rings use one material object. The
// other single-material functions here work the same way.
const engine::Material& SiloRing() {
  static const engine::Material m("SiloRing", {0.2f, 0.85f, 0.35f, 1.0f});
  return m;
}

const engine::Material& SiloTrim() {
  static const engine::Material m("SiloTrim", {0.36f, 0.4f, 0.46f, 1.0f});
  return m;
}

const engine::Material& SiloSign() {
  static const engine::Material m("SiloSign", {0.1f, 0.13f, 0.22f, 1.0f});
  return m;
}

const engine::Material& GunTrim() {
  static const engine::Material m("GunTrim", {0.15f, 0.17f, 0.2f, 1.0f});
  return m;
}

const engine::Material& GunCash() {
  static const engine::Material m("GunCash", {0.45f, 0.85f, 0.35f, 1.0f});
  return m;
}

// Same scheme as ChestMaterial, two levels to a colour, with the level counted from 0.
// BuildMoneyGun counts from 1 and therefore passes level - 1: gun levels 1 and 2 are steel, 3 and
// 4 blue.
const engine::Material& GunLook(int level) {
  static const std::array<engine::Material, 5> materials{
      engine::Material("GunSteel", {0.55f, 0.58f, 0.62f, 1.0f}), engine::Material("GunBlue", {0.2f, 0.45f, 0.9f, 1.0f}),
      engine::Material("GunPurple", {0.6f, 0.3f, 0.85f, 1.0f}), engine::Material("GunRed", {0.9f, 0.25f, 0.2f, 1.0f}),
      engine::Material("GunGold", {1.0f, 0.8f, 0.2f, 1.0f})};
  return materials[static_cast<std::size_t>(level / 2) % materials.size()];
}

const engine::Material& FinishLine() {
  static const engine::Material m("MilestoneFinish", {1.0f, 1.0f, 1.0f, 1.0f});
  return m;
}

Node* Child(Scene& scene, Node* parent, const std::string& name, const glm::vec3& at = glm::vec3(0.0f)) {
  Node* node = scene.CreateNode(name, parent);
  node->SetLocalPosition(at);
  return node;
}

// Sets the layer of the whole node, not just of the collider, so volumes that need different
// layers need nodes of their own. A trigger reports overlaps without blocking, and a volume with
// trigger false is solid.
engine::BoxCollider* AddVolume(Node* node, const glm::vec3& size, const glm::vec3& center, int layer, bool trigger) {
  node->SetLayer(layer);
  auto* volume = node->AddComponent<engine::BoxCollider>();
  volume->SetSize(size);
  volume->SetCenter(center);
  volume->SetIsTrigger(trigger);
  return volume;
}

// The text starts empty, and the returned component is what the milestone's fields keep for
// filling it in later.
engine::WorldText* Label(Scene& scene, Node* parent, const std::string& name, const glm::vec3& at, float size) {
  return LevelLooks::AddLabel(scene, parent, name, "", at, size)->GetComponent<engine::WorldText>();
}

engine::Image* FillImage(Scene& scene, Node* parent, const std::string& name) {
  auto* image = Child(scene, parent, name)->AddComponent<engine::Image>();
  image->Type = engine::ImageType::Filled;
  image->FillMethod = engine::ImageFillMethod::Horizontal;
  image->SetFillAmount(0.0f);
  return image;
}

engine::Text* UIText(Scene& scene, Node* parent, const std::string& name) {
  Node* node = Child(scene, parent, name);
  node->AddComponent<engine::RectTransform>();
  return node->AddComponent<engine::Text>();
}

// The height of 40 equals that of the display's bar, so a marker spans it from top to bottom.
engine::RectTransform* Marker(Scene& scene, Node* parent, const std::string& name) {
  auto* rect = Child(scene, parent, name)->AddComponent<engine::RectTransform>();
  rect->SizeDelta = {8.0f, 40.0f};
  return rect;
}

// A crossbow beside the barrel with three loaded bundles, one behind the other.
CrossBow* BuildCrossBow(Scene& scene, Node* parent, const std::string& name, float x) {
  Node* node = Child(scene, parent, name, {x, 0.1f, 0.0f});
  auto* bow = node->AddComponent<CrossBow>();
  LevelLooks::AddShape(scene, node, "Stock", PrimitiveMesh::Box, GunLook(0), {0.0f, -0.12f, 0.0f},
                       {0.12f, 0.08f, 1.1f});
  // The bundles keep their own scale of 1 (the cycle scales them back to 1); their holder shrinks them.
  Node* holder = Child(scene, node, "Bullets");
  holder->SetLocalScale(0.35f);
  // Under the holder's scale of 0.35 the places 1, 0 and -1 come out as 0.35, 0 and -0.35 along
  // the stock, which is 1.1 long.
  for (int i = 0; i < 3; ++i) {
    Node* bullet = MachineTemplates::MakeBankroll().Build(scene, holder);
    bullet->SetName(fmt::format("Bullet_{}", i));
    bullet->SetLocalPosition({0.0f, 0.0f, 1.0f - static_cast<float>(i)});
    // Decorations only: nothing may land on them or hit them.
    auto* bundle = bullet->GetComponent<BankrollObject>();
    if (bundle->BoxCollider) bundle->BoxCollider->SetEnabled(false);
    if (bundle->CapsuleCollider) bundle->CapsuleCollider->SetEnabled(false);
    if (auto* body = bullet->GetComponent<engine::RigidBody>()) {
      // Switching the colliders off does not stop a rigid body from falling, so it is also made
      // kinematic and freed from gravity; it then stays where its node is put.
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
    }
    // The two lists run in parallel: the same index gives a bundle's node and its BankrollObject.
    bow->Bullets.push_back(bullet);
    bow->BulletBankrolls.push_back(bundle);
  }
  return bow;
}

// Builds the gun as two branches under one root. The Gun node carries the looks, the crossbows,
// the spawn point and the pointer, so these follow its steering and tilt. The look poses, the
// reload bar and the aim point hang from the root and are not tilted with it.
Node* BuildMoneyGun(Scene& scene, Node* parent) {
  Node* root = scene.CreateNode("MoneyGun", parent);
  auto* gun = root->AddComponent<MoneyGun>();

  // The barrel: steered sideways, tilted down so its aim meets the floor ahead.
  gun->Gun = Child(scene, root, "Gun", {0.0f, 0.0f, Milestone::GUN_BARREL_REST_Z});
  gun->Gun->SetLocalEulerAngles({MilestoneTemplates::BARREL_TILT, 0.0f, 0.0f});
  gun->GunObject = Child(scene, gun->Gun, "GunObject");
  gun->MoneySpawnTransform = Child(scene, gun->Gun, "MoneySpawnTransform", {0.0f, 0.0f, 0.9f});

  for (int level = 1; level <= MilestoneTemplates::GUN_LEVEL_COUNT; ++level) {
    Node* look = Child(scene, gun->GunObject, fmt::format("Look_{}", level));
    // The looks grow with the level: level 1 has a girth of 0.39 and a barrel of 1.25, level 4 has
    // 0.51 and 1.4. The muzzle's z below is half the barrel's length, 0.7 at level 4, so the two
    // formulas have to change together or the ring leaves the barrel's end.
    const float girth = 0.35f + 0.04f * static_cast<float>(level);
    LevelLooks::AddShape(scene, look, "Barrel", PrimitiveMesh::Cylinder, GunLook(level - 1), glm::vec3(0.0f),
                         {girth, 1.2f + 0.05f * static_cast<float>(level), girth})
        ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    LevelLooks::AddShape(scene, look, "Body", PrimitiveMesh::RoundedBox, GunLook(level - 1), {0.0f, -0.2f, -0.4f},
                         {girth * 1.8f, girth * 1.2f, 0.8f});
    // A muzzle ring, the money drum on top and the grip: it reads as a gun.
    LevelLooks::AddShape(scene, look, "Muzzle", PrimitiveMesh::Cylinder, GunTrim(),
                         {0.0f, 0.0f, 0.6f + 0.025f * static_cast<float>(level)}, {girth * 1.35f, 0.14f, girth * 1.35f})
        ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    LevelLooks::AddShape(scene, look, "Drum", PrimitiveMesh::Cylinder, GunCash(), {0.0f, girth * 0.55f, -0.45f},
                         {girth * 1.3f, 0.34f, girth * 1.3f})
        ->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    LevelLooks::AddShape(scene, look, "Grip", PrimitiveMesh::RoundedBox, GunTrim(), {0.0f, -0.2f - girth * 0.9f, -0.6f},
                         {girth * 0.6f, girth * 1.2f, 0.3f})
        ->SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});
    // All looks exist from the start and only that of level 1 is shown. Meshes and the two pose
    // lists each get one entry per pass, so index level - 1 means the same look in all three.
    look->SetActive(level == 1);
    gun->Meshes.push_back(look);
    // Rest and play poses of the look: the play pose is taken 2.5 back along the track.
    gun->GunsDefaultTransforms.push_back(Child(scene, root, fmt::format("DefaultPose_{}", level)));
    gun->GunsPlayTransforms.push_back(
        Child(scene, root, fmt::format("PlayPose_{}", level), {0.0f, 0.0f, MoneyGun::PLAY_POSE_BACK}));
  }

  // The crossbows hang from GunObject beside the looks and not inside one of them, so hiding a
  // look for another level leaves them in place.
  gun->CrossBow = BuildCrossBow(scene, gun->GunObject, "CrossBow", -0.75f);
  gun->CrossBowSecond = BuildCrossBow(scene, gun->GunObject, "CrossBowSecond", 0.75f);

  gun->Pointer = Child(scene, gun->Gun, "Pointer", {0.0f, MoneyGun::POINTER_HEIGHT, 0.0f});
  gun->PointerBGImage = Child(scene, gun->Pointer, "PointerBG")->AddComponent<engine::Image>();
  gun->PointerImage = Child(scene, gun->Pointer, "PointerImage")->AddComponent<engine::Image>();
  for (int band = 0; band < 5; ++band) gun->PointerSprites.push_back(engine::UISprite::Rounded(4.0f + 2.0f * band));
  gun->Pointer->SetActive(false);
  gun->Bar = FillImage(scene, root, "ReloadBar");

  // The aim point and, under it, the landing grid that snaps to the stack places.
  gun->MoneyTargetTransform = Child(scene, root, "MoneyTargetTransform");
  Node* grid = Child(scene, gun->MoneyTargetTransform, "TargetPlaceObject");
  gun->TargetPlaceObject = grid->AddComponent<TargetPlaceObject>();
  // Makes one set of landing places per gun level, stored at index level - 1. The number of places
  // comes from StacksPerShot, so the grid matches what a shot of that level is counted to drop.
  for (int level = 1; level <= MilestoneTemplates::GUN_LEVEL_COUNT; ++level) {
    TargetObjects targets;
    const int count = MilestoneTemplates::StacksPerShot(level);
    for (int i = 0; i < count; ++i) {
      // Centre first, then alternately right and left, one bundle place apart.
      const int side = (i + 1) / 2;
      // For i = 0 to 4 side is 0, 1, 1, 2, 2, which gives x = 0, 1.56, -1.56, 3.12 and -3.12. An
      // odd count is therefore centred on the aim point, while a count of 2 covers 0 and 1.56.
      const float x = static_cast<float>(i % 2 == 1 ? side : -side) * BUNDLE_STEP;
      targets.Targets.push_back(Child(scene, grid, fmt::format("Target_{}_{}", level, i), {x, 0.0f, 0.0f}));
    }
    gun->TargetPlaceObject->TargetObjectsList.push_back(std::move(targets));
  }
  return root;
}

// In areas the outer index is the row along the track, nearest first, and the inner one the
// column; true means an open cell. Rows may differ in length, since each is centred by its own
// size. With no rows the area has length 0 and Furnish lays no floor.
Node* BuildMilestone(Scene& scene, Node* parent, const std::vector<std::vector<bool>>& areas) {
  Node* node = scene.CreateNode("Milestone", parent);
  auto* milestone = node->AddComponent<Milestone>();

  milestone->ColliderObject = Child(scene, node, "ColliderObject");
  AddVolume(milestone->ColliderObject, {2.0f * LevelGeometry::TRACK_HALF_WIDTH, 2.0f, 0.5f}, {0.0f, 1.0f, 0.0f},
            LAYERS::MILESTONE, true);
  LevelLooks::AddShape(scene, node, "Line", PrimitiveMesh::Box, LevelLooks::MilestoneLine(), {0.0f, 0.02f, 0.0f},
                       {2.0f * LevelGeometry::TRACK_HALF_WIDTH, 0.03f, 0.3f});

  // The tank; Furnish dresses it as a silo.
  Node* silo = Child(scene, node, "Silo", {SILO_X, 0.0f, SIDE_Z});
  LevelLooks::AddShape(scene, silo, "Tank", PrimitiveMesh::Cylinder, LevelLooks::Silo(), {0.0f, 2.5f, 0.0f},
                       {2.4f, 5.0f, 2.4f});
  Node* chest = Child(scene, node, "Chest", {CHEST_X, 0.0f, SIDE_Z});
  LevelLooks::AddShape(scene, chest, "Box", PrimitiveMesh::RoundedBox, LevelLooks::Chest(), {0.0f, 0.6f, 0.0f},
                       {2.0f, 1.2f, 1.4f});
  // Up is the lid's hinge: it sits on the box's top edge at z = -0.7, half the depth of 1.4, and
  // the lid shape is moved 0.7 forward again to cover the box. Turning Up swings the lid about
  // that edge and not about its middle. Furnish finds this node by its name.
  Node* lid = Child(scene, chest, "Up", {0.0f, 1.2f, -0.7f});
  LevelLooks::AddShape(scene, lid, "Lid", PrimitiveMesh::RoundedBox, LevelLooks::Chest(), {0.0f, 0.15f, 0.7f},
                       {2.0f, 0.3f, 1.4f});

  milestone->PipeFinishTransform = Child(scene, node, "PipeFinishTransform", {SILO_X, 5.2f, SIDE_Z});
  milestone->GunDefaultTransform = Child(scene, node, "GunDefaultTransform", {0.0f, 0.0f, -1.2f});
  milestone->GunPlayTransform =
      Child(scene, node, "GunPlayTransform", {0.0f, MilestoneTemplates::GUN_PLAY_HEIGHT, 0.4f});

  Node* area = Child(scene, node, "StackArea");
  const int rows = static_cast<int>(areas.size());
  for (int r = 0; r < rows; ++r) {
    const std::vector<bool>& row = areas[static_cast<std::size_t>(r)];
    const int columns = static_cast<int>(row.size());
    for (int c = 0; c < columns; ++c) {
      // With 5 columns c = 0 lies 2 cells left of the middle and c = 4 lies 2 cells right; with 4
      // columns the centres run from -1.5 to 1.5 cells. Along the track the added 0.5 puts the
      // near edge of row 0, not its centre, on AREA_START.
      const glm::vec3 at{
          (static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * MilestoneTemplates::AREA_CELL, 0.0f,
          MilestoneTemplates::AREA_START + (static_cast<float>(r) + 0.5f) * MilestoneTemplates::AREA_CELL};
      Node* cell = Child(scene, area, fmt::format("Cell_{}_{}", r, c), at);
      AddVolume(cell, {MilestoneTemplates::AREA_CELL, 0.2f, MilestoneTemplates::AREA_CELL}, {0.0f, 0.1f, 0.0f},
                LAYERS::STACK_AREA, true);
      LevelLooks::AddShape(scene, cell, "Floor", PrimitiveMesh::Box, LevelLooks::StackArea(), {0.0f, 0.02f, 0.0f},
                           {MilestoneTemplates::AREA_CELL * 0.94f, 0.04f, MilestoneTemplates::AREA_CELL * 0.94f});
      // Shown where the cell is blocked; an inactive obstacle is an open cell.
      Node* blocker = Child(scene, area, fmt::format("AreaObstacle_{}_{}", r, c), at);
      AddVolume(blocker, {MilestoneTemplates::AREA_CELL, 1.0f, MilestoneTemplates::AREA_CELL}, {0.0f, 0.5f, 0.0f},
                LAYERS::STACK_OBSTACLE, false);
      LevelLooks::AddShape(scene, blocker, "Mesh", PrimitiveMesh::RoundedBox, LevelLooks::StackBlocked(),
                           {0.0f, 0.5f, 0.0f}, {MilestoneTemplates::AREA_CELL, 1.0f, MilestoneTemplates::AREA_CELL});
      // The blocker is a sibling of the cell and not its child, so switching it changes neither
      // the cell's floor nor its trigger volume.
      blocker->SetActive(!row[static_cast<std::size_t>(c)]);
      // Obstacles of open cells go into the list as well. Furnish measures the floor from these
      // positions, so a list of blocked cells alone would give a floor of the wrong size.
      milestone->AreaObstacles.push_back(blocker);
    }
  }
  const float areaLength = MilestoneTemplates::AREA_CELL * static_cast<float>(rows);
  // The far edge of the last row. The finish pose lies 1 beyond it, so the finish line does not
  // overlap the cells.
  const float areaEnd = MilestoneTemplates::AREA_START + areaLength;
  milestone->BestParticleSpawn =
      Child(scene, node, "BestParticleSpawn", {0.0f, 2.0f, MilestoneTemplates::AREA_START + areaLength * 0.5f});
  milestone->FinishTransform = Child(scene, node, "FinishTransform", {0.0f, 0.0f, areaEnd + 1.0f});

  // Has to come last, because Furnish reads what was set above: the obstacles for the floor,
  // GunDefaultTransform for the gun's pose and FinishTransform for the finish line.
  MilestoneTemplates::Furnish(scene, *milestone);
  return node;
}

// The burst of a best result: gold sparks thrown up over the stacking area. It
// plays by itself when its node becomes active (the pool's spawn).
Node* BuildBestParticle(Scene& scene, Node* parent) {
  Node* root = scene.CreateNode("BestParticle", parent);
  auto* ps = root->AddComponent<engine::ParticleSystem>();
  ps->SetOneBurst(1.5f, 40);
  ps->PlayOnAwake = true;
  ps->StartLifetime = engine::ParticleRange(0.8f, 1.3f);
  ps->StartSpeed = engine::ParticleRange(4.0f, 7.0f);
  ps->StartSize = engine::ParticleRange(0.15f, 0.3f);
  ps->Gravity = 1.2f;
  ps->Shape.Type = engine::ParticleShapeType::Cone;
  ps->Shape.Angle = 30.0f;
  ps->Shape.Radius = 1.0f;
  ps->StartColor = {1.0f, 0.82f, 0.2f, 1.0f};
  ps->SetMesh(PrimitiveMesh::Box, &LevelLooks::Chest());
  root->AddComponent<BestParticle>();
  return root;
}

}  // namespace

engine::Template MilestoneTemplates::MakeBestParticle() { return {"BestParticle", BuildBestParticle}; }

// Integer division adds a stack at every odd level: levels 1 and 2 give 1, 3 and 4 give 2, 5 and 6
// give 3. Levels below 1 count as level 1, so a shot has at least one stack.
int MilestoneTemplates::StacksPerShot(int level) { return (std::max(level, 1) + 1) / 2; }

engine::Template MilestoneTemplates::MakeMoneyGun() { return {"MoneyGun", BuildMoneyGun}; }

// The layout is moved into the builder, which owns it from then on and only reads it, so one
// template can build several milestones.
engine::Template MilestoneTemplates::MakeMilestone(std::vector<std::vector<bool>> areas) {
  return {"Milestone",
          [areas = std::move(areas)](Scene& scene, Node* parent) { return BuildMilestone(scene, parent, areas); }};
}

// Completes a milestone whether it comes from BuildMilestone or has just some of its parts. Each
// block is guarded by a field or a node name, so parts already there are kept and a second call
// does not double them. Positions are relative to the milestone's node.
void MilestoneTemplates::Furnish(Scene& scene, Milestone& milestone) {
  Node* node = milestone.GetNode();

  if (!milestone.Silo) {
    Node* siloNode = node->Find("Silo");
    if (!siloNode) siloNode = Child(scene, node, "Silo", {SILO_X, 0.0f, SIDE_Z});
    // A tank on a plinth under a dome, a ladder up its side and the money sign
    // over it; the level rings below fill it from the bottom.
    if (!siloNode->Find("Dome")) {
      LevelLooks::AddShape(scene, siloNode, "Plinth", PrimitiveMesh::Cylinder, SiloTrim(), {0.0f, 0.12f, 0.0f},
                           {2.9f, 0.24f, 2.9f});
      LevelLooks::AddShape(scene, siloNode, "Dome", PrimitiveMesh::Sphere, LevelLooks::Silo(), {0.0f, 5.0f, 0.0f},
                           {2.4f, 1.3f, 2.4f});
      LevelLooks::AddShape(scene, siloNode, "Cap", PrimitiveMesh::Cylinder, SiloTrim(), {0.0f, 5.7f, 0.0f},
                           {0.7f, 0.25f, 0.7f});
      LevelLooks::AddShape(scene, siloNode, "Ladder", PrimitiveMesh::Box, SiloTrim(), {1.28f, 2.6f, -0.3f},
                           {0.08f, 5.0f, 0.5f});
      Node* sign = Child(scene, siloNode, "Sign", {SIGN_SHIFT, 7.1f, -0.6f});
      LevelLooks::AddShape(scene, sign, "Board", PrimitiveMesh::RoundedBox, SiloSign(), glm::vec3(0.0f),
                           {5.8f, 1.9f, 0.12f});
      LevelLooks::AddShape(scene, siloNode, "SignPost", PrimitiveMesh::Cylinder, SiloTrim(), {SIGN_SHIFT, 6.0f, -0.6f},
                           {0.15f, 0.8f, 0.15f});
    }
    auto* silo = siloNode->AddComponent<Silo>();
    // Rings lie 0.5 apart from y = 0.25 up, so the fourth is at 1.75, and at 2.55 across they show
    // round the tank's 2.4. They start hidden and are stored bottom first, so index i is level i +
    // 1.
    for (int i = 0; i < SILO_LEVEL_COUNT; ++i) {
      Node* ring =
          LevelLooks::AddShape(scene, siloNode, fmt::format("Level_{}", i + 1), PrimitiveMesh::Cylinder, SiloRing(),
                               {0.0f, 0.25f + 0.5f * static_cast<float>(i), 0.0f}, {2.55f, 0.4f, 2.55f});
      ring->SetActive(false);
      silo->Levels.push_back(ring);
    }
    milestone.Silo = silo;
  }

  if (!milestone.Chest) {
    Node* chestNode = node->Find("Chest");
    if (!chestNode) chestNode = Child(scene, node, "Chest", {CHEST_X, 0.0f, SIDE_Z});
    auto* chest = chestNode->AddComponent<Chest>();
    chest->Up = chestNode->Find("Up");
    if (!chest->Up) chest->Up = Child(scene, chestNode, "Up", {0.0f, 1.2f, -0.7f});
    for (int i = 0; i < SILO_LEVEL_COUNT; ++i) {
      // The chest gets as many levels as the silo. A band measures 2.06 by 1.46 against the box's
      // 2.0 by 1.4, so it stands out 0.03 on every side and is not swallowed by the box.
      ChestLevel level;
      level.LevelMaterial = &ChestMaterial(i);
      // Each level adds a band round the chest, from the bottom up.
      level.LevelParts.push_back(
          LevelLooks::AddShape(scene, chestNode, fmt::format("Band_{}", i + 1), PrimitiveMesh::Box, ChestMaterial(i),
                               {0.0f, 0.06f + 0.11f * static_cast<float>(i), 0.0f}, {2.06f, 0.08f, 1.46f}));
      level.LevelParts.back()->SetActive(false);
      chest->ChestLevels.push_back(std::move(level));
    }
    chest->Particle = LevelLooks::AddShape(scene, chestNode, "Sparkle", PrimitiveMesh::Sphere, ChestMaterial(4),
                                           {0.0f, 1.8f, 0.0f}, glm::vec3(0.3f));
    chest->Particle->SetActive(false);
    milestone.Chest = chest;
  }

  // The silo's labels are printed on its sign, one line each: the money, then
  // the level bar's text between the current and the next level.
  const glm::vec3 sign{SILO_X + SIGN_SHIFT, 7.1f, SIDE_Z - 0.6f - 0.08f};
  // The board's centre is at z = 0.5 - 0.6 = -0.1 and its front at -0.16, so labels at -0.18 hang
  // 0.02 before it. They belong to the milestone's node and not to the sign, which means that
  // moving the board requires the same change in the position above.
  auto signLabel = [&](const char* name, const glm::vec3& at, float size) {
    engine::WorldText* label = Label(scene, node, name, sign + at, size);
    // Keeps the text flat on the board; turned towards the camera it would cut into it.
    label->FaceCamera = false;
    return label;
  };
  if (!milestone.DisplayText) milestone.DisplayText = signLabel("DisplayText", {0.0f, 0.4f, 0.0f}, 0.55f);
  if (!milestone.BarText) milestone.BarText = signLabel("BarText", {0.0f, -0.45f, 0.0f}, 0.3f);
  if (!milestone.LeftStarText) milestone.LeftStarText = signLabel("LeftStarText", {-2.3f, -0.45f, 0.0f}, 0.36f);
  if (!milestone.RightStarText) milestone.RightStarText = signLabel("RightStarText", {2.3f, -0.45f, 0.0f}, 0.36f);
  if (!milestone.BarImage) milestone.BarImage = FillImage(scene, node, "BarImage");
  // The stacking area's fill and money on a sign over its start, one line each.
  const glm::vec3 areaSign{0.0f, 5.0f, MilestoneTemplates::AREA_START};
  // No milestone field records this board, so its name is the check. It sits 0.1 behind the
  // labels, and with half its thickness of 0.06 taken off, its face stays 0.04 behind them.
  if (!node->Find("AreaSign")) {
    Node* board = Child(scene, node, "AreaSign", areaSign + glm::vec3(0.0f, 0.0f, 0.1f));
    LevelLooks::AddShape(scene, board, "Board", PrimitiveMesh::RoundedBox, SiloSign(), glm::vec3(0.0f),
                         {3.6f, 1.8f, 0.12f});
  }
  if (!milestone.RatioText) {
    milestone.RatioText = Label(scene, node, "RatioText", areaSign + glm::vec3(0.0f, -0.4f, 0.0f), 0.45f);
    milestone.RatioText->FaceCamera = false;
  }
  if (!milestone.CoinCountText) {
    milestone.CoinCountText = Label(scene, node, "CoinCountText", areaSign + glm::vec3(0.0f, 0.4f, 0.0f), 0.5f);
    milestone.CoinCountText->FaceCamera = false;
  }
  if (!milestone.RatioBar) milestone.RatioBar = FillImage(scene, node, "RatioBar");

  if (!milestone.MiniGameDisplay) {
    Node* displayNode = Child(scene, node, "MiniGameDisplay");
    auto* display = displayNode->AddComponent<MiniGameDisplay>();
    display->BarImageRectTransform = Child(scene, displayNode, "Bar")->AddComponent<engine::RectTransform>();
    display->BarImageRectTransform->SizeDelta = {400.0f, 40.0f};
    Node* bar = display->BarImageRectTransform->GetNode();
    display->BarImage = bar->AddComponent<engine::Image>();
    // The markers are children of the bar, and each carries its own text; Current also carries its
    // stick and icon. Moving a marker along the bar is thus enough to move all that belongs to it.
    display->Average = Marker(scene, bar, "Average");
    display->Best = Marker(scene, bar, "Best");
    display->Current = Marker(scene, bar, "Current");
    display->AverageText = UIText(scene, display->Average->GetNode(), "AverageText");
    display->BestText = UIText(scene, display->Best->GetNode(), "BestText");
    display->CurrentText = UIText(scene, display->Current->GetNode(), "CurrentText");
    display->StatusText = UIText(scene, displayNode, "StatusText");
    display->MainBg = Child(scene, displayNode, "MainBg")->AddComponent<engine::Image>();
    display->CurrentStickImage = Child(scene, display->Current->GetNode(), "Stick")->AddComponent<engine::Image>();
    display->CurrentImage = Child(scene, display->Current->GetNode(), "Icon")->AddComponent<engine::Image>();
    display->CurrentSprite = engine::UISprite::Rounded(6.0f);
    display->AverageSprite = engine::UISprite::Rounded(8.0f);
    display->BestSprite = engine::UISprite::Rounded(10.0f);
    milestone.MiniGameDisplay = display;
  }

  if (!milestone.MoneyGun) {
    Node* gunNode = BuildMoneyGun(scene, node);
    // The pose is copied in world space, since the gun hangs from the milestone's node and not
    // from this transform. Without the transform the gun stays at the milestone's origin.
    if (milestone.GunDefaultTransform) {
      gunNode->SetPosition(milestone.GunDefaultTransform->Position());
      gunNode->SetRotation(milestone.GunDefaultTransform->Rotation());
    }
    milestone.MoneyGun = gunNode->GetComponent<MoneyGun>();
  }

  // Bundles settle only on something solid: a floor under exactly the slots
  // (a wider one would count bundles that miss the area).
  if (!milestone.AreaObstacles.empty() && !node->FindDeep("AreaFloor")) {
    // Starts with the extremes reversed, so the first slot replaces both. At least one entry of
    // the list has to be set for the result to mean anything.
    glm::vec3 low(1.0e9f);
    glm::vec3 high(-1.0e9f);
    for (const Node* slot : milestone.AreaObstacles) {
      if (!slot) continue;
      // World positions are subtracted, yet the result serves as a local position for the floor,
      // which holds as long as the milestone's node is neither turned nor scaled.
      const glm::vec3 at = slot->Position() - node->Position();
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
    // The slots' positions are centres, so half a cell is added at each edge: 5 columns have their
    // outer centres 4 cells apart and need a floor 5 cells wide.
    const float half = AREA_CELL * 0.5f;
    Node* floor = Child(scene, node, "AreaFloor", {(low.x + high.x) * 0.5f, 0.0f, (low.z + high.z) * 0.5f});
    // Its top a little above the road's, so a bundle over both comes down on the area.
    AddVolume(floor, {high.x - low.x + 2.0f * half, 0.4f, high.z - low.z + 2.0f * half}, {0.0f, -0.18f, 0.0f},
              LAYERS::PLATFORM, false);
  }

  // The finish line: a thin band at floor height across the whole reach of the gun.
  if (milestone.FinishTransform && !milestone.FinishTransform->Find("FinishLine")) {
    // The trigger is 2 * 5.5 + 2 = 13 wide and the visible band 11, so a gun at its sideways limit
    // still meets the trigger with 1 to spare.
    Node* line = Child(scene, milestone.FinishTransform, "FinishLine");
    AddVolume(line, {2.0f * MONEY_GUN_REACH + 2.0f, 0.5f, 0.3f}, {0.0f, 0.05f, 0.0f}, LAYERS::MILESTONE_FINISH, true);
    LevelLooks::AddShape(scene, line, "Mesh", PrimitiveMesh::Box, FinishLine(), {0.0f, 0.02f, 0.0f},
                         {2.0f * MONEY_GUN_REACH, 0.03f, 0.3f});
  }
}
