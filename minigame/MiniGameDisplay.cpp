/*
 * Drives a progress bar with two marks and a moving pointer. SetPoints places the marks and starts
 * over; the two OnPassed calls then record a mark as reached, hide its marker and switch text,
 * sprite and colour. Nothing here compares the pointer with the marks: the caller decides when one
 * is passed, and has to report it before SetCoinTexts, which picks its multiplier from the
 * recorded flags.
 */
#include "minigame/MiniGameDisplay.h"

#include <fmt/format.h>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/Utilities.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextGraphic.h"

namespace {
// The label and the coin sum both read their multiplier through these helpers, so they agree even
// on the fallback values.
float AverageMultiplier(const GameManager* gm) {
  return gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetMiniGameAverageMultiplier() : 1.2f;
}
float BestMultiplier(const GameManager* gm) {
  return gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetMiniGameBestMultiplier() : 2.0f;
}
void Show(engine::RectTransform* marker, bool shown) {
  if (marker) marker->GetNode()->SetActive(shown);
}
}  // namespace

void MiniGameDisplay::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }

float MiniGameDisplay::BarWidth() const {
  if (!BarImageRectTransform) return 0.0f;
  return Vertical ? BarImageRectTransform->Height() : BarImageRectTransform->Width();
}

// The offset counts from the marker's anchor: 0.25 on a bar 400 long gives 100. The value is not
// clamped, and without a bar rect the length is 0, which leaves the marker at its origin.
void MiniGameDisplay::PlaceMarker(engine::RectTransform* marker, float value) const {
  if (!marker) return;
  (Vertical ? marker->AnchoredPosition.y : marker->AnchoredPosition.x) = BarWidth() * value;
}

void MiniGameDisplay::SetPoints(float averageValue, float bestValue) {
  // The marks move only once the display is initialized, but the reset below runs either way.
  if (IsInitialized()) {
    SetAveragePos(averageValue);
    SetBestPos(bestValue);
  }
  OnReset();
}

void MiniGameDisplay::SetAveragePos(float value) {
  PlaceMarker(Average, value);
  if (AverageText) AverageText->SetText(fmt::format("x{}", AverageMultiplier(GetGameManager())));
}

void MiniGameDisplay::SetBestPos(float value) {
  PlaceMarker(Best, value);
  if (BestText) BestText->SetText(fmt::format("x{}", BestMultiplier(GetGameManager())));
}

void MiniGameDisplay::SetBarColor(const glm::vec4& color) {
  if (BarImage) BarImage->Color = color;
  if (CurrentStickImage) CurrentStickImage->Color = color;
}

void MiniGameDisplay::OnReset() {
  if (MainBg) MainBg->Color = glm::vec4(1.0f);
  if (StatusText) StatusText->SetText("UNDER AVERAGE");
  Show(Average, true);
  Show(Best, true);
  mAveragePassed = false;
  mBestPassed = false;
  if (CurrentText) CurrentText->SetText("0%");
  if (CurrentImage) CurrentImage->Sprite = CurrentSprite;
  SetBarColor(CurrentColor);
}

void MiniGameDisplay::OnPassedAverage() {
  if (StatusText) StatusText->SetText("OVER AVERAGE");
  Show(Average, false);
  mAveragePassed = true;
  if (CurrentImage) CurrentImage->Sprite = AverageSprite;
  SetBarColor(AverageColor);
}

void MiniGameDisplay::OnPassedBest() {
  if (StatusText) StatusText->SetText("BEST");
  Show(Best, false);
  mBestPassed = true;
  if (CurrentImage) CurrentImage->Sprite = BestSprite;
  SetBarColor(BestColor);
}

void MiniGameDisplay::SetCoinTexts(float coinCount) {
  if (!IsInitialized() || !CurrentText) return;
  const GameManager* gm = GetGameManager();
  float coins = coinCount;
  // Best is tested first because both flags can be set at once. With the fallback multipliers, 50
  // coins read as 100 past best and 60 past average.
  if (mBestPassed)
    coins *= BestMultiplier(gm);
  else if (mAveragePassed)
    coins *= AverageMultiplier(gm);
  CurrentText->SetText(Utilities::ToCoinString(coins));
}

void MiniGameDisplay::SetCurrentPos(float value) { PlaceMarker(Current, value); }
