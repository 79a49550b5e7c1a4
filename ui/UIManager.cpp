/*
 * Sets up all registered panels, then moves between them in answer to the GameManager's events. A
 * completed level enters a chain of steps: each either shows its panel and stops, or falls through
 * to the next, ending at the finish panel. A shown offer halts the chain until the matching public
 * step is called again. Returning to the menu may start a review request, which runs as a routine
 * across frames. The event handlers and the ads message handler capture this object, so OnDestroy
 * has to detach them.
 */
#include "ui/UIManager.h"

#include <spdlog/spdlog.h>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/review/ReviewManager.h"
#include "progression/IncrementalManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/MessageBroadcastPanel.h"
#include "ui/UIPanel.h"

namespace {
// The review is asked for right after the first level was completed.
constexpr int RATE_US_LEVEL = 2;
}  // namespace

// Constructor and destructor are defined here because the unique_ptr needs the complete
// ReviewManager, which the header only declares.
UIManager::UIManager() = default;
UIManager::~UIManager() = default;

void UIManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  for (UIPanel* panel : UIPanels) {
    if (!panel) continue;
    // Panels are initialized first and deactivated afterwards; UIPanel::ShowPanel activates the
    // node again when a panel is needed.
    panel->Initialize(this);
    panel->GetNode()->SetActive(false);
  }
  // Dropping the old subscriptions first keeps a repeated Initialize from handling each event
  // twice.
  mSubscriptions.Clear();
  if (gameManager) {
    mSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] { OnLevelCompleted(); });
    mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { OnResetToMainMenu(); });
    mSubscriptions += gameManager->OnRestartGame.Subscribe([this] { OnRestartGame(); });
    // "Ads not ready..." and the other service messages come through here.
    if (gameManager->AdsManager)
      gameManager->AdsManager->SetBroadcastMessageHandler(
          [this](std::string_view message, MessageAnimation animation) { ShowBroadcastMessageTo(message, animation); });
  }
  ShowPanel(Panels::MainMenu);
  ShowPanel(Panels::Booster);
  ShowPanel(Panels::Banner);
  ShowPanel(Panels::KeysPanel);
}

void UIManager::OnDestroy() {
  mSubscriptions.Clear();
  // The ads service outlives the scene: it must not call into a gone panel.
  const GameManager* gm = GetGameManager();
  // The handler is removed only while Current() is still this same service; the pointer is
  // compared before it is used.
  if (gm && gm->AdsManager && Kivra::Ads::AdsManager::Current() == gm->AdsManager)
    gm->AdsManager->SetBroadcastMessageHandler(nullptr);
}

UIPanel* UIManager::GetPanel(Panels panel) const {
  const int index = static_cast<int>(panel);
  // The range test comes before the element is read, so a value outside the table and an empty
  // slot both end in the logged null.
  if (index < 0 || index >= static_cast<int>(UIPanels.size()) || !UIPanels[static_cast<std::size_t>(index)]) {
    spdlog::error("UIManager : no panel registered for {} ({})", ToString(panel), index);
    return nullptr;
  }
  return UIPanels[static_cast<std::size_t>(index)];
}

void UIManager::ShowPanel(Panels panel) {
  if (UIPanel* p = GetPanel(panel)) p->ShowPanel();
}

void UIManager::HidePanel(Panels panel) {
  if (UIPanel* p = GetPanel(panel)) p->HidePanel();
}

void UIManager::ShowBroadcastMessageTo(std::string_view message, MessageAnimation animation) {
  // The typed GetPanel casts dynamically: if the slot holds a panel of another class, the message
  // is dropped.
  if (auto* panel = GetPanel<MessageBroadcastPanel>(Panels::MessageBroadccast))
    panel->OutputMessage(message, animation);
}

std::string UIManager::ColorizedEffectText(std::string_view currentVal, std::string_view targetVal,
                                           std::string_view prefix, std::string_view suffix) {
  // Prefix and suffix are repeated around both values: "10", "12" and the prefix "$" read as $10
  // >> $12.
  std::string s = "<color=#FF0000>";
  s.append(prefix).append(currentVal).append(suffix);
  s += "</color> >> <color=#91D91E>";
  s.append(prefix).append(targetVal).append(suffix);
  s += "</color>";
  return s;
}

