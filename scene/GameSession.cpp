#include "scene/GameSession.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "core/GameManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/storage/KeyValueStore.h"
#include "core/SceneLoader.h"
#include "level/LevelEnd.h"
#include "level/LevelEndGate.h"
#include "level/LevelEndStep.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "minigame/Milestone.h"
#include "platform/analytics/AnalyticsSink.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "scene/GameScene.h"
#include "tools/SceneReload.h"

namespace fs = std::filesystem;

GameSession::GameSession(Options options) : mOptions(std::move(options)) {
  // A frame's saves go out in one commit at its end, and the analytics lines
  // that tell of them follow that commit.
  engine::KeyValueStore::Instance().SetFrameCommits(true);
  engine::AnalyticsSink::Instance().SetHoldLines(true);
}

GameSession::~GameSession() {
  mGameSubs.Clear();
  mGame = nullptr;
  engine::KeyValueStore::Instance().SetFrameCommits(false);
  engine::AnalyticsSink::Instance().SetHoldLines(false);
}

bool GameSession::Start() {
  mSettings = SceneSettings::Load((fs::path(mOptions.AssetsDir) / "scene.json").string(), &mSettingsProblems);
  auto content = std::make_shared<GameScene::Content>(GameScene::LoadContent(mOptions.AssetsDir, mLevelProblems));
  // The loaders have logged each problem once. A scene file that cannot be used
  // is refused like a broken level: its built-in fallbacks (another input
  // mechanic among them) would play a different game than the assets describe.
  if (!mLevelProblems.empty() || !mSettingsProblems.empty()) return false;

  mScenes.Register(GameScene::GAME_SCENE_NAME, GameScene::Definition(mSettings, content, mOptions.Seed));
  mScenes.Register(GameScene::LOADING_SCENE_NAME,
                   {[this](engine::Scene& s) { SceneLoader::Build(s, mScenes, GameScene::GAME_SCENE_NAME); }, nullptr});
  mScenes.OnSceneActivated = [this](engine::Scene& s) { OnSceneActivated(s); };
  mScenes.LoadScene(mOptions.ShowLoadingScene ? GameScene::LOADING_SCENE_NAME : GameScene::GAME_SCENE_NAME);
  return true;
}

void GameSession::OnSceneActivated(engine::Scene& scene) {
  mGameSubs.Clear();
  mInLevel = false;
  mGame = GameScene::Find(scene);
  if (!mGame) return;
  mGameSubs += mGame->OnStartGame.Subscribe([this] {
    RefreshAfterLevel();
    mCountsAtStart = engine::AnalyticsSink::Instance().Counts();
    mVisitRatios.clear();
    mVisitCoins.clear();
    mCollectingReward = false;
    mPlayingLevel = mGame->PlayerManager ? mGame->PlayerManager->GetLevelNumber() : 0;
    mInLevel = true;
    mRunFrames = 0;
  });
  mGameSubs += mGame->OnLevelFailed.Subscribe([this] { mInLevel = false; });
  // The visit's milestone is the active one when it starts; by its end the
  // runner may already be on its way to the next.
  mGameSubs += mGame->OnMiniGameStarted.Subscribe([this] {
    const PlayerManager* pm = mGame->PlayerManager;
    mVisiting = pm && pm->CurrentPlayer ? pm->CurrentPlayer->ActiveMilestone : nullptr;
  });
  mGameSubs += mGame->OnMiniGameFinished.Subscribe([this] {
    const Milestone* milestone = mVisiting;
    mVisiting = nullptr;
    if (!milestone) return;
    mVisitRatios.push_back(milestone->GetAreaFillRatio());
    mVisitCoins.push_back(milestone->StackedCoinCount);
  });
  mGameSubs += mGame->OnLevelCompleted.Subscribe([this] {
    mInLevel = false;
    ++mLevelsCompleted;
    LevelResult result;
    result.Level = mPlayingLevel;
    if (mGame->LevelManager && mGame->LevelManager->LevelEndObject) {
      const LevelEnd& end = *mGame->LevelManager->LevelEndObject;
      result.EndMultiplier = end.Multiplier;
      result.EndStep = end.LastPassedStepNumber;
      for (const LevelEndStep* step : end.Steps())
        for (const LevelEndGate* gate : step ? step->LevelEndGates : std::vector<LevelEndGate*>{})
          if (gate && !gate->FinishStep && gate->IsBroken() && gate->DefaultHealth() > 0) ++result.WallsBroken;
    }
    if (const PlayerManager* pm = mGame->PlayerManager) {
      result.Coins = pm->GetTotalCoinCount();
      // The same rule as the fill-status event: best over average.
      result.FillStatus = pm->IsBestReached() ? 2 : (pm->IsAverageReached() ? 1 : 0);
      if (const Player* player = pm->CurrentPlayer) {
        result.StampInterval = player->StampInterval;
        if (const Machine* machine = player->Machine) {
          result.StampValue = machine->StartValue;
          result.MachineRows = machine->Length;
          result.MachineSlots = static_cast<int>(machine->SpawnParts.size());
        }
      }
    }
    auto count = [](const auto& counts, std::string_view name) {
      const auto it = counts.find(name);
      return it == counts.end() ? std::size_t{0} : it->second;
    };
    result.KeyCollected =
        count(engine::AnalyticsSink::Instance().Counts(), "key_collected") > count(mCountsAtStart, "key_collected");
    result.FillRatios = mVisitRatios;
    result.StackedCoins = mVisitCoins;
    mLevelResults.push_back(result);
    mCollectingReward = true;
  });
  if (mGame->PlayerManager)
    mGameSubs += mGame->PlayerManager->OnCoinCountChanged.Subscribe([this](int change) {
      if (!mCollectingReward || mLevelResults.empty()) return;
      if (change > 0) mLevelResults.back().Reward += change;
      mLevelResults.back().Coins = mGame->PlayerManager->GetTotalCoinCount();
      RefreshAfterLevel();
    });
}

