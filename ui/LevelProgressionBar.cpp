/*
 * Maps a level progress value onto the bar's fill and the handle's position.
 */
#include "ui/LevelProgressionBar.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void LevelProgressionBar::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  FillAmount(0.0f);
  GetNode()->SetActive(true);
}

void LevelProgressionBar::FillAmount(float value) {
  // Values 0 and 1 give fills of 0.145 and 0.855, with the handle at -140 and 140.
  if (BarImage) BarImage->SetFillAmount(min + (1.0f - 2.0f * min) * value);
  if (Handle) Handle->GetNode()->SetLocalPosition({2.0f * mHandleZeroPosX * value - mHandleZeroPosX, 0.0f, 0.0f});
}
