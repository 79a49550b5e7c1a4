#pragma once
// The machine's scene (see MachineFixture.h) with what gates reach on top: the
// upgrades (the press count sets the stamp value and the price), the level
// manager (the level number and the active level that counts unlocked gates),
// the ads manager (the gate base boost), the boosters (all from the game scene
// as the app builds it), and one level whose gates are built from level-file
// records by the real gate builder.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../machine/MachineFixture.h"
#include "level/Door.h"
#include "level/DoorGroup.h"
#include "level/GateLine.h"
#include "level/Level.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"
#include "progression/BoosterManager.h"
#include "progression/IncrementalManager.h"
#include "scene/levels/FurnitureBuilders.h"
#include "scene/levels/LevelFile.h"
#include "services/AdsManager.h"

namespace gatetest {

using machinetest::FRAME;

// A plain gate across the whole track at z, priced hardness stamps of the starting machine.
inline LevelFile::Gate GateAt(float z, GateType type, int value, float hardness) {
  LevelFile::Gate g;
  g.Position = {0.0f, 0.0f, z};
  g.Width = 4.6f;
  g.Type = type;
  g.Value = value;
  g.Hardness = hardness;
  g.Name = std::string(ToString(type));
  return g;
}

class GateWorld : public machinetest::MachineTest {
 public:
  void SetUp() override {
    MachineTest::SetUp();
    Incrementals = Gm->IncrementalManager;
    Levels = Gm->LevelManager;
    Boosters = Gm->BoosterManager;
    LevelNode = Scene.CreateNode("Level_01");
    TheLevel = LevelNode->AddComponent<Level>();
  }

  // The gate as the level file describes it; call before Start().
  Door* AddGate(const LevelFile::Gate& gate) {
    engine::Node* parent = LevelNode;
    if (!gate.Group.empty()) {
      engine::Node*& group = mGroups[gate.Group];
      if (!group) group = Scene.CreateNode("DoorGroup_" + gate.Group, LevelNode);
      parent = group;
    }
    FurnitureBuilders::BuildGate(Scene, parent, gate, mGateCount++);
    engine::Node* node = parent->GetChild(parent->ChildCount() - 1);
    return node->GetComponent<Door>();
  }

  // Start-up with the given press-count level (the stamp value), then the
  // level's set-up and activation, as the level manager does it. beforeLevel
  // runs once the saved records are loaded, before the gates are set up.
  void StartLevel(int pressCount = 1, const std::function<void()>& beforeLevel = {}) {
    // A level number set by the test holds; the level manager's start-up would
    // read the saved record's.
    const int levelNumber = Levels->CurrentLevelNumber;
    Start();
    Levels->CurrentLevelNumber = levelNumber;
    Ads = Gm->AdsManager;
    // The level joins the scene's list after the start-up, so that the press
    // count and the records are set before its gates are.
    Levels->Levels = {TheLevel};
    Levels->ActivatedLevelNumber = 0;
    SetPressCountLevel(pressCount);
    if (beforeLevel) beforeLevel();
    TheLevel->Initialize(Gm);
    TheLevel->Activate();
    Frame();
  }

  // One stamp with the runner at z (slots look down from where they stand).
  void StampAt(float z) {
    PlaceRunner(0.0f, z);
    Frame();
    M().StampMoney();
  }

  // Drives the runner from z0 to z1 a little at a time, as running would.
  void DriveThrough(float z0, float z1) {
    for (float z = z0; z <= z1; z += 0.2f) {
      PlaceRunner(0.0f, z);
      Frame();
    }
  }

  // Stripes out of the pool on the game's level-end track.
  int LevelEndStripes() const {
    int n = 0;
    std::vector<GateLine*> lines;
    if (Levels->LevelEndObject) Levels->LevelEndObject->GetNode()->GetComponentsInChildren(lines, true);
    for (const GateLine* line : lines) n += line->IsActive ? 1 : 0;
    return n;
  }

  static std::string Text(const engine::WorldText* label) { return label ? label->Text() : "<none>"; }
  static glm::vec4 BaseColor(const engine::MeshRenderer* r) { return r->GetColor(engine::ColorProperty::BaseColor); }
  static int ShownMoneyLines(const Door& door) {
    int n = 0;
    for (engine::Node* line : door.MoneyLines) n += line && line->ActiveSelf() ? 1 : 0;
    return n;
  }
  static bool VolumeEnabled(const Door& door) { return door.GetCollider() && door.GetCollider()->Enabled(); }

  IncrementalManager* Incrementals = nullptr;
  LevelManager* Levels = nullptr;
  Kivra::Ads::AdsManager* Ads = nullptr;
  BoosterManager* Boosters = nullptr;
  engine::Node* LevelNode = nullptr;
  Level* TheLevel = nullptr;

 private:
  std::map<std::string, engine::Node*> mGroups;
  std::size_t mGateCount = 0;
};

}  // namespace gatetest
