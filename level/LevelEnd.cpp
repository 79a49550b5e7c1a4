/*
 * Builds the level-end track once and keeps the state of a run along it. Initialize generates a
 * chain of steps closed by a finish, then OnReset puts steps, multiplier and marker back to the
 * start. During a run UpdateMultiplier records the best multiplier and its step.
 * CheckLevelEndHighScore compares that step with the saved record and must run before
 * ShowHighScore, which acts only on the flag it raises. Step numbers count from 0, while the
 * marker and the OnNewHighScore event use them counted from 1.
 */
#include "level/LevelEnd.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "level/HighScore.h"
#include "level/Level.h"
#include "level/LevelEndGate.h"
#include "level/LevelEndStep.h"
#include "level/LevelManager.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/CustomEventManager.h"

namespace {
// The finish can never be paid off: it only ends the run.
constexpr int FINISH_STEP_HEALTH = 10000000;
// The first pair offsets the marker from the step it stands beside, the second from the player
// when a new record is shown. Left is negative x, back is negative z.
constexpr float HIGH_SCORE_LEFT = 6.9f;
constexpr float HIGH_SCORE_BACK = 3.0f;
constexpr float SHOWN_HIGH_SCORE_LEFT = 1.5f;
constexpr float SHOWN_HIGH_SCORE_FORWARD = 1.5f;
}  // namespace

void LevelEnd::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Dropping the old subscription keeps a repeated Initialize from reporting each completed level
  // twice.
  mSubscriptions.Clear();
  if (gameManager) {
    mSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] {
      GameManager* gm = GetGameManager();
      // Only the track in use reports; a stray copy stays quiet.
      if (gm->LevelManager) {
        // The active level's LevelEnd pointer decides which track is in use. Without a
        // LevelManager the check is skipped and the track reports.
        Level* level = gm->LevelManager->GetActivatedLevel();
        if (!level || level->LevelEnd != this) return;
      }
      if (gm->CustomEventManager) gm->CustomEventManager->SendLevelEndGateReachedEvent(LastPassedStepNumber);
    });
  }
  // The steps are made once, but the reset after them runs at each Initialize.
  if (!mGenerated) GenerateLevelEnd();
  OnReset();
}

void LevelEnd::OnDestroy() { mSubscriptions.Clear(); }

int LevelEnd::StepValue(int index) const {
  GameManager* gm = GetGameManager();
  if (!gm || !gm->RemoteConfigManager) return 0;
  const std::vector<int>& list = gm->RemoteConfigManager->GetLevelEndGateValueList();
  // An empty list has to leave here, because size() - 1 would wrap round to a huge index. With the
  // values 10, 20, 30, index 1 gives 20 and index 5 gives 30.
  if (list.empty()) return 0;
  // A list shorter than the track gives the remaining steps its last value.
  return list[std::min(static_cast<std::size_t>(index), list.size() - 1)];
}

void LevelEnd::GenerateLevelEnd() {
  // Raised before the checks, so an attempt that stops early is not repeated by a later
  // Initialize.
  mGenerated = true;
  engine::Scene* scene = GetScene();
  if (!scene) return;
  if (!LevelEndStepPrefab || !LevelEndFinishPrefab) {
    spdlog::error("LevelEnd : the step or finish template is missing; the track has no steps");
    return;
  }
  if (StepCount < 1) {
    spdlog::error("LevelEnd : StepCount {} is below 1; the track has only its finish", StepCount);
    // With 0 the loop below is skipped, and the finish stands at FirstStepDistance with number 0.
    StepCount = 0;
  }
  mSteps.clear();
  mSteps.reserve(static_cast<std::size_t>(StepCount) + 1);
  LevelEndStep* previous = nullptr;
  for (int i = 0; i < StepCount; ++i) {
    engine::Node* node = scene->Instantiate(LevelEndStepPrefab, GetNode());
    LevelEndStep* step = node ? node->GetComponentInChildren<LevelEndStep>(true) : nullptr;
    if (!step) {
      spdlog::error("LevelEnd : the step template \"{}\" makes no LevelEndStep", LevelEndStepPrefab.Name);
      break;
    }
    node->SetLocalPosition({0.0f, 0.0f, FirstStepDistance + StepLenght * static_cast<float>(i)});
    node->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    step->LevelEnd = this;
    // The gradient is read from 0 up to just below 1: with 4 steps at 0, 0.25, 0.5 and 0.75.
    step->SetColor(StepColorGradient.Evaluate(static_cast<float>(i) / static_cast<float>(StepCount)));
    // Starts one increase above 1: an amount of 0.5 gives 1.5, 2.0, 2.5. The first step therefore
    // already beats the starting multiplier of 1.
    step->Multiplier = MultiplierInreaseAmount * static_cast<float>(i + 1) + 1.0f;
    step->Number = i;
    // Added to the health the template brings, and done before Initialize so that the step is set
    // up with its final values.
    step->Health += StepValue(i);
    step->Initialize(GetGameManager());
    if (previous) {
      previous->NextStep = step;
      // Each lane's gate hands its stripes on to the gate in the same lane.
      const std::size_t lanes = std::min(previous->LevelEndGates.size(), step->LevelEndGates.size());
      for (std::size_t lane = 0; lane < lanes; ++lane)
        previous->LevelEndGates[lane]->NextGate = step->LevelEndGates[lane];
    }
    mSteps.push_back(step);
    previous = step;
  }
  engine::Node* node = scene->Instantiate(LevelEndFinishPrefab, GetNode());
  LevelEndStep* finish = node ? node->GetComponentInChildren<LevelEndStep>(true) : nullptr;
  if (!finish) {
    spdlog::error("LevelEnd : the finish template \"{}\" makes no LevelEndStep", LevelEndFinishPrefab.Name);
    return;
  }
  // One step length past the last step: with a first distance of 10, a length of 12 and 3 steps,
  // the steps lie at 10, 22 and 34 and the finish at 46.
  node->SetLocalPosition({0.0f, 0.0f, FirstStepDistance + StepLenght * static_cast<float>(StepCount)});
  node->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  finish->FinishStep = true;
  finish->LevelEnd = this;
  finish->Number = StepCount;
  finish->Health += FINISH_STEP_HEALTH;
  // The finish is not set up like a step: its gates only need to know whom to
  // tell that the run is over.
  for (LevelEndGate* gate : finish->LevelEndGates) {
    gate->FinishStep = true;
    gate->LevelEnd = this;
  }
  // There is no previous step when the track has only its finish.
  if (previous) previous->NextStep = finish;
  mSteps.push_back(finish);
}

