#pragma once
// Base of every panel. A panel is never created or destroyed while the game
// runs: it shows and hides by opening and closing the UI group on its own node.
#include <functional>

#include "core/CustomBehaviour.h"

class UIManager;

class UIPanel : public CustomBehaviour {
 public:
  ::UIManager* UIManager = nullptr;
  // Nothing in the game sets it; kept so a panel can offer a back action.
  std::function<void()> OnEscapeClicked;

  using CustomBehaviour::Initialize;
  // Stores the owner and takes the GameManager from it. Overrides call this first.
  virtual void Initialize(::UIManager* uiManager);
  // Activates the node when needed, opens the group, becomes the current panel.
  virtual void ShowPanel();
  // Closes the group; the node stays active.
  virtual void HidePanel();
  virtual void SetCurrentPanel();
  virtual void EscapeClicked() {}

  // Shown: the node is active and the group is open.
  bool IsShown() const;
};
