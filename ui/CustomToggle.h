#pragma once
// The game's toggle: the select callback a panel passes in, called after the
// click has flipped the state, so it sees the new state.
#include <functional>

#include "platform/ui/Toggle.h"

class UIManager;
namespace engine {
class Text;
class Image;
}  // namespace engine

class CustomToggle : public engine::Toggle {
 public:
  using SelectCallback = std::function<void()>;
  using SelectWithDataCallback = std::function<void(const engine::PointerEventData&)>;

  ::UIManager* UIManager = nullptr;

  engine::Text* Text();
  engine::Text* ChildText();
  engine::Image* Image();
  engine::Image* ChildImage();

  virtual void Initialize(::UIManager* uiManager, SelectCallback onSelect, bool active);
  virtual void Initialize(::UIManager* uiManager, SelectWithDataCallback onSelectWithData, bool active);
  virtual void SetInteraction(bool interaction) { Interactable = interaction; }

  void OnPointerClick(const engine::PointerEventData& eventData) override;

 private:
  engine::Text* mText = nullptr;
  engine::Text* mChildText = nullptr;
  engine::Image* mImage = nullptr;
  engine::Image* mChildImage = nullptr;
  SelectCallback mOnSelect;
  SelectWithDataCallback mOnSelectWithData;
};
