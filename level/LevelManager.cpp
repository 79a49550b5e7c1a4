/*
 * Chooses which scene level is played, switches it on and carries the one level-end track to its
 * end. The saved level number is turned into a position through two configured lists, first the
 * unique order once through, then the recurring order in a loop. Game events drive the rest: a
 * return to the menu or a restart activates again, while completion and failure update a saved
 * passed flag. In the recurring part that flag decides whether the next activation moves on in the
 * order or replays the stored layout, so it has to be written before activation runs again.
 */
#include "level/LevelManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "config/DefaultConfigValues.h"
#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "level/Level.h"
#include "level/LevelEnd.h"
#include "machine/Machine.h"
#include "minigame/Milestone.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/IncrementalManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/AnalyticsServices.h"
#include "services/AttributionService.h"
#include "services/CustomEventManager.h"
#include "services/FirebaseManager.h"
#include "services/QuorinSdk.h"

namespace {

// Where the level-end track waits until the first level places it.
constexpr glm::vec3 LEVEL_END_START_POSITION{0.0f, 0.0f, 500.0f};

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void LevelManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // The track has to exist before the first activation, which places and resets it.
  CreateLevelEnd();
  // The flag is read before the first activation: a level completed just
  // before the game was closed leads to the next level of the order, not to a
  // replay of the completed layout.
  mCurrentLevelPassed = engine::KeyValueStore::Instance().GetInt(Constants::CURRENT_LEVEL_PASSED, 0) == 1;
  ActivateCurrentLevel();
  PlaceLevelEnd();

  // A second set-up drops the earlier subscriptions, so no event is handled twice.
  mSubscriptions.Clear();
  if (gameManager) {
    mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { ActivateCurrentLevel(); });
    mSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] { HandleLevelCompleted(); });
    mSubscriptions += gameManager->OnLevelFailed.Subscribe([this] { HandleLevelFailed(); });
    mSubscriptions += gameManager->OnStartGame.Subscribe([this] { HandleStartGame(); });
    mSubscriptions += gameManager->OnRestartGame.Subscribe([this] { ActivateCurrentLevel(); });
    if (IncrementalManager* incrementals = gameManager->IncrementalManager)
      mSubscriptions += incrementals->OnIncrementalPurchased.Subscribe(
          [this](IncrementalTypes type, int cost) { HandleIncrementalPurchased(type, cost); });
  }
}

// --- the level-end track ---

void LevelManager::CreateLevelEnd() {
  if (LevelEndObject) return;
  if (!LevelEndObjectTemplate) {
    spdlog::warn("LevelManager : no level-end template in the scene; levels end without a level-end track");
    return;
  }
  engine::Node* node = GetScene()->Instantiate(LevelEndObjectTemplate, nullptr);
  if (!node) return;
  node->SetPosition(LEVEL_END_START_POSITION);
  LevelEndObject = node->GetComponentInChildren<::LevelEnd>(true);
  if (!LevelEndObject) {
    spdlog::error("LevelManager : the level-end template \"{}\" makes no LevelEnd", LevelEndObjectTemplate.Name);
    // The useless node must not stay in the scene; LevelEndObject remains null, and PlaceLevelEnd
    // and ActivateCurrentLevel then skip the track.
    GetScene()->Destroy(node);
    return;
  }
  LevelEndObject->Initialize(mGameManager);
}

void LevelManager::PlaceLevelEnd() {
  Level* level = GetActivatedLevel();
  if (!level || !LevelEndObject) return;
  if (level->LevelEndTransform)
    LevelEndObject->GetNode()->SetPosition(level->LevelEndTransform->Position());
  else
    spdlog::warn("LevelManager : {} has no LevelEndTransform; the level-end track stays where it is",
                 level->GetNode()->Name());
  level->LevelEnd = LevelEndObject;
}

// --- the level order ---

const std::vector<int>& LevelManager::UniqueOrder() const {
  if (mGameManager && mGameManager->RemoteConfigManager)
    return mGameManager->RemoteConfigManager->GetUniqueLevelsOrder();
  // Parsed once, on the first call without a configuration; if the default text does not parse,
  // the order is just level 1.
  static const std::vector<int> defaults =
      RemoteConfigManager::ParseIntList(Kivra::RemoteConfig::DefaultConfigValues::UNIQUE_LEVELS_ORDER)
          .value_or(std::vector<int>{1});
  return defaults;
}

const std::vector<int>& LevelManager::RecurringOrder() const {
  if (mGameManager && mGameManager->RemoteConfigManager)
    return mGameManager->RemoteConfigManager->GetRecurringLevelsOrder();
  static const std::vector<int> defaults =
      RemoteConfigManager::ParseIntList(Kivra::RemoteConfig::DefaultConfigValues::RECURRING_LEVELS_ORDER)
          .value_or(std::vector<int>{1});
  return defaults;
}

