/*
 * Fills the debug console's page with entries bound to one static instance, and carries their
 * reads, edits and presses to the objects of the loaded scene. Those are reached from the scene
 * through GameManager and its PlayerManager to the current player, so SetScene must have named a
 * scene first. Getters fill a cache on first read; setters update the cache and the game, then
 * announce the change. A scene change, a page opening and a whole reset each empty the caches.
 */
#include "tools/DebugOptions.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <vector>

#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/AnalyticsServices.h"
#include "tools/DebugConsole.h"
#include "tools/GameReset.h"
#include "tools/SceneReload.h"

// Constant initialisation sets this null before any dynamic initialiser runs, so the start-up call
// further down cannot have its result overwritten.
DebugOptions* DebugOptions::Current = nullptr;

namespace {

// The entries' functions hold o by reference, so it must outlive the console's use of them; the
// static instance is passed in.
std::vector<DebugOption> PageEntries(DebugOptions& o) {
  std::vector<DebugOption> entries;
  // The returned reference points into the vector and may dangle after the next emplace_back. Each
  // entry's getter and setter are therefore assigned before another entry is added.
  auto property = [&](const char* name, const char* label, DebugOption::Kind kind, float increment, float min,
                      float max, int priority) -> DebugOption& {
    DebugOption& e = entries.emplace_back();
    e.Name = name;
    e.DisplayName = label;
    e.Type = kind;
    e.Increment = increment;
    e.HasRange = true;
    e.Min = min;
    e.Max = max;
    e.SortPriority = priority;
    return e;
  };
  // Type is left at its default, Action, and no range is set.
  auto action = [&](const char* name, const char* label, int priority, std::function<void()> f) {
    DebugOption& e = entries.emplace_back();
    e.Name = name;
    e.DisplayName = label;
    e.SortPriority = priority;
    e.Invoke = std::move(f);
  };

  // Steps of 0.5 within 0 to 50; the console clamps before calling the setter, so an edit of 60
  // arrives as 50.
  DebugOption& speed = property("PlayerSpeed", "Player speed", DebugOption::Kind::Float, 0.5f, 0.0f, 50.0f, 10);
  speed.GetFloat = [&o] { return o.GetPlayerSpeed(); };
  speed.SetFloat = [&o](float v) { o.SetPlayerSpeed(v); };
  DebugOption& swipe = property("SwipeSpeed", "Swipe speed", DebugOption::Kind::Float, 0.005f, 0.0f, 1.0f, 11);
  swipe.GetFloat = [&o] { return o.GetSwipeSpeed(); };
  swipe.SetFloat = [&o](float v) { o.SetSwipeSpeed(v); };
  DebugOption& level = property("Level", "Level", DebugOption::Kind::Int, 1.0f, 1.0f, 9999.0f, 20);
  level.GetInt = [&o] { return o.GetLevel(); };
  level.SetInt = [&o](int v) { o.SetLevel(v); };

  action("Add10000Coin", "Add 10000 coins", 30, [&o] { o.Add10000Coin(); });
  action("ResetAllGame", "Reset the whole game", 40, [&o] { o.ResetAllGame(); });
  action("LogAnalyticsTestEvent", "Send a test analytics event", 50, [&o] { o.LogAnalyticsTestEvent(); });
  action("LogException", "Throw a test exception", 51, [&o] { o.LogException(); });
  return entries;
}

// Made before main() runs, as the console's options registry expects.
[[maybe_unused]] const DebugOptions* const STARTUP_INSTANCE = DebugOptions::CreateAtStartup();

}  // namespace

DebugOptions* DebugOptions::CreateAtStartup() {
  // This test keeps the container and the page subscription from being registered twice.
  if (Current) return Current;
  static DebugOptions instance;
  Current = &instance;
  DebugConsole& console = DebugConsole::Instance();
  console.AddOptionContainer("DebugOptions", PageEntries(instance));
  // The page shows the game's values each time it opens, not those of an
  // earlier look (a level played since, a player of a reloaded scene).
  console.OnPageOpened.Subscribe([] { Current->ClearCaches(); }).Release();
  return Current;
}

void DebugOptions::SetScene(engine::Scene* scene) {
  mScene = scene;
  // FindGameManager searches only while this is null, so a pointer left from the old scene would
  // go on being used.
  mGameManager = nullptr;
  ClearCaches();
}

void DebugOptions::ClearCaches() {
  // Negative means not read yet. Zero is a valid speed, so the getters test for below zero.
  mPlayerSpeed = -1.0f;
  mSwipeSpeed = -1.0f;
  mLevel = -1;
}

