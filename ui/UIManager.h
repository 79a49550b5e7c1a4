#pragma once
// Owns every panel of the screen UI in a table indexed by Panels, runs the
// panel flow around a level (start-up panels, the chain after a completed level,
// restart), shows broadcast messages and asks for an in-app review once, on the
// way back to the main menu at level 2.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/MessageAnimation.h"
#include "core/enums/Panels.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

class UIPanel;
namespace engine {
class ReviewManager;
}

class UIManager : public CustomBehaviour {
 public:
  UIPanel* CurrentUIPanel = nullptr;
  // Element i is the panel of Panels value i (set in the scene).
  std::vector<UIPanel*> UIPanels;

  UIManager();
  ~UIManager() override;

  void Initialize(GameManager* gameManager) override;

  void SetCurrentUIPanel(UIPanel* panel) { CurrentUIPanel = panel; }
  void SetCurrentUIPanel(Panels panel) { CurrentUIPanel = GetPanel(panel); }
  // The registered panel; null (and an error in the log) for a hole in the table.
  UIPanel* GetPanel(Panels panel) const;
  template <typename T>
  T* GetPanel(Panels panel) const {
    return dynamic_cast<T*>(GetPanel(panel));
  }

  void ShowBroadcastMessageTo(std::string_view message, MessageAnimation animation);
  // The value before an upgrade in red, " >> ", the value after it in green.
  static std::string ColorizedEffectText(std::string_view currentVal, std::string_view targetVal,
                                         std::string_view prefix, std::string_view suffix);
  void OpenRateUsPopup();

  // The level-end chain, from each of its steps. The offer panels go on with the
  // step after their own when they close.
  void ShowLevelEndChain() { ShowNewPipeOfferOrNext(); }
  void ShowNewPipeOfferOrNext();
  void ShowKeyChestOfferOrNext();
  void ShowLevelEndIncrementalOrNext();
  void ShowLevelFinished();

  // True while a restart hides every panel: closing panels hand nothing on then.
  bool IsRestarting() const { return mRestarting; }

  // The review client of the last request (null before the first).
  engine::ReviewManager* ReviewClient() const { return _reviewManager.get(); }

  void OnDestroy() override;

 private:
  void OnLevelCompleted();
  void OnResetToMainMenu();
  void OnRestartGame();
  void ShowPanel(Panels panel);
  void HidePanel(Panels panel);
  engine::Routine AndroidAppReviewCall();

  std::unique_ptr<engine::ReviewManager> _reviewManager;
  engine::RoutineHandle mReviewRoutine;
  engine::SubscriptionList mSubscriptions;
  bool mRestarting = false;
};
