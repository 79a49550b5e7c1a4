/*
 * Starts the game's managers in a fixed order and controls the time scale for pausing. Awake sets
 * up the frame rate, event system and process-wide services, then InitializeManagers passes this
 * object to each manager in turn and records those started.
 */
#include "core/GameManager.h"

#include <spdlog/spdlog.h>

#include "config/RemoteConfigManager.h"
#include "core/GameOptions.h"
#include "core/PoolManager.h"
#include "level/LevelManager.h"
#include "platform/core/Scene.h"
#include "progression/BoosterManager.h"
#include "progression/IncrementalManager.h"
#include "progression/RewardManager.h"
#include "runner/CameraManager.h"
#include "runner/InputManager.h"
#include "runner/PathManager.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/Confetti.h"
#include "services/CustomEventManager.h"
#include "services/FacebookEventManager.h"
#include "services/FirebaseManager.h"
#include "services/SoundManager.h"
#include "services/VibrationsManager.h"
#include "tools/DebuggingManager.h"
#include "ui/UIEventSystemSetup.h"
#include "ui/UIManager.h"

void GameManager::Awake() {
  engine::Time& time = GetScene()->GetTime();
  // 1. Frame rate.
  time.TargetFrameRate = 60;
  // 2. The screen never dims or sleeps while the game runs.
  time.SleepTimeout = engine::Time::SLEEP_NEVER;
  // 3. An input event system.
  EnsureUIEventSystem(*GetScene());
  // 4, 5. The process-wide services.
  AdsManager = Kivra::Ads::AdsManager::Instance(GetScene());
  // The leading :: names the class, which the member of the same name hides here.
  FirebaseManager = ::FirebaseManager::Instance(GetScene());
  // FirebaseManager is not in the startup list, so it is initialized here, ahead of all the listed
  // managers.
  FirebaseManager->Initialize(this);
  // 6. Everybody else, in dependency order.
  InitializeManagers();
}

void GameManager::InitializeManagers() {
  // The pointers are copied at this moment, so Awake must fetch AdsManager first.
  CustomBehaviour* order[] = {
      RemoteConfigManager, AdsManager,   CustomEventManager, GameOptions,        JsonConverter,
      InputManager,        SoundManager, PoolManager,        IncrementalManager, PlayerManager,
      PathManager,         LevelManager, VibrationsManager,  RewardManager,      CameraManager,
      BoosterManager,      UIManager,    Confetti,           DebuggingManager,   FacebookEventManager,
  };
  // Must match the array above position by position, or the error names the wrong manager.
  static constexpr const char* NAMES[] = {
      "RemoteConfigManager", "AdsManager",   "CustomEventManager", "GameOptions",        "JsonConverter",
      "InputManager",        "SoundManager", "PoolManager",        "IncrementalManager", "PlayerManager",
      "PathManager",         "LevelManager", "VibrationsManager",  "RewardManager",      "CameraManager",
      "BoosterManager",      "UIManager",    "Confetti",           "DebuggingManager",   "FacebookEventManager",
  };
  mStartupOrder.clear();
  for (std::size_t i = 0; i < std::size(order); ++i) {
    if (!order[i]) {
      // Every manager is wired by the scene; a missing one is a scene fault.
      spdlog::error("GameManager : {} is not set in the scene", NAMES[i]);
      // A missing manager is left out of mStartupOrder, and the rest still start.
      continue;
    }
    order[i]->Initialize(this);
    mStartupOrder.push_back(order[i]);
  }
}

void GameManager::PauseGame() {
  engine::Time& time = GetScene()->GetTime();
  // A second pause finds the scale at 0 and keeps the saved one. Without this test it would save
  // 0, and UnpauseGame would leave the game frozen.
  if (time.TimeScale != 0.0f) mDefaultTimeScale = time.TimeScale;
  time.TimeScale = 0.0f;
}

// Pauses are not counted: one call ends them all.
void GameManager::UnpauseGame() { GetScene()->GetTime().TimeScale = mDefaultTimeScale; }