// Takes a 0-based place in the whole sequence and returns a 0-based scene position; the lists
// count from 1, hence the - 1. With unique {1, 2, 3} and recurring {2, 3}, level 5 is i = 4, so (4
// - 3) % 2 = 1 picks the recurring 3 and returns 2. The result is not checked against the scene's
// levels; ToSceneIndex does that.
int LevelManager::OrderIndex(int i) const {
  const std::vector<int>& unique = UniqueOrder();
  const std::vector<int>& recurring = RecurringOrder();
  const int u = static_cast<int>(unique.size());
  const int r = static_cast<int>(recurring.size());
  if (i < 0) i = 0;  // level numbers start at 1; a damaged 0 plays the first level
  if (i < u) return unique[static_cast<std::size_t>(i)] - 1;
  if (r == 0) {
    // The configuration refuses an empty list; a scene without one still plays.
    spdlog::error("LevelManager : the recurring level order is empty; replaying the last unique level");
    return u > 0 ? unique.back() - 1 : 0;
  }
  return recurring[static_cast<std::size_t>((i - u) % r)] - 1;
}

int LevelManager::GetNormalLevelOrder() const { return OrderIndex(CurrentLevelNumber - 1); }

// Says which round through the recurring list the current level belongs to, counted from 1, or 0
// while still in the unique part. With 10 unique and 4 recurring levels, level 10 gives a = -1 and
// returns 0, level 11 gives a = 0 and returns 1, and level 15 gives a = 4 and returns 2.
int LevelManager::GetRecurringCount() const {
  const int a = CurrentLevelNumber - static_cast<int>(UniqueOrder().size()) - 1;
  if (a < 0) return 0;
  const int r = static_cast<int>(RecurringOrder().size());
  return r > 0 ? a / r + 1 : 1;
}

bool LevelManager::IsLastLevelPlayed() const {
  // True from the first level after the unique list: with 10 unique levels, level 10 gives 9 >=
  // 10, false, and level 11 gives 10 >= 10, true.
  return CurrentLevelNumber - 1 >= static_cast<int>(UniqueOrder().size());
}

int LevelManager::GetCurrentLevel() const {
  const int index = GetNormalLevelOrder();
  if (!IsLastLevelPlayed()) spdlog::debug("current unique {}", index);
  return index;
}

int LevelManager::GetNextLevel() const {
  const int i = CurrentLevelNumber;  // the level after the current one
  const int index = OrderIndex(i);
  if (i < static_cast<int>(UniqueOrder().size()))
    spdlog::debug("next unique {}", index);
  else
    spdlog::debug("next requrring {}", index);
  return index;
}

int LevelManager::ToSceneIndex(int index) const {
  const int count = static_cast<int>(Levels.size());
  if (index >= 0 && index < count) return index;
  // The remainder of a negative number is negative in C++, so count is added before the second %:
  // with 5 levels, -1 gives 4 and 7 gives 2. Levels must not be empty here, as % 0 is undefined;
  // ActivateCurrentLevel returns before that.
  const int wrapped = ((index % count) + count) % count;
  spdlog::warn("LevelManager : level position {} of the order is not one of the scene's {} levels; playing position {}",
               index + 1, count, wrapped + 1);
  return wrapped;
}

Level* LevelManager::GetActivatedLevel() const {
  if (ActivatedLevelNumber < 0 || ActivatedLevelNumber >= static_cast<int>(Levels.size())) return nullptr;
  return Levels[static_cast<std::size_t>(ActivatedLevelNumber)];
}

int LevelManager::GetLevelIndex(const Level* level) const {
  const auto it = std::find(Levels.begin(), Levels.end(), level);
  // The null check matters when Levels has an empty slot: find would match it and report its
  // index.
  return it == Levels.end() || !level ? -1 : static_cast<int>(it - Levels.begin());
}

// --- activation ---

