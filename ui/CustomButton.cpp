/*
 * Handles a button's set-up, press feedback and click dispatch. Initialize keeps the callbacks and
 * a resting scale, and the pointer handlers shrink the node from that scale and bring it back. A
 * pointer event has to pass the interactable flag before it reaches the engine's handler and then
 * the panel's callback. Component lookups run on first use and are kept for later calls.
 */
#include "ui/CustomButton.h"

#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace {
// A button scaled below this at set-up is animating in; it rests at full size.
constexpr float SCALED_AWAY = 0.1f;
constexpr float PRESS_SHRINK = 0.1f;
}  // namespace

CustomButton::CustomButton() {
  // The press feedback is the shrink; tints change only through SetInteraction.
  Transition = engine::SelectableTransition::None;
}

engine::RichText* CustomButton::Text() {
  // Only a found component is cached; while there is none, each call searches again and returns
  // null.
  if (!mText) mText = GetNode()->GetComponent<engine::RichText>();
  return mText;
}

engine::RichText* CustomButton::ChildText() {
  if (!mChildText) mChildText = GetNode()->GetComponentInChildren<engine::RichText>(true);
  return mChildText;
}

engine::Image* CustomButton::Image() {
  if (!mImage) mImage = GetNode()->GetComponent<engine::Image>();
  return mImage;
}

engine::Image* CustomButton::ChildImage() {
  if (!mChildImage) {
    // The first image below the button, not the button's own.
    for (engine::Node* child : GetNode()->Children())
      if ((mChildImage = child->GetComponentInChildren<engine::Image>(true))) break;
  }
  return mChildImage;
}

engine::RectTransform* CustomButton::RectTransform() {
  if (!mRectTransform) mRectTransform = GetNode()->GetComponent<engine::RectTransform>();
  return mRectTransform;
}

void CustomButton::StoreStartScale(bool active) {
  GetNode()->SetActive(active);
  const glm::vec3 scale = GetNode()->LocalScale();
  // Only x is tested. A node at 0.05 rests at 1, one at 0.8 keeps 0.8; without this a button
  // caught at zero would return to zero after a press.
  mStartScale = scale.x < SCALED_AWAY ? glm::vec3(1.0f) : scale;
}

void CustomButton::Initialize(::UIManager* uiManager, ClickCallback onClick, bool active) {
  UIManager = uiManager;
  mOnClick = std::move(onClick);
  StoreStartScale(active);
}

void CustomButton::Initialize(::UIManager* uiManager, ClickCallback onClick, bool noAnimation, bool active) {
  // Goes through the shorter overload, so callback and resting scale are stored in one place.
  Initialize(uiManager, std::move(onClick), active);
  DontPlayAnimation = noAnimation;
}

// Leaves mOnClick as it was, so a plain click callback set by an earlier Initialize still runs,
// after the one with data.
void CustomButton::Initialize(::UIManager* uiManager, PointerCallback onClickWithData, PointerCallback onPointerDown,
                              PointerCallback onPointerUp, bool active) {
  UIManager = uiManager;
  mOnClickWithData = std::move(onClickWithData);
  mOnPointerDown = std::move(onPointerDown);
  mOnPointerUp = std::move(onPointerUp);
  StoreStartScale(active);
}

void CustomButton::SetInteraction(bool interaction) {
  SetInteractionWithoutColor(interaction);
  if (engine::Graphic* target = ResolvedTargetGraphic())
    target->Tint = (interaction ? Colors.NormalColor : Colors.DisabledColor) * Colors.ColorMultiplier;
}

void CustomButton::SetInteractionWithoutColor(bool interaction) { Interactable = interaction; }

bool CustomButton::IsInteractable() const { return Interactable; }

void CustomButton::OnPointerClick(const engine::PointerEventData& eventData) {
  if (!IsInteractable()) return;
  engine::Button::OnPointerClick(eventData);
  if (mOnClickWithData) mOnClickWithData(eventData);
  if (mOnClick) mOnClick();
}

void CustomButton::OnPointerDown(const engine::PointerEventData& eventData) {
  if (!IsInteractable()) return;
  // Shrinks from the stored scale rather than the current one, so repeated presses don't add up: a
  // button resting at 1 goes to 0.9 each time.
  if (!DontPlayAnimation && UIManager) GetNode()->SetLocalScale(mStartScale - glm::vec3(PRESS_SHRINK));
  engine::Button::OnPointerDown(eventData);
  if (mOnPointerDown) mOnPointerDown(eventData);
}

void CustomButton::OnPointerUp(const engine::PointerEventData& eventData) {
  if (!IsInteractable()) return;
  engine::Button::OnPointerUp(eventData);
  // Full size is back before the callback runs, so a handler that reads or animates the scale
  // starts from the resting value.
  if (!DontPlayAnimation && UIManager) GetNode()->SetLocalScale(mStartScale);
  if (mOnPointerUp) mOnPointerUp(eventData);
}
