#pragma once
// Base of the controls (button, toggle, slider, text field). A control reacts
// only while IsInteractable(): its own Interactable flag and every enclosing
// UI group allow it. A control that does not react still takes its touches, so
// a disabled button is not clicked through. While pressed or disabled it tints
// its target graphic (by default the graphic on its own node), fading over
// Colors.FadeDuration of unscaled time, so tints also move while the game is
// paused.
#include "platform/core/Component.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Pressed, Disabled };
enum class SelectableTransition { None, ColorTint };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool Interactable = true;
  Graphic* TargetGraphic = nullptr;  // null: the graphic on this node
  SelectableTransition Transition = SelectableTransition::ColorTint;
  ColorBlock Colors;

  // The flag and every enclosing group. Game controls may replace the rule.
  virtual bool IsInteractable() const;
  bool IsPressed() const { return mPressed; }
  SelectionState CurrentState() const;
  Graphic* ResolvedTargetGraphic() const;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // Moves the tint toward the colour of the current state (at once when
  // `instant`); `unscaledDelta` is the time since the last step.
  void UpdateTint(bool instant, float unscaledDelta);

 private:
  glm::vec4 TargetTint() const;

  bool mPressed = false;
  int mPressPointer = 0;
  glm::vec4 mTintFrom{1.0f};
  glm::vec4 mTintTo{1.0f};
  float mTintElapsed = 0.0f;
};

}  // namespace engine