void LevelManager::ActivateCurrentLevel() {
  PlayerManager* players = mGameManager ? mGameManager->PlayerManager : nullptr;
  if (players) CurrentLevelNumber = players->GetLevelNumber();
  if (Levels.empty()) {
    spdlog::warn("LevelManager : the scene has no levels; level {} has nothing to play", CurrentLevelNumber);
    return;
  }

  int index = 0;
  // Unique levels follow from the level number alone, so the passed flag is left untouched here;
  // set by completing the last unique level, it still leads into the recurring part.
  if (!IsLastLevelPlayed()) {
    index = ToSceneIndex(GetNormalLevelOrder());
  } else if (mCurrentLevelPassed) {
    index = ToSceneIndex(GetNormalLevelOrder());
    // Used up: the stored value goes too, so a later start replays this
    // layout if the level is left unfinished.
    UpdateCurrentLevelPassedData(false);
  } else {
    // An unfinished level of the recurring part: the same layout again.
    const int selected = players ? players->GetSelectedLevelNumber() : ActivatedLevelNumber;
    // A stored index outside Levels would read past the vector, so the order decides instead.
    if (selected >= 0 && selected < static_cast<int>(Levels.size())) {
      index = selected;
    } else {
      index = ToSceneIndex(GetNormalLevelOrder());
      spdlog::warn("LevelManager : the stored level index {} is not one of the scene's {} levels; playing position {}",
                   selected, Levels.size(), index + 1);
    }
  }
  // Recorded before the empty-slot check below, so GetActivatedLevel then gives null rather than
  // the previous level.
  ActivatedLevelNumber = index;

  for (Level* level : Levels)
    if (level) level->Deactivate();

  Level* level = Levels[static_cast<std::size_t>(index)];
  if (!level) {
    spdlog::error("LevelManager : level position {} is empty in the scene", index + 1);
    return;
  }
  level->Initialize(mGameManager);
  level->Activate();

  if (const RemoteConfigManager* config = mGameManager ? mGameManager->RemoteConfigManager : nullptr) {
    if (config->IsNewPipeOfferOn() && Contains(config->GetNewPipeLevels(), CurrentLevelNumber))
      level->SpawnCollectablePipe();
    if (config->IsMoneyGunKeyOfferOn() && Contains(config->GetMoneyGunKeyLevels(), CurrentLevelNumber))
      level->SpawnCollectableKey();
    // The double-press gate has no switch of its own.
    if (Contains(config->GetDoublePressGateLevels(), CurrentLevelNumber)) level->SpawnDoublePressGate();
  }

  PlaceLevelEnd();
  if (LevelEndObject) LevelEndObject->OnReset();
  // The unfinished branch above reads this index back, which is how a recurring level keeps its
  // layout across restarts.
  if (players) players->UpdateSelectedLevelNumber(ActivatedLevelNumber);
}

void LevelManager::UpdateCurrentLevelPassedData(bool isPassed) {
  mCurrentLevelPassed = isPassed;
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  // Saved at once, so the flag outlives a game closed right after the level.
  store.SetInt(Constants::CURRENT_LEVEL_PASSED, isPassed ? 1 : 0);
  store.Save();
}

// --- game-wide events ---

void LevelManager::HandleStartGame() {
  QuorinSdk::LevelStarted(CurrentLevelNumber);
  // The money the machine starts with is already on its way to the first silo.
  const Level* level = GetActivatedLevel();
  const Player* player =
      mGameManager && mGameManager->PlayerManager ? mGameManager->PlayerManager->CurrentPlayer : nullptr;
  if (level && !level->Milestones.empty() && player && player->Machine)
    level->Milestones.front()->UpdateValue(player->Machine->TotalMoney, true);
}

void LevelManager::HandleLevelCompleted() {
  QuorinSdk::LevelCompleted(CurrentLevelNumber);
  UpdateCurrentLevelPassedData(true);
  if (mGameManager && mGameManager->PlayerManager) mGameManager->PlayerManager->UpdateLevelData();
  const Level* level = GetActivatedLevel();
  if (mGameManager && mGameManager->CustomEventManager)
    mGameManager->CustomEventManager->SendGateUnlockSuccessEvent(level ? level->UnlockedGateCount : 0);
  // CurrentLevelNumber still names the completed level here.
  AttributionService::TrackLevelCompleted(CurrentLevelNumber);
  // Falls back to the current instance, so the events can still go out without a game manager.
  FirebaseManager* firebase =
      mGameManager && mGameManager->FirebaseManager ? mGameManager->FirebaseManager : FirebaseManager::Current();
  if (firebase) {
    firebase->SendLevelCompletedEvent();
    firebase->SendLevelUpEvent();
  }
}

void LevelManager::HandleLevelFailed() {
  QuorinSdk::LevelFailed(CurrentLevelNumber);
  // In the recurring part a cleared flag makes the next activation replay the same layout; unique
  // levels are unaffected, as their number decides.
  UpdateCurrentLevelPassedData(false);
}

void LevelManager::HandleIncrementalPurchased(IncrementalTypes type, int /*cost*/) {
  // Gate prices follow the press-count level: the active level is priced afresh.
  if (type != IncrementalTypes::PressCount) return;
  // Only the active level needs it; the others go through Initialize when they are activated.
  if (Level* level = GetActivatedLevel()) level->Reset();
}
