#include "services/CustomEventManager.h"

#include <spdlog/spdlog.h>

#include <optional>

#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/analytics/AnalyticsSink.h"

void CustomEventManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }

void CustomEventManager::SendMiniGameFillStatusEvent(int status) {
  std::optional<int> level;
  if (mGameManager && mGameManager->LevelManager) level = mGameManager->LevelManager->CurrentLevelNumber;
  spdlog::debug("CustomEventManager : mini_game_fill_status status={}", status);
  engine::AnalyticsSink::Instance().Send(engine::PUBLISHER_ANALYTICS_SERVICE, "mini_game_fill_status",
                                         {{"status", status}}, level);
}
