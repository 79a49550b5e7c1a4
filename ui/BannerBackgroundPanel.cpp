/*
 * Follows the ads service's banner events: a shown banner opens the panel and sizes the strip, a
 * hidden one closes it. The handlers are attached before the banner is asked for, so that its
 * first event is not missed.
 */
#include "ui/BannerBackgroundPanel.h"

#include "core/GameManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"

void BannerBackgroundPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  // Lets a repeated call run without handling each event twice.
  mSubscriptions.Clear();
  Kivra::Ads::AdsManager* ads = GetGameManager() ? GetGameManager()->AdsManager : nullptr;
  if (!ads) return;
  mSubscriptions += ads->OnBannerShowed.Subscribe([this](float height) { OnBannerShowed(height); });
  mSubscriptions += ads->OnBannerHided.Subscribe([this] { OnBannerHided(); });
  ads->ShowBanner();
}

void BannerBackgroundPanel::OnDestroy() { mSubscriptions.Clear(); }

void BannerBackgroundPanel::OnBannerShowed(float height) {
  ShowPanel();
  engine::RectTransform* rect = BannerBg ? BannerBg->GetRectTransform() : nullptr;
  if (!rect) return;
  // The banner is measured in screen pixels; the strip lives in canvas units.
  const engine::Canvas* canvas = rect->GetCanvas();
  // A banner of 150 pixels at a scale factor of 3 needs a strip 50 units high.
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  rect->SetSize({rect->Width(), height / scale});
}

void BannerBackgroundPanel::OnBannerHided() { HidePanel(); }
