// The panels no flow opens yet, through what they offer: the settings page's
// switches, the tutorial's cards and Play, the ranking board, the new-item card.
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "services/SoundManager.h"
#include "services/VibrationsManager.h"
#include "tests/ui_offers/OfferGame.h"
#include "ui/CustomButton.h"
#include "ui/CustomToggle.h"
#include "ui/NewItemPanel.h"
#include "ui/RankingPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/TutorialPanel.h"

using SecondaryPanels = OfferGame;

namespace {
// The "off" mark of a switch: the first image below it, drawn while the switch is off.
bool OffMark(CustomToggle* toggle) { return toggle->ChildImage()->Enabled(); }
}  // namespace

// The two services get opposite states before the panel is shown, so a switch wired to the wrong
// service, or one that ignores the saved state, fails the first checks. Each click must then
// change three things together: the service's flag, the stored integer and the off mark.
TEST_F(SecondaryPanels, TheSettingsSwitchesShowAndFlipTheSavedStates) {
  Start(GameMechanics::Tap);
  auto* settings = dynamic_cast<SettingsPanel*>(Panel(Panels::Settings));
  Gm->SoundManager->IsSoundOn = false;
  Gm->VibrationsManager->IsVibrationOn = true;
  settings->ShowPanel();
  EXPECT_FALSE(settings->ToggleSound->IsOn());
  EXPECT_TRUE(settings->ToggleVibration->IsOn());
  EXPECT_TRUE(OffMark(settings->ToggleSound));
  EXPECT_FALSE(OffMark(settings->ToggleVibration));

  // The play count is taken before the first click, so the later comparison counts only the sounds
  // of the two clicks in this test.
  const std::size_t clicks = Output.TotalPlays();
  Press("Settings/Card/Toggles/ToggleSound");
  EXPECT_TRUE(Gm->SoundManager->IsSoundOn);
  // The fallback of -1 keeps a key that was never written apart from a stored 0 or 1.
  EXPECT_EQ(engine::KeyValueStore::Instance().GetInt(Constants::SOUND_STATE, -1), 1);
  EXPECT_FALSE(OffMark(settings->ToggleSound));
  Press("Settings/Card/Toggles/ToggleVibration");
  EXPECT_FALSE(Gm->VibrationsManager->IsVibrationOn);
  EXPECT_EQ(engine::KeyValueStore::Instance().GetInt(Constants::VIBRATION_STATE, -1), 0);
  EXPECT_TRUE(OffMark(settings->ToggleVibration));
  // The first click played with the sound still off; the second one is heard.
  EXPECT_EQ(Output.TotalPlays(), clicks + 1);

  Press("Settings/Card/ButtonClose");
  EXPECT_FALSE(Shown(Panels::Settings));
}

// Positions are read only after the tweens had time to end, with half a unit of tolerance. The
// subscription counts how often the game start is raised, so both an early start and a double
// start would show.
TEST_F(SecondaryPanels, TheTutorialCardsFlyInAndPlaySendsThemBackAndStartsTheRun) {
  Start(GameMechanics::Tap);
  auto* tutorial = dynamic_cast<TutorialPanel*>(Panel(Panels::Tutorial));
  int starts = 0;
  auto sub = Gm->OnStartGame.Subscribe([&] { ++starts; });
  tutorial->ShowPanel();
  EXPECT_FALSE(Events->Click("Tutorial/ButtonPlay"));  // still below the screen
  Run(1.0f);
  // Resting heights of the three cards from top to bottom, 650 units apart: 750, 100, -550.
  const float targets[] = {750.0f, 100.0f, -550.0f};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(tutorial->Steps[static_cast<std::size_t>(i)]->AnchoredPosition.y, targets[i], 0.5f);
  EXPECT_NEAR(tutorial->ButtonPlay->RectTransform()->AnchoredPosition.y, -1040.0f, 0.5f);
  EXPECT_NEAR(tutorial->GetImage()->Color.a, TutorialPanel::FADE_ALPHA, 1e-3f);

  Press("Tutorial/ButtonPlay");
  // The start has to wait for the cards to leave: at 0.7 s after the press nothing has been
  // raised, and by 0.9 s it has been raised exactly once. Changing the length of the exit
  // animation means moving both of these waits.
  Run(0.7f);
  EXPECT_EQ(starts, 0);
  Run(0.2f);
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(Shown(Panels::Tutorial));
  EXPECT_FALSE(Shown(Panels::MainMenu));
  // The first card is back below the screen and the backdrop is fully transparent, so showing the
  // panel again can begin from its starting pose.
  EXPECT_NEAR(tutorial->Steps[0]->AnchoredPosition.y, -1700.0f, 0.5f);
  EXPECT_NEAR(tutorial->GetImage()->Color.a, 0.0f, 1e-3f);
}

