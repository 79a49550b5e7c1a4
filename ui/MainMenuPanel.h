#pragma once
// What the player sees between levels: the level number, the coin balance, the
// start control ("TAP TO PLAY", or "SWIPE TO PLAY" with the swipe mechanic), the
// settings button with its bar, and a coin-shop button without a shop. Its own
// area forwards touches to the input manager, where a swipe starts the run.
#include "platform/core/Event.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "ui/UIPanel.h"

class CustomButton;
class SettingsBar;
namespace engine {
class RichText;
}

class MainMenuPanel : public UIPanel, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float SETTINGS_TURN_SECONDS = 0.25f;
  static constexpr float SETTINGS_OPEN_ANGLE = -90.0f;
  static constexpr float PLAY_PULSE_SCALE = 1.05f;
  static constexpr float PLAY_PULSE_SECONDS = 0.2f;

  // set in the scene
  CustomButton* ButtonPlay = nullptr;
  CustomButton* ButtonSkins = nullptr;
  CustomButton* ButtonRemoveAds = nullptr;
  CustomButton* ButtonSettings = nullptr;
  CustomButton* ButtonPurchaseCoin = nullptr;
  engine::RichText* TextPlayButton = nullptr;
  engine::RichText* LevelNumber = nullptr;
  engine::RichText* CoinCount = nullptr;
  ::SettingsBar* SettingsBar = nullptr;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void ShowPanel() override;
  void HidePanel() override;
  // Shows the tutorial below level 2, else starts the run. No flow calls it.
  void CheckTutorial();

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

 private:
  void SetStartControl();
  void UpdateLabels();
  void OnCoinCountChanged();
  void Play();
  void OnSettingsClicked();
  void OnSkinsClicked();
  void PlayClick();

  engine::Subscription mSwipeSubscription;
  engine::SubscriptionList mSubscriptions;
};
