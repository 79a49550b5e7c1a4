/*
 * Connects a toggle to its panel: Initialize stores the callback, and a click on an interactable
 * toggle goes to the engine's toggle first and to the callbacks after it. The component getters
 * search on first use and keep what they find.
 */
#include "ui/CustomToggle.h"

#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

engine::Text* CustomToggle::Text() {
  if (!mText) mText = GetNode()->GetComponent<engine::Text>();
  return mText;
}

engine::Text* CustomToggle::ChildText() {
  if (!mChildText) mChildText = GetNode()->GetComponentInChildren<engine::Text>(true);
  return mChildText;
}

engine::Image* CustomToggle::Image() {
  if (!mImage) mImage = GetNode()->GetComponent<engine::Image>();
  return mImage;
}

engine::Image* CustomToggle::ChildImage() {
  if (!mChildImage) {
    // Starts from the children because the toggle's own image belongs to Image().
    for (engine::Node* child : GetNode()->Children())
      if ((mChildImage = child->GetComponentInChildren<engine::Image>(true))) break;
  }
  return mChildImage;
}

void CustomToggle::Initialize(::UIManager* uiManager, SelectCallback onSelect, bool active) {
  GetNode()->SetActive(active);
  UIManager = uiManager;
  mOnSelect = std::move(onSelect);
}

// Fills its own callback slot and leaves the other alone; if both are set, a click runs this one
// first.
void CustomToggle::Initialize(::UIManager* uiManager, SelectWithDataCallback onSelectWithData, bool active) {
  GetNode()->SetActive(active);
  UIManager = uiManager;
  mOnSelectWithData = std::move(onSelectWithData);
}

void CustomToggle::OnPointerClick(const engine::PointerEventData& eventData) {
  if (!IsInteractable()) return;
  engine::Toggle::OnPointerClick(eventData);
  if (mOnSelectWithData) mOnSelectWithData(eventData);
  if (mOnSelect) mOnSelect();
}