void LevelEnd::OnReset() {
  for (LevelEndStep* step : mSteps) step->Reset();
  LastPassedStepNumber = 0;
  Multiplier = 1.0f;
  mDidHighScoreSet = false;
  // The front entry is the first step, or the finish when no steps were made.
  ActiveLevelEndStep = mSteps.empty() ? nullptr : mSteps.front();
  PlaceHighScore();
}

void LevelEnd::PlaceHighScore() {
  if (!HighScore) return;
  GameManager* gm = GetGameManager();
  // A negative number means no record: the marker is placed by the first step, reads zero metres
  // and is hidden.
  const int best = gm && gm->JsonConverter ? gm->JsonConverter->PlayerData.LevelEndHighScoreNumber : -1;
  engine::Node* marker = HighScore->GetNode();
  // A pop animation still running from ShowHighScore would otherwise go on changing the scale set
  // below.
  engine::TweenManager::Of(marker).Kill(marker);
  marker->SetLocalScale(1.0f);
  LevelEndStep* beside = nullptr;
  // With 4 steps and the finish there are 5 entries: a best of 1 picks entry 2, while a best of 3
  // or 9 picks entry 4, the finish.
  if (!mSteps.empty()) {
    // The step after the best one; a record past the track clamps to the finish.
    const std::size_t i = best < 0 ? 0 : std::min(static_cast<std::size_t>(best) + 1, mSteps.size() - 1);
    beside = mSteps[i];
  }
  if (beside) marker->SetPosition(beside->GetNode()->Position() + glm::vec3(-HIGH_SCORE_LEFT, 0.0f, -HIGH_SCORE_BACK));
  HighScore->UpdateText(best < 0 ? 0 : best + 1);
  marker->SetActive(best >= 0);
}

void LevelEnd::UpdateMultiplier(float stepMultiplier, int stepNumber) {
  // Multiplier and step number move together and only upwards, so a report from an equal or lower
  // step changes neither.
  if (stepMultiplier <= Multiplier) return;
  Multiplier = stepMultiplier;
  LastPassedStepNumber = stepNumber;
}

void LevelEnd::CheckLevelEndHighScore() {
  GameManager* gm = GetGameManager();
  if (!gm || !gm->JsonConverter) return;
  PlayerData& data = gm->JsonConverter->PlayerData;
  // Equalling the record does not count as a new one, so nothing is saved and the flag stays down.
  if (data.LevelEndHighScoreNumber >= LastPassedStepNumber) return;
  data.LevelEndHighScoreNumber = LastPassedStepNumber;
  gm->JsonConverter->SavePlayerData();
  mDidHighScoreSet = true;
}

void LevelEnd::OnLevelEndFinished() {
  GameManager* gm = GetGameManager();
  Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  if (!player) {
    spdlog::error("LevelEnd : no player to stop at the finish");
    return;
  }
  player->StopMove();
}

void LevelEnd::ShowHighScore() {
  if (!mDidHighScoreSet) return;
  // Once per level end: a second stop shows nothing new.
  mDidHighScoreSet = false;
  GameManager* gm = GetGameManager();
  // Raised before the marker is looked at, so listeners hear of the record even on a track without
  // one.
  OnNewHighScore.Raise(LastPassedStepNumber + 1);
  if (!HighScore) return;
  engine::Node* marker = HighScore->GetNode();
  marker->SetActive(true);
  HighScore->UpdateText(LastPassedStepNumber + 1);
  engine::TweenManager& tm = engine::TweenManager::Of(marker);
  // Stops older tweens on the marker before the pop: from 0 up to 1.2 in 0.25 s, then back to 1 in
  // 0.5 s.
  tm.Kill(marker);
  marker->SetLocalScale(0.0f);
  tm.CreateSequence().Append(tm.LocalScale(marker, 1.2f, 0.25f)).Append(tm.LocalScale(marker, 1.0f, 0.5f));
  Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  // Moves the marker from its step to the player's stopping place; without a player it appears
  // where it last stood.
  if (player)
    marker->SetPosition(player->GetNode()->Position() +
                        glm::vec3(-SHOWN_HIGH_SCORE_LEFT, 0.0f, SHOWN_HIGH_SCORE_FORWARD));
}
