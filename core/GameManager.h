#pragma once
// The root of the game scene: holds every manager, runs the start-up sequence
// and raises the game-wide events on which everything else hangs.
#include <string>
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"

class GameOptions;
class JsonConverter;
class SoundManager;
class InputManager;
class PlayerManager;
class IncrementalManager;
class LevelManager;
class VibrationsManager;
class RewardManager;
class PoolManager;
class Confetti;
class UIManager;
class PathManager;
class CameraManager;
class RemoteConfigManager;
class DebuggingManager;
class CustomEventManager;
class FirebaseManager;
class BoosterManager;
class FacebookEventManager;
class IMiniGameHud;
namespace Kivra::Ads {
class AdsManager;
}

class GameManager : public CustomBehaviour {
 public:
  // Managers, set in the scene (all but AdsManager and FirebaseManager).
  ::GameOptions* GameOptions = nullptr;
  ::JsonConverter* JsonConverter = nullptr;
  ::SoundManager* SoundManager = nullptr;
  ::InputManager* InputManager = nullptr;
  ::PlayerManager* PlayerManager = nullptr;
  ::IncrementalManager* IncrementalManager = nullptr;
  ::LevelManager* LevelManager = nullptr;
  ::VibrationsManager* VibrationsManager = nullptr;
  ::RewardManager* RewardManager = nullptr;
  ::PoolManager* PoolManager = nullptr;
  ::Confetti* Confetti = nullptr;
  ::UIManager* UIManager = nullptr;
  ::PathManager* PathManager = nullptr;
  ::CameraManager* CameraManager = nullptr;
  ::RemoteConfigManager* RemoteConfigManager = nullptr;
  ::DebuggingManager* DebuggingManager = nullptr;
  ::CustomEventManager* CustomEventManager = nullptr;
  Kivra::Ads::AdsManager* AdsManager = nullptr;
  ::FirebaseManager* FirebaseManager = nullptr;
  ::BoosterManager* BoosterManager = nullptr;
  ::FacebookEventManager* FacebookEventManager = nullptr;
  // The run's overlay as the milestones, the levels and the runner see it (the
  // HUD panel, set in the scene); none in a scene without a HUD.
  IMiniGameHud* MiniGameHud = nullptr;

  // The game-wide events; handlers run in subscription order.
  engine::Event<> OnStartGame;
  engine::Event<> OnCountdownFinished;
  engine::Event<> OnGameFinished;
  engine::Event<> OnRestartGame;
  engine::Event<> OnResumeGame;
  engine::Event<> OnResetToMainMenu;
  engine::Event<> OnLevelCompleted;
  engine::Event<> OnLevelFailed;
  engine::Event<> OnMiniGameStarted;
  engine::Event<> OnMiniGameFinished;
  engine::Event<float> OnTargetPressed;

  // The start-up sequence; the scene calls it once, right after it is built and
  // before any other game component runs its own set-up.
  void Awake();

  void StartGame() { OnStartGame.Raise(); }
  void CountdownFinished() { OnCountdownFinished.Raise(); }
  void GameFinished() { OnGameFinished.Raise(); }
  void RestartGame() { OnRestartGame.Raise(); }
  void ResumeGame() { OnResumeGame.Raise(); }
  void ResetToMainMenu() { OnResetToMainMenu.Raise(); }
  void LevelCompleted() { OnLevelCompleted.Raise(); }
  void LevelFailed() { OnLevelFailed.Raise(); }
  void MiniGameStarted() { OnMiniGameStarted.Raise(); }
  void MiniGameFinished() { OnMiniGameFinished.Raise(); }
  void TargetPressed(float multiplier) { OnTargetPressed.Raise(multiplier); }

  // Full-screen advertisements freeze the game with these.
  void PauseGame();
  void UnpauseGame();

  // The managers in the order step 6 initialised them (debug console, tests).
  const std::vector<CustomBehaviour*>& StartupOrder() const { return mStartupOrder; }

 private:
  void InitializeManagers();

  float mDefaultTimeScale = 1.0f;  // a running speed even before the first pause
  std::vector<CustomBehaviour*> mStartupOrder;
};
