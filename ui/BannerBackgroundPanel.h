#pragma once
// A strip behind the advertising banner, as tall as the banner, shown while the
// banner is.
#include "platform/core/Event.h"
#include "ui/UIPanel.h"

namespace engine {
class Image;
}

class BannerBackgroundPanel : public UIPanel {
 public:
  engine::Image* BannerBg = nullptr;  // set in the scene

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void OnDestroy() override;

 private:
  // height in screen pixels, as the ads service reports it
  void OnBannerShowed(float height);
  void OnBannerHided();

  engine::SubscriptionList mSubscriptions;
};
