// The pipe offer and the key chest offer in the level-completed chain: their
// labels, claim and decline, the keys counted up to the chest and used up by
// it, and the order in which the chain goes on.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "tests/ui_offers/OfferGame.h"
#include "ui/KeyChestOfferPanel.h"
#include "ui/NewPipeOfferPanel.h"

namespace {
constexpr const char* PIPE_CLAIM = "NewPipeOfferPanel/ButtonClaim";
constexpr const char* PIPE_NO_THANKS = "NewPipeOfferPanel/ButtonNoThanks";
constexpr const char* CHEST_CLAIM = "KeyChestOfferPanel/ButtonClaim";
constexpr const char* CHEST_NO_THANKS = "KeyChestOfferPanel/ButtonNoThanks";
// Longer than the chest animation and the No Thanks reveal after it.
constexpr float CHEST_REVEALED = 6.6f;
}  // namespace

class ChainOffers : public OfferGame {
 protected:
  // Level-end upgrades off, so each offer hands straight on to the finished panel.
  void SetUp() override {
    OfferGame::SetUp();
    engine::RemoteConfigStore::Instance().Set("IsLevelEndIncOn", "false");
  }
  // A run with the pipe picked up and/or the level's key picked up, then its end.
  void CompleteLevel(bool pipe, bool key) {
    Press("MainMenu/ButtonPlay");
    Run(0.2f);
    if (key) Gm->PlayerManager->KeyCollected();
    Gm->PlayerManager->CurrentPlayer->IsPipeBoostActive = pipe;
    Gm->LevelCompleted();
    Run(FRAME);
  }
};

TEST_F(ChainOffers, ThePipeOfferShowsTheCurrentAndTheNextPipeLevel) {
  struct Case {
    int PipeLevel;
    const char* Current;
    const char* Next;
    const char* CurrentEffect;
    const char* NextEffect;
  };
  for (const Case& c :
       {Case{0, "Level 1", "Level 2", "x0.0", "x3.5"}, Case{3, "Level 4", "Level 5", "x10.5", "x14.0"}}) {
    SCOPED_TRACE(c.PipeLevel);
    Start(GameMechanics::Tap);
    Data().PipeObjectLevel = c.PipeLevel;
    auto* pipe = dynamic_cast<NewPipeOfferPanel*>(Panel(Panels::NewPipeOfferPanel));
    pipe->ShowPanel();
    EXPECT_EQ(Events->GetText("NewPipeOfferPanel/Current/Level"), c.Current);
    EXPECT_EQ(Events->GetText("NewPipeOfferPanel/Next/Level"), c.Next);
    EXPECT_EQ(Events->GetText("NewPipeOfferPanel/Current/Effect"), c.CurrentEffect);
    EXPECT_EQ(Events->GetText("NewPipeOfferPanel/Next/Effect"), c.NextEffect);
    // The pictures are those of the two levels, in the offer order.
    EXPECT_EQ(pipe->mImageCurrent->Color, pipe->PipeSprites[static_cast<std::size_t>(c.PipeLevel)].Color);
    EXPECT_EQ(pipe->mImageNext->Color, pipe->PipeSprites[static_cast<std::size_t>(c.PipeLevel + 1)].Color);
    Scene.reset();
  }
}

TEST_F(ChainOffers, ClaimingThePipeKeepsTheNextLevelAndTheChainGoesOn) {
  Start(GameMechanics::Tap);
  Run(0.5f);
  CompleteLevel(true, false);
  ASSERT_TRUE(Shown(Panels::NewPipeOfferPanel));
  EXPECT_FALSE(Shown(Panels::Finish));
  const int milestone = Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Milestone);
  Press(PIPE_CLAIM);
  Run(1.5f);
  EXPECT_EQ(Data().PipeObjectLevel, 1);
  EXPECT_FALSE(Gm->PlayerManager->CurrentPlayer->IsPipeBoostActive);
  EXPECT_EQ(Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Milestone), milestone + 1);
  EXPECT_EQ(EventCount("new_pipe_offer_claimed"), 1);
  EXPECT_FALSE(Shown(Panels::NewPipeOfferPanel));
  EXPECT_TRUE(Shown(Panels::Finish));
}

