/*
 * Shows and hides a panel through its UI group and records the one shown last as the manager's
 * current panel.
 */
#include "ui/UIPanel.h"

#include "core/Utilities.h"
#include "platform/ui/UIGroup.h"
#include "ui/UIManager.h"

void UIPanel::Initialize(::UIManager* uiManager) {
  UIManager = uiManager;
  CustomBehaviour::Initialize(uiManager ? uiManager->GetGameManager() : nullptr);
}

void UIPanel::ShowPanel() {
  if (!GetNode()->ActiveInHierarchy()) GetNode()->SetActive(true);
  Utilities::Open(GetUIGroup());
  SetCurrentPanel();
}

void UIPanel::HidePanel() { Utilities::Close(GetUIGroup()); }

// Only showing sets this; UIPanel::HidePanel leaves the manager's pointer as it is.
void UIPanel::SetCurrentPanel() {
  if (UIManager) UIManager->CurrentUIPanel = this;
}

bool UIPanel::IsShown() const {
  const engine::UIGroup* group = GetUIGroup();
  // An active node alone proves nothing, since HidePanel leaves it active.
  return GetNode()->ActiveInHierarchy() && group && group->Alpha > 0.0f && group->BlocksRaycasts;
}
