#pragma once
// One run of the game: the scene manager with the loading scene and the game
// scene, stepped frame by frame. The app drives it with a window or headless;
// scenario tests drive it directly.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CountTable.h"
#include "platform/core/Event.h"
#include "platform/core/SceneManager.h"
#include "scene/SceneSettings.h"

class GameManager;
class Milestone;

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
    int EndStep = 0;     // the level-end step whose multiplier is in force
    int FillStatus = 0;  // the mini game's result: 0 below average, 1 over, 2 best
    // Each milestone visit: the fill ratio it ended with and the coins it stacked.
    std::vector<float> FillRatios;
    std::vector<int> StackedCoins;
    int WallsBroken = 0;  // priced level-end walls paid down during the run
    bool KeyCollected = false;
    int StampValue = 0;  // the machine's stamp value at the level end
    int MachineRows = 0;
    int MachineSlots = 0;
    float StampInterval = 0.0f;  // seconds between stamps at the level end
    // What followed the level until the next run began: upgrades bought (main
    // menu and level-end ones, by analytics event name) and offers shown.
    std::vector<std::string> Upgrades;
    std::vector<std::string> OffersShown;
  };

  struct Options {
    std::string AssetsDir;  // folder holding scene.json and levels/
    std::uint64_t Seed = engine::Random::DEFAULT_SEED;
    bool ShowLoadingScene = true;  // false: straight into the game scene
  };

  explicit GameSession(Options options);
  ~GameSession();

  // Loads the settings and the level files and starts the first scene.
  // Returns false, with the problems listed (and logged), when a shipped level
  // or the scene file is broken.
  bool Start();
  // Advances the active scene by dt seconds (real time).
  void Frame(float dt);

  engine::Scene* ActiveScene() const { return mScenes.Active(); }
  // The game scene's GameManager once it is active, else nullptr.
  GameManager* Game() const { return mGame; }
  bool InGameScene() const { return mGame != nullptr; }
  int LevelsCompleted() const { return mLevelsCompleted; }
  // Per completed level; the last one's upgrades and offers are those seen so far.
  const std::vector<LevelResult>& LevelResults() const { return mLevelResults; }
  std::int64_t Frames() const { return mFrames; }
  double SimulatedSeconds() const { return mSimulatedSeconds; }
  const std::vector<std::string>& SettingsProblems() const { return mSettingsProblems; }
  const std::vector<std::string>& LevelProblems() const { return mLevelProblems; }
  engine::SceneManager& Scenes() { return mScenes; }
  // The longest frame (wall-clock milliseconds, scene switches included) from
  // the first frame until the game scene has shown its first frame: the menu.
  double StartupFrameMaxMs() const { return mStartupFrameMaxMs; }
  // Frames played in a level (from the start of a run to its completion or
  // failure, wall-clock): how many, the longest, and the 99th percentile, to a
  // hundredth of a millisecond (longer frames than the histogram holds count
  // in its last bucket). A run's first frame, which takes the menu down and
  // starts the run, is apart: the longest of those. Zero before the first level.
  std::int64_t LevelFrames() const { return mLevelFrames; }
  // Whether a level is being played (the next frame counts as a level frame).
  bool InLevel() const { return mInLevel; }
  // Whether the next frame is the first one of a run.
  bool FirstFrameOfRun() const { return mInLevel && mRunFrames == 0; }
  double LevelFrameMaxMs() const { return mLevelFrameMaxMs; }
  double LevelFrameP99Ms() const;
  double FirstRunFrameMaxMs() const { return mFirstRunFrameMaxMs; }
  // The longest frame that switched scenes after the menu (a level's reload).
  double SwitchFrameMaxMs() const { return mSwitchFrameMaxMs; }
  // The longest other frame after the menu, outside levels: menus, panels,
  // the level end's screens and the frame that lays out the next level.
  double BetweenLevelsFrameMaxMs() const { return mBetweenLevelsFrameMaxMs; }
  bool ReachedMenu() const { return mReachedMenu; }

 private:
  void OnSceneActivated(engine::Scene& scene);
  // Brings the last result's upgrades and offers up to date from the analytics counts.
  void RefreshAfterLevel();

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
  engine::CountTable mCountsAtStart;
  const Milestone* mVisiting = nullptr;
  std::vector<float> mVisitRatios;
  std::vector<int> mVisitCoins;
  std::int64_t mFrames = 0;
  double mSimulatedSeconds = 0.0;
  double mStartupFrameMaxMs = 0.0;
  bool mReachedMenu = false;
  bool mInLevel = false;
  std::int64_t mLevelFrames = 0;
  std::int64_t mRunFrames = 0;  // frames of the current run so far
  double mLevelFrameMaxMs = 0.0;
  double mFirstRunFrameMaxMs = 0.0;
  double mSwitchFrameMaxMs = 0.0;
  double mBetweenLevelsFrameMaxMs = 0.0;
  // Level frames by length in 0.01 ms steps up to 20 ms; made once, so
  // counting a frame allocates nothing.
  static constexpr std::size_t FRAME_BUCKETS = 2000;
  static constexpr double FRAME_BUCKET_MS = 0.01;
  std::vector<std::uint32_t> mLevelFrameBuckets = std::vector<std::uint32_t>(FRAME_BUCKETS, 0);
};

// Finds the assets folder: the given one, next to the executable, or the
// source tree's. Returns an empty string when none holds scene.json.
std::string ResolveAssetsDir(const std::string& requested, const std::string& executablePath);
