// The double-press offer that takes the main menu's place after a double-press
// gate: shown once, claim starts the booster, No Thanks asks for an
// interstitial, and the main menu follows either way.
#include <gtest/gtest.h>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"
#include "services/AdsManager.h"
#include "tests/ui_offers/OfferGame.h"
#include "ui/DoublePressOfferPanel.h"

namespace {
constexpr const char* CLAIM = "DoublePressOfferPanel/ButtonClaim";
constexpr const char* NO_THANKS = "DoublePressOfferPanel/ButtonNoThanks";
}  // namespace

class DoublePressOffer : public OfferGame {
 protected:
  BoosterBase* DoublePress() { return Gm->BoosterManager->GetBooster(BoosterTypes::DoublePress); }
  // A run through a double-press gate, then back to the main menu.
  void RunThroughTheGate() {
    Press("MainMenu/ButtonPlay");
    Run(0.2f);
    DoublePress()->TryAndActivateOfferToShow();
    Gm->ResetToMainMenu();
    Run(FRAME);
  }
  float MachineY() {
    auto* panel = dynamic_cast<DoublePressOfferPanel*>(Panel(Panels::DoublePressOfferPanel));
    return panel->mPressMachine->GetRectTransform()->AnchoredPosition.y;
  }
};

TEST_F(DoublePressOffer, AfterTheGateTheOfferTakesTheMenusPlaceOnceAndClaimStartsTheBooster) {
  Start(GameMechanics::Tap);
  RunThroughTheGate();
  EXPECT_TRUE(Shown(Panels::DoublePressOfferPanel));
  EXPECT_FALSE(Shown(Panels::MainMenu));
  EXPECT_FALSE(DoublePress()->HasOfferToShow(false));
  EXPECT_FALSE(DoublePress()->IsRunning());  // the gate's run ended with the run
  EXPECT_EQ(EventCount("double_press_offer_shown"), 1);
  // The press machine bobs up to 100 above its place and back.
  const float rest = MachineY();
  Run(0.35f);
  EXPECT_NEAR(MachineY(), rest + DoublePressOfferPanel::BOB_HEIGHT, 2.0f);
  Run(0.35f);
  EXPECT_NEAR(MachineY(), rest, 2.0f);

  Press(CLAIM);
  Run(1.5f);
  EXPECT_TRUE(DoublePress()->IsRunning());
  EXPECT_FALSE(Shown(Panels::DoublePressOfferPanel));
  EXPECT_TRUE(Shown(Panels::MainMenu));
  EXPECT_EQ(EventCount("double_press_offer_claimed"), 1);
  // The bob stopped with the panel.
  const float y = MachineY();
  Run(0.2f);
  EXPECT_FLOAT_EQ(MachineY(), y);
}

TEST_F(DoublePressOffer, NoThanksAsksForAnInterstitialBeforeTheMainMenuOpens) {
  Start(GameMechanics::Tap);
  Kivra::Ads::AdsManager* ads = Gm->AdsManager;
  ads->RestartInterstitialTimer(0);
  Run(0.5f);
  ASSERT_TRUE(ads->IsInterstitialTimerUp());
  RunThroughTheGate();
  // The pending offer kept the return to the menu free of interstitials.
  ASSERT_NE(ads->Network()->InterstitialState(), engine::LocalAdNetwork::AdState::Showing);
  ASSERT_TRUE(Shown(Panels::DoublePressOfferPanel));
  Run(2.5f);
  Press(NO_THANKS);
  EXPECT_EQ(ads->Network()->InterstitialState(), engine::LocalAdNetwork::AdState::Showing);
  EXPECT_FALSE(Shown(Panels::DoublePressOfferPanel));
  EXPECT_TRUE(Shown(Panels::MainMenu));
  EXPECT_FALSE(DoublePress()->IsRunning());
  EXPECT_EQ(EventCount("double_press_offer_no_thanks_tapped"), 1);
}
