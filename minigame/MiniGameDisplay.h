#pragma once
// The bar of the money-gun mini game: how full the stacking area is against the
// level's average and best marks, the status reached and the coins it is worth.
// One sits on each milestone, one in the HUD.
#include <glm/glm.hpp>

#include "core/CustomBehaviour.h"
#include "platform/ui/UISprite.h"

namespace engine {
class Image;
class RectTransform;
class TextGraphic;
}  // namespace engine

class MiniGameDisplay : public CustomBehaviour {
 public:
  // --- set in the scene ---
  engine::RectTransform* Average = nullptr;
  engine::RectTransform* Best = nullptr;
  engine::RectTransform* Current = nullptr;
  // Plain or rich labels alike.
  engine::TextGraphic* AverageText = nullptr;
  engine::TextGraphic* BestText = nullptr;
  engine::TextGraphic* CurrentText = nullptr;
  engine::TextGraphic* StatusText = nullptr;
  glm::vec4 AverageColor{1.0f, 0.75f, 0.1f, 1.0f};
  glm::vec4 BestColor{0.2f, 0.85f, 0.3f, 1.0f};
  glm::vec4 CurrentColor{0.9f, 0.3f, 0.25f, 1.0f};
  engine::Image* MainBg = nullptr;
  engine::Image* BarImage = nullptr;
  engine::Image* CurrentStickImage = nullptr;
  engine::Image* CurrentImage = nullptr;
  engine::RectTransform* BarImageRectTransform = nullptr;  // its width scales the markers
  // A bar that fills upwards (the HUD's gauge): the markers move along its
  // height instead, their anchored y taking the place of x.
  bool Vertical = false;
  engine::UISprite CurrentSprite;
  engine::UISprite AverageSprite;
  engine::UISprite BestSprite;

  void Initialize(GameManager* gameManager) override;
  // Places the two marks (ratios 0..1) and starts the visit over.
  void SetPoints(float averageValue, float bestValue);
  void SetCurrentPos(float value);
  // The coins the visit is worth, with the multiplier of the mark reached.
  void SetCoinTexts(float coinCount);
  void OnPassedAverage();
  void OnPassedBest();

  bool AveragePassed() const { return mAveragePassed; }
  bool BestPassed() const { return mBestPassed; }

 private:
  float BarWidth() const;
  // Puts a marker at `value` (0..1) of the bar's length.
  void PlaceMarker(engine::RectTransform* marker, float value) const;
  void SetAveragePos(float value);
  void SetBestPos(float value);
  void OnReset();
  void SetBarColor(const glm::vec4& color);

  bool mAveragePassed = false;
  bool mBestPassed = false;
};
