// The creative capture panel in the whole game scene: switched off by default,
// the free camera and the colours kept across starts, typed values checked,
// and the level, coin and reset actions.
#include <gtest/gtest.h>

#include "level/LevelManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "runner/CameraManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "scene/levels/LevelLooks.h"
#include "services/AdsManager.h"
#include "services/SoundManager.h"
#include "support/LogCapture.h"
#include "tools/ColorPicker.h"
#include "tools/HtmlColor.h"
#include "tools/SceneReload.h"
#include "tools/ToolsGame.h"
#include "ui/CustomButton.h"
#include "ui/CustomToggle.h"

namespace {

// Drives the creative panel through the real game scene. Each test sets the remote switch, builds
// the scene and works the panel mostly by clicks. Results are read from the places the panel acts
// on: the Platform camera option, the main camera's sky, the shared ground materials, the player's
// record and the key-value store. Start may be called again within a test; it rebuilds the scene
// on the same store, which shows what was kept and what waits for its toggle. The helpers look up
// the camera and its option on each call, so they follow the scene of the latest Start.
class CreativePanelTest : public ToolsGame {
 protected:
  // The switch is set before the scene is built, so it is already on while the panel starts. It
  // stays set for later plain Start calls in the same test, until the remote store is cleared.
  void StartWithTool() {
    SetRemote("IsCreativePanelOn", "true");
    Start();
  }
  // A failed ASSERT leaves only this helper; the calling test carries on and may report further
  // failures that follow from the first one.
  void OpenPanel() {
    Click(Creative()->CreativePanelButton);
    ASSERT_TRUE(Creative()->IsShown());
  }
  // Types into a field as a player would and ends the edit with Enter.
  void Type(engine::TextField* field, const std::string& text) {
    Click(field);
    // The loop below ends only when the field is empty, and key presses need a focused field to
    // empty it, so focus is checked first.
    ASSERT_TRUE(field->IsFocused());
    while (field->Length() > 0) Events->PressKey(engine::UIKey::Backspace);
    Events->TypeText(text);
    Events->PressKey(engine::UIKey::Enter);
    Run(FRAME);
  }
  engine::Camera* MainCamera() const { return Scene->MainCamera()->GetComponent<engine::Camera>(); }
  // Reads the option anew from the camera manager and returns a copy, so a value saved early in a
  // test is not altered by later slider moves.
  CameraOption PlatformOption() const { return Gm->CameraManager->GetCameraOption(CameraTypes::Platform); }
  // Asks only whether the key exists, which tells a choice never saved from one saved with some
  // value.
  static bool Stored(const char* key) { return engine::KeyValueStore::Instance().HasKey(key); }
};

// The second start runs on the same store as the first, so the earlier camera and sky choices are
// there to be picked up; with the switch off the game must still show its own.
TEST_F(CreativePanelTest, SwitchedOffTheButtonIsHiddenAndNothingStoredIsApplied) {
  // Choices of an earlier run with the tool on.
  StartWithTool();
  OpenPanel();
  Click(Creative()->CameraToggle);
  Creative()->CameraSliderFov->SetValue(35.0f);
  Click(Creative()->BackgroundToggle);
  Creative()->PickBackgroundColor({1, 0, 0, 1});

  // Clearing removes the switch instead of setting it to false, so this is also the case of a
  // player for whom no remote value ever arrived.
  engine::RemoteConfigStore::Instance().Clear();
  Start();
  EXPECT_FALSE(Creative()->CreativePanelButton->GetNode()->ActiveInHierarchy());
  EXPECT_FALSE(Creative()->IsShown());
  // Relies on the Platform option being element 0 of the defaults.
  EXPECT_EQ(PlatformOption().FOV, CameraManager::DefaultOptions()[0].FOV);
  EXPECT_NE(MainCamera()->SkyTop, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(Creative()->CreativeSkyBox(), nullptr);
  EXPECT_EQ(Creative()->SceneSky(), nullptr);
}

// Closing hides the panel but must leave the open button on screen, or the panel could not be
// opened a second time.
TEST_F(CreativePanelTest, TheOpenButtonOpensThePanelAndTheCloseButtonHidesIt) {
  StartWithTool();
  EXPECT_FALSE(Creative()->IsShown());
  OpenPanel();
  Click(Creative()->ClosePanelButton);
  EXPECT_FALSE(Creative()->IsShown());
  EXPECT_TRUE(Creative()->CreativePanelButton->GetNode()->ActiveInHierarchy());
}

// Follows one set of camera values: edited with the toggle on, kept but idle over a new start,
// applied again by the toggle, then set aside when it goes off.
TEST_F(CreativePanelTest, TheFreeCameraIsKeptForTheNextStartAndOffReturnsToTheGamesCamera) {
  StartWithTool();
  // Copied before any change; the next start and the switched-off state are both compared with it.
  const CameraOption game = PlatformOption();
  OpenPanel();
  // The sliders cannot be used until the toggle is on, so nobody can enter a value that would have
  // no effect.
  EXPECT_FALSE(Creative()->CameraSliderX->Interactable);
  Click(Creative()->CameraToggle);
  EXPECT_TRUE(Creative()->CameraSliderX->Interactable);
  // It starts where the game's camera is.
  EXPECT_EQ(Creative()->CameraSliderY->Value(), game.Offset.y);
  Creative()->CameraSliderX->SetValue(4.0f);
  Creative()->CameraSliderFov->SetValue(42.0f);
  Creative()->CameraSliderPan->SetValue(20.0f);
  Creative()->CameraSliderTilt->SetValue(25.0f);
  // Pan goes to y and tilt to x, in both Rotation and Angle: pan 20 and tilt 25 give x = 25, y =
  // 20 in each. The two values differ so that swapped axes would show.
  EXPECT_EQ(PlatformOption().Offset.x, 4.0f);
  EXPECT_EQ(PlatformOption().Rotation.y, 20.0f);
  EXPECT_EQ(PlatformOption().Angle.y, 20.0f);
  EXPECT_EQ(PlatformOption().Rotation.x, 25.0f);
  EXPECT_EQ(PlatformOption().Angle.x, 25.0f);
  // The option changes at once, but the virtual camera gets 1.5 s, which is 90 frames, to reach
  // it; hence the tolerance in the check that follows.
  Run(1.5f);
  EXPECT_NEAR(Gm->CameraManager->VirtualCamera->FieldOfView, 42.0f, 1e-3f);
  // Free: the pan and tilt turn the camera instead of aiming it at the runner.
  EXPECT_EQ(Gm->CameraManager->VirtualCamera->LookAt, nullptr);
  EXPECT_TRUE(Stored("CreativeCameraOptions"));

  Start();                                    // the next start of the app
  EXPECT_EQ(PlatformOption().FOV, game.FOV);  // not applied until the toggle is on
  OpenPanel();
  Click(Creative()->CameraToggle);
  // Turning the toggle on fills the sliders from the stored values as well as the camera option,
  // so panel and camera agree.
  EXPECT_EQ(Creative()->CameraSliderFov->Value(), 42.0f);
  EXPECT_EQ(Creative()->CameraSliderPan->Value(), 20.0f);
  EXPECT_EQ(PlatformOption().Offset.x, 4.0f);
  EXPECT_EQ(PlatformOption().FOV, 42.0f);

  Click(Creative()->CameraToggle);
  EXPECT_FALSE(Creative()->CameraSliderX->Interactable);
  EXPECT_EQ(PlatformOption().FOV, game.FOV);
  EXPECT_EQ(PlatformOption().Offset, game.Offset);
  // Off also restores the look-at target, so the camera aims at the runner again instead of
  // keeping the free pan and tilt.
  EXPECT_EQ(Gm->CameraManager->VirtualCamera->LookAt, Gm->CameraManager->GetTarget());
  // Listeners are gone with the toggle: a moved slider changes nothing.
  Creative()->CameraSliderFov->SetValue(80.0f);
  EXPECT_EQ(PlatformOption().FOV, game.FOV);
}

// Follows the sky colour from the picker to the hex field, the camera and the store, then through
// toggle off and on, a preset and a new start.
TEST_F(CreativePanelTest, PickingPureRedWritesItIntoTheSkyFieldAndTheSkyKeepsItAcrossToggles) {
  StartWithTool();
  // Taken before the toggle is touched, as the colour that switching off has to bring back.
  const glm::vec4 gameSky = MainCamera()->SkyTop;
  OpenPanel();
  EXPECT_FALSE(Creative()->BackgroundColorInputField->Interactable);
  Click(Creative()->BackgroundToggle);
  EXPECT_TRUE(Creative()->BackgroundColorInputField->Interactable);
  // Red is the first swatch of the full-strength row.
  Click(Creative()->BackgroundColorPicker->Swatch(0, 2));
  EXPECT_EQ(Creative()->BackgroundColorInputField->GetText(), "#FF0000");
  EXPECT_EQ(Creative()->BackgroundColorInputField->CaretColor, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(MainCamera()->SkyTop, glm::vec4(1, 0, 0, 1));
  // Both ends of the sky get the same colour, which turns the gradient into one flat backdrop.
  EXPECT_EQ(MainCamera()->SkyBottom, glm::vec4(1, 0, 0, 1));
  // The whole text is compared, so the key order and the number form (1.0, not 1) are part of what
  // is checked.
  EXPECT_EQ(engine::KeyValueStore::Instance().GetString("CreativeBGColor"),
            "{\"r\":1.0,\"g\":0.0,\"b\":0.0,\"a\":1.0}");

  Click(Creative()->BackgroundToggle);
  EXPECT_EQ(MainCamera()->SkyTop, gameSky);
  // Switching off has to put the scene's default sky material back too, not just the two camera
  // colours.
  EXPECT_EQ(Creative()->SceneSky(), Creative()->DefaultMatSkyBox);
  Click(Creative()->BackgroundToggle);
  EXPECT_EQ(MainCamera()->SkyTop, glm::vec4(1, 0, 0, 1));

  // A preset applies its own colour.
  CustomButton* preset = Creative()->BackgroundPresetButtons.at(1);
  // Read from the button itself, so the test still holds when the presets get other colours.
  const glm::vec4 presetColor = preset->Image()->Color;
  Click(preset);
  EXPECT_EQ(MainCamera()->SkyTop, presetColor);

  // The stored sky comes back with the next start once the toggle is on.
  Start();
  EXPECT_EQ(MainCamera()->SkyTop, gameSky);
  OpenPanel();
  Click(Creative()->BackgroundToggle);
  EXPECT_EQ(MainCamera()->SkyTop, presetColor);
}

// The three texts fail for different reasons: #12345 has a digit count no form uses, blu is not a
// known name, and G is not a hex digit.
TEST_F(CreativePanelTest, ABadTypedColourIsRefusedWithAMessageAndChangesNothing) {
  StartWithTool();
  OpenPanel();
  Click(Creative()->BackgroundToggle);
  Click(Creative()->ForegroundToggle);
  // Taken with both toggles already on, because switching on can set a colour by itself. From here
  // on only a typed text could change these values.
  const glm::vec4 sky = MainCamera()->SkyTop;
  const glm::vec4 ground = LevelLooks::Ground().GetColor(engine::ColorProperty::BaseColor);
  // The ground may already have a stored colour once its toggle is on, so its text is compared
  // with this copy, while the sky's key is expected not to exist at all.
  const std::string storedGround = engine::KeyValueStore::Instance().GetString("CreativeFGColor");

  for (engine::TextField* field : {Creative()->BackgroundColorInputField, Creative()->ForegroundColorInputField}) {
    for (const char* bad : {"#12345", "blu", "#GG0000"}) {
      Type(field, bad);
      EXPECT_NE(Creative()->Message().find(bad), std::string::npos) << bad;
      EXPECT_EQ(Creative()->MessageText->GetText(), Creative()->Message());
      // Sky and ground are both checked whichever field was typed into, so a text that reached the
      // wrong one would show.
      EXPECT_EQ(MainCamera()->SkyTop, sky) << bad;
      EXPECT_EQ(LevelLooks::Ground().GetColor(engine::ColorProperty::BaseColor), ground) << bad;
      EXPECT_FALSE(Stored("CreativeBGColor")) << bad;
      EXPECT_EQ(engine::KeyValueStore::Instance().GetString("CreativeFGColor"), storedGround) << bad;
    }
  }

  // A good one is taken and clears the message. The sky's text stays as typed
  // and is not stored; the ground's is written out in full and stored.
  Type(Creative()->BackgroundColorInputField, "#00f");
  // In the short form each digit is doubled: #00f is read as 00 00 FF, which gives blue 255 / 255
  // = 1.
  EXPECT_EQ(MainCamera()->SkyTop, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(Creative()->BackgroundColorInputField->GetText(), "#00f");
  EXPECT_FALSE(Stored("CreativeBGColor"));
  EXPECT_EQ(Creative()->Message(), "");
  EXPECT_EQ(Creative()->MessageText->GetText(), "");
  Type(Creative()->ForegroundColorInputField, "#ff0000");
  EXPECT_EQ(LevelLooks::Ground().GetColor(engine::ColorProperty::BaseColor), glm::vec4(1, 0, 0, 1));
  // The track and the level end use two separate materials, and one typed colour has to reach
  // both.
  EXPECT_EQ(LevelLooks::LevelEndGround().GetColor(engine::ColorProperty::BaseColor), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(Creative()->ForegroundColorInputField->GetText(), "#FF0000");
  EXPECT_EQ(engine::KeyValueStore::Instance().GetString("CreativeFGColor"),
            "{\"r\":1.0,\"g\":0.0,\"b\":0.0,\"a\":1.0}");
}

// The ground materials are shared and outlive the scene, so a colour left on them would still be
// there when the next scene is built.
TEST_F(CreativePanelTest, TheGroundGoesBackToItsOwnColourWhenTheToggleIsOffAndWhenTheGameCloses) {
  StartWithTool();
  // These are copies; they keep the original colours while the shared materials are being changed.
  const engine::Material track = LevelLooks::Ground();
  const engine::Material levelEnd = LevelLooks::LevelEndGround();
  OpenPanel();
  Click(Creative()->ForegroundToggle);
  // With nothing stored it starts from the ground's own colour.
  EXPECT_EQ(Creative()->ForegroundColorInputField->GetText(),
            HtmlColor::ToHexRGB(track.GetColor(engine::ColorProperty::BaseColor)));
  Click(Creative()->ForegroundPresetButtons.at(0));
  const glm::vec4 picked = Creative()->ForegroundPresetButtons.at(0)->Image()->Color;
  EXPECT_EQ(LevelLooks::Ground().GetColor(engine::ColorProperty::BaseColor), picked);
  Click(Creative()->ForegroundToggle);
  EXPECT_EQ(LevelLooks::Ground().GetColor(engine::ColorProperty::BaseColor),
            track.GetColor(engine::ColorProperty::BaseColor));
  // On again: the colour picked last, not the one of the start.
  Click(Creative()->ForegroundToggle);
  EXPECT_EQ(LevelLooks::Ground().GetColor(engine::ColorProperty::BaseColor), picked);
  EXPECT_EQ(LevelLooks::LevelEndGround().GetColor(engine::ColorProperty::BaseColor), picked);

  // The scene is destroyed with the toggle still on, so the panel has to take its colour off both
  // materials on the way out.
  Scene.reset();
  EXPECT_EQ(LevelLooks::Ground().GetColor(engine::ColorProperty::BaseColor),
            track.GetColor(engine::ColorProperty::BaseColor));
  EXPECT_EQ(LevelLooks::LevelEndGround().GetColor(engine::ColorProperty::BaseColor),
            levelEnd.GetColor(engine::ColorProperty::BaseColor));

  // The next start keeps the choice for when the toggle is on again.
  Start();
  OpenPanel();
  Click(Creative()->ForegroundToggle);
  EXPECT_EQ(LevelLooks::Ground().GetColor(engine::ColorProperty::BaseColor), picked);
}

// Opening a level is a sequence over time. The click hides the panel and stops the runner at once,
// the run then completes once, and only after that does the typed level become the player's and
// the main menu appear. The checks at about 2.5 s and 4.5 s pin down that order.
TEST_F(CreativePanelTest, OpeningALevelEndsTheRunThenStartsTheTypedLevelFromTheMainMenu) {
  StartWithTool();
  Gm->StartGame();
  Run(0.5f);
  int completed = 0;
  auto sub = Gm->OnLevelCompleted.Subscribe([&] { ++completed; });
  OpenPanel();
  Type(Creative()->LevelNumberInputField, "25");
  Click(Creative()->OpenLevelButton);
  EXPECT_FALSE(Creative()->IsShown());
  EXPECT_FALSE(Gm->PlayerManager->CurrentPlayer->CanMoveForward);
  Run(2.5f);
  EXPECT_EQ(completed, 1);  // the run ended through the level-end stop
  // The typed number must not be saved yet: the completion belongs to the level that was being
  // played.
  EXPECT_NE(Gm->PlayerManager->GetLevelNumber(), 25);
  Run(2.0f);
  EXPECT_EQ(Gm->PlayerManager->GetLevelNumber(), 25);
  EXPECT_EQ(Gm->LevelManager->CurrentLevelNumber, 25);
  // The active level object is compared by index, so a correct number with the wrong level in the
  // scene would still fail.
  EXPECT_EQ(Gm->LevelManager->GetLevelIndex(Gm->LevelManager->GetActivatedLevel()),
            Gm->LevelManager->GetCurrentLevel());
  EXPECT_TRUE(Shown(Panels::MainMenu));
  // The run did complete, yet the finish panel must not be left showing along with the menu.
  EXPECT_FALSE(Shown(Panels::Finish));
}

TEST_F(CreativePanelTest, ALevelThatIsNotANumberOrBelowOneKeepsThePanelOpenAndDoesNothing) {
  StartWithTool();
  // Starting from 3 and not from 1 makes a silent fall back to the first level visible.
  Gm->PlayerManager->SetLevelData(3);
  OpenPanel();
  // The empty text holds no number at all; 0 and -2 are numbers below the lowest level, 1.
  for (const char* bad : {"", "0", "-2"}) {
    Type(Creative()->LevelNumberInputField, bad);
    Click(Creative()->OpenLevelButton);
    EXPECT_TRUE(Creative()->IsShown()) << bad;
    EXPECT_FALSE(Creative()->Message().empty()) << bad;
    // Five seconds is longer than the 4.5 or so that a valid level gets in the test above, so a
    // sequence started by mistake would have finished by now.
    Run(5.0f);
    EXPECT_EQ(Gm->PlayerManager->GetLevelNumber(), 3) << bad;
  }
}

// The typed amount is added to the total, so a negative one takes coins away: 1000 + 250 = 1250,
// then 1250 - 300 = 950.
TEST_F(CreativePanelTest, AddMoneyTakesWholeNumbersEvenNegativeOnes) {
  StartWithTool();
  Gm->PlayerManager->CoinCountUpdated(1000);
  OpenPanel();
  Type(Creative()->AddMoneyInputField, "250");
  Click(Creative()->AddMoneyButton);
  EXPECT_EQ(Gm->PlayerManager->GetTotalCoinCount(), 1250);
  Type(Creative()->AddMoneyInputField, "-300");
  Click(Creative()->AddMoneyButton);
  EXPECT_EQ(Gm->PlayerManager->GetTotalCoinCount(), 950);
  // The field takes digits only, so a typed "1e3" arrives as "13"; set from
  // code, text that is no whole number adds nothing.
  Creative()->AddMoneyInputField->SetText("99999999999");
  // The eleven nines are cut to ten, and 9999999999 is still above 2147483647, the largest 32-bit
  // int, so the total stays as it was.
  Click(Creative()->AddMoneyButton);
  EXPECT_EQ(Gm->PlayerManager->GetTotalCoinCount(), 950);
  EXPECT_NE(Creative()->Message().find("9999999999"), std::string::npos);  // cut at 10 digits
}

TEST_F(CreativePanelTest, ResetWipesTheSavedGameAsksForTheSceneAgainAndHides) {
  StartWithTool();
  Gm->PlayerManager->CoinCountUpdated(5000);
  Gm->PlayerManager->SetLevelData(12);
  // Written straight into the store, to show that the wipe covers the panel's own choices as well
  // as the player's record.
  engine::KeyValueStore::Instance().SetString("CreativeBGColor", "{\"r\":1,\"g\":0,\"b\":0,\"a\":1}");
  OpenPanel();
  Click(Creative()->ResetGameButton);
  EXPECT_FALSE(Creative()->IsShown());
  // Reset only leaves a request for the reload. This scene goes on existing, so the checks below
  // can still read its managers.
  EXPECT_TRUE(SceneReload::IsRequested(*Scene));
  EXPECT_FALSE(Stored("CreativeBGColor"));
  // The fresh record of a new player is already stored again.
  EXPECT_EQ(Gm->PlayerManager->GetTotalCoinCount(), 0);
  EXPECT_EQ(Gm->PlayerManager->GetLevelNumber(), 1);
  // Read from the store and not from memory: the new record has to be written after the wipe, or
  // the wipe would have removed it too.
  EXPECT_NE(engine::KeyValueStore::Instance().GetString("PlayerData").find("\"LevelNumber\":1"), std::string::npos);
}

TEST_F(CreativePanelTest, TheSwitchesHideTheGamesUIStopAdsAndSilenceEffects) {
  StartWithTool();
  OpenPanel();
  engine::Node* hud = Gm->UIManager->GetPanel(Panels::Hud)->GetNode();
  engine::Node* menu = Gm->UIManager->GetPanel(Panels::MainMenu)->GetNode();
  Click(Creative()->InGameUIToggle);
  // ActiveSelf reads the node's own flag, so this shows that the two panels themselves were
  // switched off and not some parent of theirs.
  EXPECT_FALSE(menu->ActiveSelf());
  EXPECT_FALSE(hud->ActiveSelf());
  // The creative panel and its button have to stay, or there would be no way to bring the rest of
  // the UI back.
  EXPECT_TRUE(Creative()->GetNode()->ActiveSelf());
  EXPECT_TRUE(Creative()->CreativePanelButton->GetNode()->ActiveSelf());
  // Starting a run shows the HUD again in the game's flow; it stays hidden.
  Gm->StartGame();
  Run(0.2f);
  EXPECT_FALSE(hud->ActiveSelf());
  Click(Creative()->InGameUIToggle);
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_TRUE(hud->ActiveSelf());

  Click(Creative()->NoAdsToggle);
  EXPECT_TRUE(Gm->AdsManager->IsCreativeModeOn());
  Click(Creative()->NoAdsToggle);
  EXPECT_FALSE(Gm->AdsManager->IsCreativeModeOn());

  // An ASSERT, because the clicks below show something only if sound is on to begin with.
  ASSERT_TRUE(Gm->SoundManager->IsSoundOn);
  // This toggle works the other way round from the sound flag: switched on, it turns the sound
  // off.
  Click(Creative()->SfxToggle);
  EXPECT_FALSE(Gm->SoundManager->IsSoundOn);
  Click(Creative()->SfxToggle);
  EXPECT_TRUE(Gm->SoundManager->IsSoundOn);
}

// The stored record is looked at during the start, so the error is already logged before anyone
// touches the camera toggle.
TEST_F(CreativePanelTest, ADamagedStoredCameraIsNotUsedAndSaysWhy) {
  engine::KeyValueStore::Instance().SetString("CreativeCameraOptions", "{\"FOV\":0}");
  // The capture has to exist before the start, or it would miss the error.
  LogCapture log;
  StartWithTool();
  bool named = false;
  // Other errors may be in the list as well; one that names the key is enough.
  for (const std::string& e : log.Errors()) named |= e.find("CreativeCameraOptions") != std::string::npos;
  EXPECT_TRUE(named);
  OpenPanel();
  Click(Creative()->CameraToggle);
  // With the toggle on and no usable record, the camera stays on the default option and not on a
  // field of view of 0.
  EXPECT_EQ(PlatformOption().FOV, CameraManager::DefaultOptions()[0].FOV);
}

}  // namespace