void GameSession::RefreshAfterLevel() {
  if (!mCollectingReward || mLevelResults.empty()) return;
  LevelResult& last = mLevelResults.back();
  last.Upgrades.clear();
  last.OffersShown.clear();
  auto endsWith = [](std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
  };
  // Counted from the run's start: the completion's own panels (the pipe and chest
  // offers) open before this session hears of the completion, and nothing is
  // bought or offered while the runner runs.
  for (const auto& [event, n] : engine::AnalyticsSink::Instance().Counts()) {
    const auto before = mCountsAtStart.find(event);
    const std::size_t added = n - (before == mCountsAtStart.end() ? 0 : before->second);
    if (added == 0) continue;
    const bool upgrade = endsWith(event, "_purchased") &&
                         (event.rfind("incremental_", 0) == 0 || event.rfind("level_end_inc_", 0) == 0);
    const bool offer = endsWith(event, "_offer_shown");
    for (std::size_t i = 0; i < added; ++i) {
      if (upgrade) last.Upgrades.push_back(event);
      if (offer) last.OffersShown.push_back(event);
    }
  }
}

void GameSession::Frame(float dt) {
  const auto frameStart = std::chrono::steady_clock::now();
  const bool gameFrame = mGame != nullptr;
  const bool levelFrame = mInLevel;
  bool switched = false;
  if (engine::Scene* s = mScenes.Active()) {
    s->Tick(dt);
    mSimulatedSeconds += dt;
    ++mFrames;
  }
  // Scene switches happen between frames, never inside one.
  if (engine::Scene* s = mScenes.Active(); s && SceneReload::Take(*s)) {
    const std::string name = s->Name();  // the scene goes away while it loads again
    mScenes.LoadScene(name);
    switched = true;
  }
  mScenes.Pump();
  // What the autopilot or the window did between frames goes with the next one.
  engine::KeyValueStore::Instance().CommitFrame();
  engine::AnalyticsSink::Instance().FlushLines();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
  if (!mReachedMenu) {
    mStartupFrameMaxMs = std::max(mStartupFrameMaxMs, ms);
    mReachedMenu = gameFrame;
  } else if (switched) {
    mSwitchFrameMaxMs = std::max(mSwitchFrameMaxMs, ms);
  } else if (levelFrame && mRunFrames++ == 0) {
    mFirstRunFrameMaxMs = std::max(mFirstRunFrameMaxMs, ms);
  } else if (levelFrame) {
    ++mLevelFrames;
    mLevelFrameMaxMs = std::max(mLevelFrameMaxMs, ms);
    const auto bucket = static_cast<std::size_t>(ms / FRAME_BUCKET_MS);
    ++mLevelFrameBuckets[std::min(bucket, FRAME_BUCKETS - 1)];
  } else {
    mBetweenLevelsFrameMaxMs = std::max(mBetweenLevelsFrameMaxMs, ms);
  }
}

double GameSession::LevelFrameP99Ms() const {
  if (mLevelFrames == 0) return 0.0;
  // The smallest length that 99 % of the level frames do not exceed.
  const auto within = static_cast<std::int64_t>(std::ceil(0.99 * static_cast<double>(mLevelFrames)));
  std::int64_t seen = 0;
  for (std::size_t i = 0; i < FRAME_BUCKETS; ++i) {
    seen += mLevelFrameBuckets[i];
    if (seen >= within) return static_cast<double>(i + 1) * FRAME_BUCKET_MS;
  }
  return static_cast<double>(FRAME_BUCKETS) * FRAME_BUCKET_MS;
}

std::string ResolveAssetsDir(const std::string& requested, const std::string& executablePath) {
  auto usable = [](const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p / "scene.json", ec);
  };
  if (!requested.empty()) return usable(requested) ? fs::path(requested).string() : std::string();
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  if (!exe.empty() && usable(exe.parent_path() / "assets")) return (exe.parent_path() / "assets").string();
#ifdef CASHPRESS_SOURCE_ASSETS
  if (usable(CASHPRESS_SOURCE_ASSETS)) return CASHPRESS_SOURCE_ASSETS;
#endif
  return {};
}
