// The key panel: lit keys and chest level on the main menu, its slides around
// a run and at a key pickup, the key button's message, and the money gun's
// highest level where the slides stop.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "save/PlayerManager.h"
#include "tests/ui_offers/OfferGame.h"
#include "ui/KeyPanel.h"

class KeyPanelTest : public OfferGame {
 protected:
  KeyPanel* Keys() { return dynamic_cast<KeyPanel*>(Panel(Panels::KeysPanel)); }
  float GroupX() { return Keys()->KeyGroup->GetNode()->LocalPosition().x; }
  int Lit() {
    int n = 0;
    for (const engine::Image* icon : Keys()->KeyImageList) n += icon->Enabled() ? 1 : 0;
    return n;
  }
};

TEST_F(KeyPanelTest, TheMainMenuLightsTheSavedKeysButNeverAllThree) {
  struct Case {
    int Saved;
    int Lit;
  };
  for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{5, 2}, Case{-1, 0}}) {
    SCOPED_TRACE(c.Saved);
    Start(GameMechanics::Tap);
    Data().CollectedKeyCount = c.Saved;
    Data().MoneyGunStartLevel = 3;
    Gm->ResetToMainMenu();
    EXPECT_EQ(Lit(), c.Lit);
    EXPECT_EQ(Events->GetText("KeysPanel/KeyGroup/ChestLevelText"), "4");
    Scene.reset();
  }
}

TEST_F(KeyPanelTest, TheThirdKeyPopsInDuringTheRunAndTheGroupSlidesAwayAgain) {
  Start(GameMechanics::Tap);
  Data().CollectedKeyCount = 2;
  Gm->ResetToMainMenu();
  Run(1.0f);
  EXPECT_FLOAT_EQ(GroupX(), KeyPanel::SHOWN_X);
  Press("MainMenu/ButtonPlay");
  Run(0.4f);
  EXPECT_FLOAT_EQ(GroupX(), KeyPanel::HIDDEN_X);

  Gm->PlayerManager->KeyCollected();
  // The count sent is the saved one: this key is saved when the level completes.
  const auto& events = engine::AnalyticsSink::Instance().Events();
  ASSERT_EQ(EventCount("key_collected"), 1);
  for (const auto& e : events) {
    if (e.Event != "key_collected") continue;
    ASSERT_NE(e.Param("count"), nullptr);
    EXPECT_EQ(e.Param("count")->AsInt(), 2);
  }
  EXPECT_EQ(Lit(), 3);
  EXPECT_FLOAT_EQ(GroupX(), KeyPanel::HIDDEN_X);  // the slide in starts from outside
  Run(0.5f);
  EXPECT_GT(GroupX(), KeyPanel::HIDDEN_X);
  // 0.6 s after the pickup the new key is taken away and pops back in from double size.
  Run(0.12f);
  engine::Image* third = Keys()->KeyImageList[2];
  EXPECT_TRUE(third->Enabled());
  EXPECT_GT(third->GetNode()->LocalScale().x, 1.8f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(third->GetNode()->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(GroupX(), KeyPanel::SHOWN_X);
  // 3.5 s after the pickup it slides out again, in 0.3 s.
  Run(3.5f - 1.22f - 0.1f);
  EXPECT_FLOAT_EQ(GroupX(), KeyPanel::SHOWN_X);
  Run(0.5f);
  EXPECT_FLOAT_EQ(GroupX(), KeyPanel::HIDDEN_X);
}

TEST_F(KeyPanelTest, AtTheMoneyGunsHighestLevelAKeyMovesNothingButIsStillReported) {
  Start(GameMechanics::Tap);
  Data().MoneyGunStartLevel = 9;
  Press("MainMenu/ButtonPlay");
  Run(0.5f);
  EXPECT_FLOAT_EQ(GroupX(), KeyPanel::SHOWN_X);  // no slide at the start of the run either
  const int lit = Lit();
  Gm->PlayerManager->KeyCollected();
  Run(1.0f);
  EXPECT_EQ(Lit(), lit);
  EXPECT_FLOAT_EQ(GroupX(), KeyPanel::SHOWN_X);
  EXPECT_EQ(EventCount("key_collected"), 1);
}

TEST_F(KeyPanelTest, TappingTheKeysSaysMoreAreNeededAndTheMessageShrinksAway) {
  for (int saved : {0, 2}) {
    SCOPED_TRACE(saved);
    Start(GameMechanics::Tap);
    Data().CollectedKeyCount = saved;
    Press("KeysPanel/KeyGroup");
    EXPECT_EQ(Events->GetText("MessageBroadccast/TextMessage"), "YOU NEED MORE KEY!");
    EXPECT_TRUE(Shown(Panels::MessageBroadccast));
    Run(1.1f);
    EXPECT_FALSE(Shown(Panels::MessageBroadccast));
    // No press animation on the key area.
    EXPECT_FLOAT_EQ(Find("KeysPanel/KeyGroup")->LocalScale().x, 1.0f);
    Scene.reset();
  }
}
