#pragma once
// One run of the game: the scene manager with the loading scene and the game
// scene, stepped frame by frame. The app drives it with a window or headless;
// scenario tests drive it directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/SceneManager.h"
#include "scene/SceneSettings.h"

class GameManager;

class GameSession {
 public:
  // What one completed level paid: the level number played, the level-end
  // multiplier reached and the coins paid out from the completion until the
  // next run starts (spending in between is not subtracted), and the balance then.
  struct LevelResult {
    int Level = 0;
    float EndMultiplier = 1.0f;
    int Reward = 0;
    int Coins = 0;  // the balance once the reward is paid
  };

  struct Options {
    std::string AssetsDir;  // folder holding scene.json and levels/
    std::uint64_t Seed = engine::Random::DEFAULT_SEED;
    bool ShowLoadingScene = true;  // false: straight into the game scene
  };

  explicit GameSession(Options options);
  ~GameSession();

  // Loads the settings and the level files and starts the first scene.
  // Returns false, with the problems listed, when a shipped level is broken.
  bool Start();
  // Advances the active scene by dt seconds (real time).
  void Frame(float dt);

  engine::Scene* ActiveScene() const { return mScenes.Active(); }
  // The game scene's GameManager once it is active, else nullptr.
  GameManager* Game() const { return mGame; }
  bool InGameScene() const { return mGame != nullptr; }
  int LevelsCompleted() const { return mLevelsCompleted; }
  const std::vector<LevelResult>& LevelResults() const { return mLevelResults; }
  std::int64_t Frames() const { return mFrames; }
  double SimulatedSeconds() const { return mSimulatedSeconds; }
  const std::vector<std::string>& SettingsProblems() const { return mSettingsProblems; }
  const std::vector<std::string>& LevelProblems() const { return mLevelProblems; }
  engine::SceneManager& Scenes() { return mScenes; }
  // The longest frame (wall-clock milliseconds, scene switches included) from
  // the first frame until the game scene has shown its first frame: the menu.
  double StartupFrameMaxMs() const { return mStartupFrameMaxMs; }
  bool ReachedMenu() const { return mReachedMenu; }

 private:
  void OnSceneActivated(engine::Scene& scene);

  Options mOptions;
  SceneSettings mSettings;
  std::vector<std::string> mSettingsProblems;
  std::vector<std::string> mLevelProblems;
  engine::SceneManager mScenes;
  GameManager* mGame = nullptr;
  engine::SubscriptionList mGameSubs;
  int mLevelsCompleted = 0;
  std::vector<LevelResult> mLevelResults;
  int mPlayingLevel = 0;
  bool mCollectingReward = false;
  std::int64_t mFrames = 0;
  double mSimulatedSeconds = 0.0;
  double mStartupFrameMaxMs = 0.0;
  bool mReachedMenu = false;
};

// Finds the assets folder: the given one, next to the executable, or the
// source tree's. Returns an empty string when none holds scene.json.
std::string ResolveAssetsDir(const std::string& requested, const std::string& executablePath);
