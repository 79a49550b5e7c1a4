#pragma once
// A small scene for the timing bar and the countdown: the GameManager with the
// level manager (its level list gives the number of level contents), the game
// options and a canvas holding a bar made from the game's own template.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "level/LevelManager.h"
#include "minigame/TapOnTimeController.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scene/templates/minigame/MechanicTemplates.h"

namespace mechanicstest {

constexpr float FRAME = 1.0f / 60.0f;

struct MechanicsRig {
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  LevelManager* Levels = nullptr;
  GameOptions* Options = nullptr;
  std::vector<float> Pressed;  // every target-pressed value, in order
  engine::Subscription PressedLink;

  explicit MechanicsRig(bool useCountdown = true, int levelContents = 20, int levelNumber = 1) {
    Gm = Scene.CreateNode("GameManager")->AddComponent<GameManager>();
    Levels = Scene.CreateNode("LevelManager", Gm->GetNode())->AddComponent<LevelManager>();
    Levels->Levels.assign(static_cast<std::size_t>(levelContents), nullptr);
    Levels->CurrentLevelNumber = levelNumber;
    Gm->LevelManager = Levels;
    Options = Scene.CreateNode("GameOptions", Gm->GetNode())->AddComponent<GameOptions>();
    Options->UseCountdown = useCountdown;
    Gm->GameOptions = Options;
    PressedLink = Gm->OnTargetPressed.Subscribe([this](float v) { Pressed.push_back(v); });
  }

  TapOnTimeController* MakeBar(float fireInterval = 1.0f,
                               TapOnTime2DAlignments alignment = TapOnTime2DAlignments::Horizontal) {
    engine::Node* canvas = Scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* bar = Scene.Instantiate(MechanicTemplates::MakeTapOnTimeBar(alignment, fireInterval), canvas);
    auto* controller = bar->GetComponentInChildren<TapOnTimeController>();
    controller->Initialize(Gm);
    return controller;
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) Scene.Tick(FRAME);
  }
};

}  // namespace mechanicstest