void UIManager::OnLevelCompleted() {
  HidePanel(Panels::Booster);
  ShowNewPipeOfferOrNext();
}

void UIManager::ShowNewPipeOfferOrNext() {
  const GameManager* gm = GetGameManager();
  const bool offerOn = gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsNewPipeOfferOn();
  const Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  // Both the remote switch and an active pipe boost are needed. A missing manager or player counts
  // as no offer, so the chain moves on instead of stopping.
  if (offerOn && player && player->IsPipeBoostActive) {
    ShowPanel(Panels::NewPipeOfferPanel);
    return;
  }
  ShowKeyChestOfferOrNext();
}

void UIManager::ShowKeyChestOfferOrNext() {
  const GameManager* gm = GetGameManager();
  const bool offerOn = gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsMoneyGunKeyOfferOn();
  // Shown only with all keys collected and the offer switched on; otherwise the next step is tried
  // at once.
  if (gm && gm->PlayerManager && gm->PlayerManager->IsAllKeyCollected() && offerOn) {
    ShowPanel(Panels::KeyChestOfferPanel);
    return;
  }
  ShowLevelEndIncrementalOrNext();
}

void UIManager::ShowLevelEndIncrementalOrNext() {
  const GameManager* gm = GetGameManager();
  const bool on = gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsLevelEndIncOn();
  // A true "on" already implies that gm is not null, so it is not tested again.
  if (on && gm->IncrementalManager && gm->IncrementalManager->CanShowLevelEndIncremetals()) {
    ShowPanel(Panels::LevelEndIncrementalPanel);
    return;
  }
  ShowLevelFinished();
}

void UIManager::ShowLevelFinished() {
  if (auto* finished = GetPanel<LevelFinishedPanel>(Panels::Finish)) finished->ShowLevelEndSteps();
}

void UIManager::OnResetToMainMenu() { OpenRateUsPopup(); }

void UIManager::OnRestartGame() {
  // The flag spans the whole loop, because HidePanel is called on every registered panel,
  // including those not showing.
  mRestarting = true;
  for (UIPanel* panel : UIPanels)
    if (panel) panel->HidePanel();
  mRestarting = false;
  ShowPanel(Panels::MainMenu);
}

void UIManager::OpenRateUsPopup() {
  const GameManager* gm = GetGameManager();
  if (!gm || !gm->RemoteConfigManager || !gm->RemoteConfigManager->IsRateUsOn()) return;
  // Compared for equality: a return to the menu at level 3 asks for nothing.
  if (!gm->LevelManager || gm->LevelManager->CurrentLevelNumber != RATE_US_LEVEL) return;
  // A routine still waiting on the old client is stopped before the client goes.
  StopRoutine(mReviewRoutine);
  _reviewManager = std::make_unique<engine::ReviewManager>(*GetScene());
  mReviewRoutine = StartRoutine(AndroidAppReviewCall());
}

// Works in two stages: request the review information, then launch the dialog with that result.
// Each stage suspends until its operation is done. An error is only logged, and one in the first
// stage ends the routine, since there is no result to launch with.
engine::Routine UIManager::AndroidAppReviewCall() {
  // The client may be replaced by a later request; this routine keeps its own.
  engine::ReviewManager* client = _reviewManager.get();
  std::shared_ptr<engine::ReviewOperation> request = client->RequestReviewFlow();
  // The predicate captures a plain pointer: the shared_ptr local keeps the
  // operation alive, and GCC 12 mishandles awaiter temporaries whose captures
  // have destructors.
  engine::ReviewOperation* requestOp = request.get();
  co_await engine::WaitUntil([requestOp] { return requestOp->IsDone(); });
  if (request->Error() != engine::ReviewErrorCode::NoError) {
    spdlog::error("ERROR at review :{}", engine::ToString(request->Error()));
    co_return;
  }
  std::shared_ptr<engine::ReviewOperation> launch = client->LaunchReviewFlow(request->GetResult());
  engine::ReviewOperation* launchOp = launch.get();
  co_await engine::WaitUntil([launchOp] { return launchOp->IsDone(); });
  if (launch->Error() != engine::ReviewErrorCode::NoError)
    spdlog::error("ERROR at review :{}", engine::ToString(launch->Error()));
}
