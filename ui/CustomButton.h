#pragma once
// The game's button: the click callback a panel passes in, a press shrink of
// 0.1 on each axis while held, and a greyed look when disabled. It plays no
// sound itself; the panels' handlers do.
#include <functional>
#include <glm/glm.hpp>

#include "platform/ui/Button.h"

class UIManager;
namespace engine {
class RichText;
class Image;
class RectTransform;
}  // namespace engine

class CustomButton : public engine::Button {
 public:
  using ClickCallback = std::function<void()>;
  using PointerCallback = std::function<void(const engine::PointerEventData&)>;

  CustomButton();

  bool DontPlayAnimation = false;
  // Set by Initialize; the press animation runs only once it is set.
  ::UIManager* UIManager = nullptr;

  // Label and image on the own node and the first ones among the children, cached.
  engine::RichText* Text();
  engine::RichText* ChildText();
  engine::Image* Image();
  engine::Image* ChildImage();
  engine::RectTransform* RectTransform();

  virtual void Initialize(::UIManager* uiManager, ClickCallback onClick, bool active);
  virtual void Initialize(::UIManager* uiManager, ClickCallback onClick, bool noAnimation, bool active);
  virtual void Initialize(::UIManager* uiManager, PointerCallback onClickWithData, PointerCallback onPointerDown,
                          PointerCallback onPointerUp, bool active);
  // The flag, then the normal or the disabled tint on the target image.
  virtual void SetInteraction(bool interaction);
  // The flag only; the image keeps its look.
  virtual void SetInteractionWithoutColor(bool interaction);

  // The flag alone: the panels switch their buttons themselves.
  bool IsInteractable() const override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  const glm::vec3& StartScale() const { return mStartScale; }

 private:
  void StoreStartScale(bool active);

  engine::RichText* mText = nullptr;
  engine::RichText* mChildText = nullptr;
  engine::Image* mImage = nullptr;
  engine::Image* mChildImage = nullptr;
  engine::RectTransform* mRectTransform = nullptr;
  ClickCallback mOnClick;
  PointerCallback mOnClickWithData;
  PointerCallback mOnPointerDown;
  PointerCallback mOnPointerUp;
  glm::vec3 mStartScale{1.0f};
};