// Ranks count from zero, so rank 2 is Slot2, the third place, held here by Cy. The last argument
// of UpdateLabelsFromList and SetPlayerRank turns the pulse on or off.
TEST_F(SecondaryPanels, TheRankingBoardFillsItsPlacesAndHighlightsOnlyThePlayer) {
  Start(GameMechanics::Tap);
  auto* ranking = dynamic_cast<RankingPanel*>(Panel(Panels::Ranking));
  ranking->ShowPanel();
  ranking->UpdateLabelsFromList({"Ada", "Bo", "Cy", "Di"}, {4000, 3000, 2000, 1000}, 2, true);
  EXPECT_EQ(Events->GetText("Ranking/Card/Slot0/Name"), "Ada");
  EXPECT_EQ(Events->GetText("Ranking/Card/Slot3/Coin"), "1000");
  EXPECT_TRUE(Visible("Ranking/Card/Slot2/PlayerBg"));
  Run(0.2f);
  // A scale above 1.1 after 0.2 s shows that the pulse is really running, not just that the
  // background is lit.
  EXPECT_GT(Find("Ranking/Card/Slot2")->LocalScale().x, 1.1f);
  // A new rank moves the highlight and the pulse.
  ranking->SetPlayerRank(0, false);
  EXPECT_TRUE(Visible("Ranking/Card/Slot0/PlayerBg"));
  EXPECT_FALSE(Visible("Ranking/Card/Slot2/PlayerBg"));
  EXPECT_FALSE(ranking->IsPlayerPulsing());
  // No frame runs after SetPlayerRank, so the call itself must put the old slot back to scale 1;
  // otherwise the slot would stay frozen at whatever size the pulse had reached.
  EXPECT_FLOAT_EQ(Find("Ranking/Card/Slot2")->LocalScale().x, 1.0f);
  // A short list fills what it has and leaves the rest.
  ranking->SetNames(std::vector<std::string>{"Eve"});
  EXPECT_EQ(Events->GetText("Ranking/Card/Slot0/Name"), "Eve");
  EXPECT_EQ(Events->GetText("Ranking/Card/Slot1/Name"), "Bo");
  // The pulse is switched on again so that hiding the panel has a running one to stop.
  ranking->SetPlayerRank(1, true);
  ranking->HidePanel();
  EXPECT_FALSE(ranking->IsPlayerPulsing());
  EXPECT_FALSE(Shown(Panels::Ranking));
}

// The card is opened without its claim button, which ShowClaim then reveals and sets pulsing. The
// press is checked without running a frame, so closing, stopping the pulse and resetting the scale
// must all happen within the click.
TEST_F(SecondaryPanels, TheNewItemCardShowsItsClaimOnlyWhenAskedAndClaimClosesIt) {
  Start(GameMechanics::Tap);
  auto* item = dynamic_cast<NewItemPanel*>(Panel(Panels::NewItem));
  item->UpdateLabels("NEW PRESS", {engine::UISprite::Icon(0xF02F), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)}, "+1", "+2");
  item->ShowPanel(false);
  EXPECT_EQ(Events->GetText("NewItem/Card/HeaderText"), "NEW PRESS");
  EXPECT_EQ(item->Icon->Sprite.Glyph, 0xF02Fu);
  EXPECT_FALSE(Visible("NewItem/Card/Claim"));
  item->ShowClaim(true);
  Run(0.2f);
  EXPECT_GT(Find("NewItem/Card/Claim")->LocalScale().x, 1.1f);
  Press("NewItem/Card/Claim");
  EXPECT_FALSE(Shown(Panels::NewItem));
  EXPECT_FALSE(item->IsClaimPulsing());
  EXPECT_FLOAT_EQ(Find("NewItem/Card/Claim")->LocalScale().x, 1.0f);
}
