#include "scene/GameSession.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/GameManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/storage/KeyValueStore.h"
#include "core/SceneLoader.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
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
  if (!mLevelProblems.empty()) {
    for (const std::string& p : mLevelProblems) spdlog::error("{}", p);
    return false;
  }

  const std::uint64_t seed = mOptions.Seed;
  const SceneSettings settings = mSettings;
  mScenes.Register(GameScene::GAME_SCENE_NAME, {[settings, seed, content](engine::Scene& s) {
                                                  s.Rng().Seed(seed);
                                                  GameScene::Build(s, settings, *content);
                                                },
                                                [](engine::Scene& s) {
                                                  if (GameManager* gm = GameScene::Find(s)) gm->Awake();
                                                }});
  mScenes.Register(GameScene::LOADING_SCENE_NAME,
                   {[this](engine::Scene& s) { SceneLoader::Build(s, mScenes, GameScene::GAME_SCENE_NAME); }, nullptr});
  mScenes.OnSceneActivated = [this](engine::Scene& s) { OnSceneActivated(s); };
  mScenes.LoadScene(mOptions.ShowLoadingScene ? GameScene::LOADING_SCENE_NAME : GameScene::GAME_SCENE_NAME);
  return true;
}

void GameSession::OnSceneActivated(engine::Scene& scene) {
  mGameSubs.Clear();
  mGame = GameScene::Find(scene);
  if (!mGame) return;
  mGameSubs += mGame->OnStartGame.Subscribe([this] {
    mCollectingReward = false;
    mPlayingLevel = mGame->PlayerManager ? mGame->PlayerManager->GetLevelNumber() : 0;
  });
  mGameSubs += mGame->OnLevelCompleted.Subscribe([this] {
    ++mLevelsCompleted;
    LevelResult result;
    result.Level = mPlayingLevel;
    if (mGame->LevelManager && mGame->LevelManager->LevelEndObject)
      result.EndMultiplier = mGame->LevelManager->LevelEndObject->Multiplier;
    if (mGame->PlayerManager) result.Coins = mGame->PlayerManager->GetTotalCoinCount();
    mLevelResults.push_back(result);
    mCollectingReward = true;
  });
  if (mGame->PlayerManager)
    mGameSubs += mGame->PlayerManager->OnCoinCountChanged.Subscribe([this](int change) {
      if (!mCollectingReward || mLevelResults.empty()) return;
      if (change > 0) mLevelResults.back().Reward += change;
      mLevelResults.back().Coins = mGame->PlayerManager->GetTotalCoinCount();
    });
}

void GameSession::Frame(float dt) {
  const auto frameStart = std::chrono::steady_clock::now();
  const bool gameFrame = mGame != nullptr;
  if (engine::Scene* s = mScenes.Active()) {
    s->Tick(dt);
    mSimulatedSeconds += dt;
    ++mFrames;
  }
  // Scene switches happen between frames, never inside one.
  if (engine::Scene* s = mScenes.Active(); s && SceneReload::Take(*s)) {
    const std::string name = s->Name();  // the scene goes away while it loads again
    mScenes.LoadScene(name);
  }
  mScenes.Pump();
  // What the autopilot or the window did between frames goes with the next one.
  engine::KeyValueStore::Instance().CommitFrame();
  engine::AnalyticsSink::Instance().FlushLines();
  if (!mReachedMenu) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
    mStartupFrameMaxMs = std::max(mStartupFrameMaxMs, ms);
    mReachedMenu = gameFrame;
  }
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