GameManager* DebugOptions::FindGameManager() {
  if (!mGameManager && mScene) {
    // The visit runs over the components to the end, and the inner test keeps the first match. If
    // none is found the pointer stays null and the next call searches again.
    mScene->ForEachComponent([this](engine::Component& c) {
      if (!mGameManager) mGameManager = dynamic_cast<GameManager*>(&c);
    });
  }
  return mGameManager;
}

Player* DebugOptions::FindPlayer() {
  GameManager* gm = FindGameManager();
  // The player is fetched anew each time and not stored, so a replaced player is picked up.
  return gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
}

float DebugOptions::GetPlayerSpeed() {
  // Once filled, the cache is returned even if the game has since changed the speed. Without a
  // player it stays at -1, and the next read tries again.
  if (mPlayerSpeed < 0.0f)
    if (Player* p = FindPlayer()) mPlayerSpeed = p->Speed;
  return mPlayerSpeed;
}

void DebugOptions::SetPlayerSpeed(float value) {
  // The cache takes the value even when there is no player, so the page shows the edit until the
  // caches are cleared. Listeners are told in both cases.
  mPlayerSpeed = value;
  if (Player* p = FindPlayer())
    p->Speed = value;
  else
    spdlog::warn("DebugOptions : no player to give the speed {}", value);
  OnPropertyChanged("PlayerSpeed");
}

float DebugOptions::GetSwipeSpeed() {
  if (mSwipeSpeed < 0.0f)
    if (Player* p = FindPlayer()) mSwipeSpeed = p->SwipeSpeed;
  return mSwipeSpeed;
}

void DebugOptions::SetSwipeSpeed(float value) {
  mSwipeSpeed = value;
  if (Player* p = FindPlayer())
    p->SwipeSpeed = value;
  else
    spdlog::warn("DebugOptions : no player to give the swipe speed {}", value);
  OnPropertyChanged("SwipeSpeed");
}

int DebugOptions::GetLevel() {
  // Needs only the PlayerManager, so the level can be read while there is no current player.
  if (mLevel < 0)
    if (GameManager* gm = FindGameManager(); gm && gm->PlayerManager) mLevel = gm->PlayerManager->GetLevelNumber();
  return mLevel;
}

void DebugOptions::SetLevel(int value) {
  GameManager* gm = FindGameManager();
  // Unlike the speed setters, this one changes nothing without a game: the cache stays as it was
  // and no event is raised.
  if (!gm || !gm->PlayerManager) {
    spdlog::warn("DebugOptions : no game loaded to set level {}", value);
    return;
  }
  // The entry's range already holds console edits at 1 or more, so this matters to code that calls
  // SetLevel directly.
  if (value < 1) {
    // Levels count from 1; a lower number would index before the level lists.
    spdlog::warn("DebugOptions : level {} is below 1; level 1 is set", value);
    value = 1;
  }
  mLevel = value;
  gm->PlayerManager->SetLevelData(value);
  // A jump plays the chosen level's own layout by the level order, not a
  // replay of the unfinished layout that a recurring level would otherwise get.
  if (gm->LevelManager) gm->LevelManager->UpdateCurrentLevelPassedData(true);
  // Comes after the level and layout updates because the return to the menu activates the level
  // they set.
  gm->ResetToMainMenu();
  OnPropertyChanged("Level");
}

void DebugOptions::Add10000Coin() {
  GameManager* gm = FindGameManager();
  if (!gm || !gm->PlayerManager) {
    spdlog::warn("DebugOptions : no game loaded to add coins to");
    return;
  }
  gm->PlayerManager->CoinCountUpdated(ADD_COIN_AMOUNT);
}

void DebugOptions::ResetAllGame() {
  // The manager may be null here, as the reset also runs with no game loaded.
  GameReset::ClearServices(FindGameManager());
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  store.DeleteAll();
  store.Save();
  ClearCaches();
  // The reload is requested last, once the store is wiped and the caches are empty. Without a
  // scene the wipe still stands and only the restart is left out.
  if (mScene)
    SceneReload::Request(*mScene);
  else
    spdlog::warn("DebugOptions : the store is wiped; no scene is loaded to start again");
}

// Pressed on the page, the exception passes through the entry's Invoke into the console's Guarded,
// which makes this message LastFailure and returns false.
void DebugOptions::LogException() { throw std::runtime_error(TEST_EXCEPTION_MESSAGE); }

void DebugOptions::LogAnalyticsTestEvent() {
  engine::AnalyticsSink::Instance().Send(AnalyticsServices::FIREBASE, TEST_EVENT);
}

// The setters call this after storing the new value, so a listener that reads the property back
// gets it. The name passed is the entry's Name, such as "SwipeSpeed", not its label.
void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
  PropertyChanged.Raise(*this, propertyName);
  StandardPropertyChanged.Raise(*this, PropertyChangedEventArgs{propertyName});
}