TEST_F(ChainOffers, TheThirdKeyOpensTheChestAfterThePipeOfferAndDecliningStillUsesTheKeys) {
  Start(GameMechanics::Tap);
  Data().CollectedKeyCount = 2;
  CompleteLevel(true, true);
  // The key of this level is counted before the panels decide.
  EXPECT_EQ(Data().CollectedKeyCount, 3);
  ASSERT_TRUE(Shown(Panels::NewPipeOfferPanel));
  EXPECT_FALSE(Shown(Panels::KeyChestOfferPanel));
  Run(3.5f);
  Press(PIPE_NO_THANKS);
  EXPECT_EQ(Data().PipeObjectLevel, 0);
  EXPECT_FALSE(Gm->PlayerManager->CurrentPlayer->IsPipeBoostActive);
  EXPECT_EQ(EventCount("new_pipe_offer_no_thanks_tapped"), 1);

  // The pipe offer hands on to the chest, which uses the keys up as it opens.
  EXPECT_TRUE(Shown(Panels::KeyChestOfferPanel));
  EXPECT_FALSE(Shown(Panels::Finish));
  EXPECT_EQ(Data().CollectedKeyCount, 0);
  EXPECT_EQ(Events->GetText("KeyChestOfferPanel/MoneyGunLevel/Current"), "1");
  EXPECT_EQ(Events->GetText("KeyChestOfferPanel/MoneyGunLevel/Next"), "2");
  EXPECT_EQ(EventCount("money_gun_chest_offer_shown"), 1);
  // No Thanks waits for the chest animation and its own timer.
  Run(3.0f);
  EXPECT_FALSE(Events->Click(CHEST_NO_THANKS));
  Run(CHEST_REVEALED - 3.0f);
  Press(CHEST_NO_THANKS);
  EXPECT_EQ(Data().MoneyGunStartLevel, 0);
  EXPECT_EQ(Data().CollectedKeyCount, 0);
  EXPECT_EQ(EventCount("money_gun_chest_offer_no_thanks_tapped"), 1);
  EXPECT_FALSE(Shown(Panels::KeyChestOfferPanel));
  EXPECT_TRUE(Shown(Panels::Finish));
}

TEST_F(ChainOffers, KeysCountUpLevelByLevelAndTheChestOpensOnlyWithTheThird) {
  Start(GameMechanics::Tap);
  for (int key = 1; key <= 2; ++key) {
    SCOPED_TRACE(key);
    CompleteLevel(false, true);
    EXPECT_EQ(Data().CollectedKeyCount, key);
    EXPECT_FALSE(Shown(Panels::KeyChestOfferPanel));
    EXPECT_TRUE(Shown(Panels::Finish));
    Panel(Panels::Finish)->HidePanel();
    Gm->ResetToMainMenu();
    Run(0.1f);
    if (Scene->Find("ReviewPrompt")) Press("ReviewPrompt/Box/NotNow");
    Run(0.1f);
  }
  // A level without a key changes nothing.
  CompleteLevel(false, false);
  EXPECT_FALSE(Shown(Panels::KeyChestOfferPanel));
  Panel(Panels::Finish)->HidePanel();
  Gm->ResetToMainMenu();
  Run(0.1f);
  CompleteLevel(false, true);
  EXPECT_TRUE(Shown(Panels::KeyChestOfferPanel));
  EXPECT_EQ(Data().CollectedKeyCount, 0);
}

TEST_F(ChainOffers, ClaimingTheChestRaisesTheMoneyGunStartLevel) {
  Start(GameMechanics::Tap);
  Data().MoneyGunStartLevel = 4;
  Data().CollectedKeyCount = 3;
  const int milestone = Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Milestone);
  CompleteLevel(false, false);
  ASSERT_TRUE(Shown(Panels::KeyChestOfferPanel));
  auto* chest = dynamic_cast<KeyChestOfferPanel*>(Panel(Panels::KeyChestOfferPanel));
  EXPECT_EQ(Events->GetText("KeyChestOfferPanel/MoneyGunLevel/Current"), "5");
  EXPECT_EQ(Events->GetText("KeyChestOfferPanel/MoneyGunLevel/Next"), "6");
  EXPECT_EQ(chest->UnlockedMoneyGunImage->GetNode()->GetComponent<engine::Image>()->Color, chest->GunSprites[5].Color);
  // The keys land one after another as the animation opens.
  EXPECT_TRUE(chest->KeyList[0]->Enabled());
  EXPECT_FALSE(chest->KeyList[1]->Enabled());
  Run(1.0f);
  for (const engine::Image* key : chest->KeyList) EXPECT_TRUE(key->Enabled());
  Press(CHEST_CLAIM);
  Run(1.5f);
  EXPECT_EQ(Data().MoneyGunStartLevel, 5);
  EXPECT_EQ(Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Milestone), milestone + 1);
  EXPECT_EQ(EventCount("money_gun_chest_offer_claimed"), 1);
  EXPECT_FALSE(Shown(Panels::KeyChestOfferPanel));
  EXPECT_TRUE(Shown(Panels::Finish));
}

TEST_F(ChainOffers, ARestartWhileAnOfferIsOpenHandsNothingOn) {
  Start(GameMechanics::Tap);
  Data().CollectedKeyCount = 3;
  CompleteLevel(true, false);
  ASSERT_TRUE(Shown(Panels::NewPipeOfferPanel));
  Gm->RestartGame();
  EXPECT_FALSE(Shown(Panels::KeyChestOfferPanel));
  EXPECT_FALSE(Shown(Panels::Finish));
  EXPECT_TRUE(Shown(Panels::MainMenu));
  // The chest keys are still there for the next level's end.
  EXPECT_EQ(Data().CollectedKeyCount, 3);
}
