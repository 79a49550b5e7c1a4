// The game's button and toggle, the broadcast messages and the upgrade text.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIEventSystem.h"
#include "services/AdsManager.h"
#include "tests/ui_game/PanelGame.h"
#include "ui/CustomButton.h"
#include "ui/CustomToggle.h"
#include "ui/MessageBroadcastPanel.h"

namespace {

// A canvas with one button on it, for the control tests.
struct ButtonRig {
  // The nodes and components are made through this scene, and the pointers below only refer to
  // them, so they are good for as long as the rig lives.
  engine::Scene Scene{"controls"};
  UIManager* Ui = nullptr;
  CustomButton* Button = nullptr;
  engine::UIEventSystem* Events = nullptr;
  ButtonRig() {
    engine::Node* canvas = Scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Ui = Scene.CreateNode("UIManager")->AddComponent<UIManager>();
    engine::Node* n = Scene.CreateNode("Button", canvas);
    n->AddComponent<engine::RectTransform>()->SizeDelta = {300.0f, 120.0f};
    n->AddComponent<engine::Image>();
    Button = n->AddComponent<CustomButton>();
    Events = &Scene.GetSystem<engine::UIEventSystem>();
    Events->SetScreenSize({1080.0f, 1920.0f});
  }
  // Worked out on each call, so it follows the button's rect after a test has rescaled it.
  glm::vec2 Centre() const { return Button->GetNode()->GetComponent<engine::RectTransform>()->ScreenCenter(); }
};

}  // namespace

TEST(CustomButton, AButtonScaledAwayAtSetUpRestsAtFullSizeAndShrinksByATenthWhenPressed) {
  struct Case {
    float ScaleAtSetUp, Resting;
  };
  // Scales of 0 and 0.05 count as scaled away and give a resting scale of 1, while 0.8 is taken as
  // the button's real size.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{0.05f, 1.0f}, Case{0.8f, 0.8f}}) {
    ButtonRig rig;
    // This must come before Initialize, which records the resting scale from the node as it
    // stands.
    rig.Button->GetNode()->SetLocalScale(c.ScaleAtSetUp);
    int clicks = 0;
    rig.Button->Initialize(
        rig.Ui, [&] { ++clicks; }, true);
    EXPECT_FLOAT_EQ(rig.Button->StartScale().x, c.Resting);
    // Brings the node to its resting scale by hand, since a button at scale 0 has no area to
    // press.
    rig.Button->GetNode()->SetLocalScale(c.Resting);
    rig.Events->PointerDown(1, rig.Centre());
    // Pointer events wait until input is processed. Handling the press by itself makes the
    // shrunken state visible before the release undoes it.
    rig.Events->ProcessInput();
    // The shrink is a fixed 0.1 off the resting scale and not a proportion of it: 0.8 goes to 0.7,
    // not 0.72.
    EXPECT_NEAR(rig.Button->GetNode()->LocalScale().y, c.Resting - 0.1f, 1e-6f);
    rig.Events->PointerUp(1, rig.Centre());
    rig.Events->ProcessInput();
    EXPECT_FLOAT_EQ(rig.Button->GetNode()->LocalScale().y, c.Resting);
    EXPECT_EQ(clicks, 1);
  }
}

TEST(CustomButton, NoAnimationOrNoOwnerMeansNoShrinkAndTheLastCallbackWins) {
  ButtonRig rig;
  int first = 0, second = 0;
  rig.Button->Initialize(
      rig.Ui, [&] { ++first; }, true);
  // A second Initialize replaces the callback and does not add to it. The flag that stops the
  // shrink exists only in this longer call; the closing true is also passed in the test above,
  // where the button does shrink.
  rig.Button->Initialize(
      rig.Ui, [&] { ++second; }, /*noAnimation=*/true, true);
  rig.Events->PointerDown(1, rig.Centre());
  rig.Events->ProcessInput();
  EXPECT_FLOAT_EQ(rig.Button->GetNode()->LocalScale().x, 1.0f);
  rig.Events->PointerUp(1, rig.Centre());
  rig.Events->ProcessInput();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // Same press, but with no UI manager given as owner: the scale stays at 1 although the animation
  // was not turned off.
  ButtonRig bare;
  bare.Button->Initialize(
      nullptr, [] {}, true);
  bare.Events->PointerDown(1, bare.Centre());
  bare.Events->ProcessInput();
  EXPECT_FLOAT_EQ(bare.Button->GetNode()->LocalScale().x, 1.0f);
}

TEST(CustomButton, ADisabledButtonIgnoresPressesAndLooksGreyed) {
  ButtonRig rig;
  int clicks = 0, downs = 0;
  // The first callback counts completed clicks and the second counts presses, so the test can tell
  // a blocked press from a blocked release.
  rig.Button->Initialize(
      rig.Ui, [&](const engine::PointerEventData&) { ++clicks; }, [&](const engine::PointerEventData&) { ++downs; },
      [](const engine::PointerEventData&) {}, true);
  // Set before the interaction is switched off, because the tint is checked straight after that
  // call.
  rig.Button->Colors.DisabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
  rig.Button->SetInteraction(false);
  EXPECT_EQ(rig.Button->Image()->Tint, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
  rig.Events->PointerDown(1, rig.Centre());
  rig.Events->ProcessInput();
  EXPECT_FLOAT_EQ(rig.Button->GetNode()->LocalScale().x, 1.0f);
  rig.Events->PointerUp(1, rig.Centre());
  rig.Events->ProcessInput();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(downs, 0);

  rig.Button->SetInteraction(true);
  EXPECT_EQ(rig.Button->Image()->Tint, glm::vec4(1.0f));
  // This variant blocks input but leaves the tint white, so the look alone does not tell whether
  // the button responds.
  rig.Button->SetInteractionWithoutColor(false);
  EXPECT_FALSE(rig.Button->IsInteractable());
  EXPECT_EQ(rig.Button->Image()->Tint, glm::vec4(1.0f));
  rig.Button->SetInteractionWithoutColor(true);
  // Press and release go in together and one pass handles both in order. Counts of exactly one
  // also show that the press made while disabled was not kept for later.
  rig.Events->PointerDown(1, rig.Centre());
  rig.Events->PointerUp(1, rig.Centre());
  rig.Events->ProcessInput();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
}

TEST(CustomToggle, TheCallbackSeesTheNewState) {
  engine::Scene scene;
  engine::Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Node* n = scene.CreateNode("Toggle", canvas);
  n->AddComponent<engine::RectTransform>();
  n->AddComponent<engine::Image>();
  auto* toggle = n->AddComponent<CustomToggle>();
  std::vector<bool> seen;
  // The callback asks the toggle itself for its state. A first entry of true means the toggle
  // started off and had already flipped when the callback ran.
  toggle->Initialize(
      nullptr, [&] { seen.push_back(toggle->IsOn()); }, true);
  auto& events = scene.GetSystem<engine::UIEventSystem>();
  events.SetScreenSize({1080.0f, 1920.0f});
  ASSERT_TRUE(events.Click("Toggle"));
  ASSERT_TRUE(events.Click("Toggle"));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  toggle->SetInteraction(false);
  // Click returns false on a disabled toggle, and the callback does not run, so two entries
  // remain.
  EXPECT_FALSE(events.Click("Toggle"));
  EXPECT_EQ(seen.size(), 2u);
}

TEST(UIManager, ColorizedEffectTextPutsTheCurrentValueInRedAndTheNextInGreen) {
  struct Case {
    const char *Current, *Target, *Prefix, *Suffix, *Expected;
  };
  for (const Case& c : {Case{"5", "10", "+", "%", "<color=#FF0000>+5%</color> >> <color=#91D91E>+10%</color>"},
                        Case{"3", "4", "+", "", "<color=#FF0000>+3</color> >> <color=#91D91E>+4</color>"}}) {
    const std::string text = UIManager::ColorizedEffectText(c.Current, c.Target, c.Prefix, c.Suffix);
    EXPECT_EQ(text, c.Expected);
    // Running the result through a real label proves that the tags parse: they must vanish and
    // leave "+5% >> +10%". The label works here without a node or scene.
    engine::RichText label;
    label.SetText(text);
    EXPECT_EQ(label.DisplayText(), std::string("+") + c.Current + c.Suffix + " >> +" + c.Target + c.Suffix);
  }
}

using Broadcast = PanelGame;

TEST_F(Broadcast, AMessageAnimatesForASecondAndANewOneStartsOver) {
  Start(GameMechanics::Tap);
  auto* panel = dynamic_cast<MessageBroadcastPanel*>(Panel(Panels::MessageBroadccast));
  engine::Node* label = panel->TextMessage->GetNode();
  // Shrink starts from full size and Pop from zero, so the scale right after the call shows which
  // animation has begun.
  Ui->ShowBroadcastMessageTo("YOU NEED MORE KEY!", MessageAnimation::Shrink);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_FLOAT_EQ(label->LocalScale().x, 1.0f);
  Run(0.5f);
  EXPECT_LT(label->LocalScale().x, 1.0f);
  // A second message kills the first animation: its hide does not come at 1 s.
  Ui->ShowBroadcastMessageTo("Pop!", MessageAnimation::Pop);
  EXPECT_EQ(panel->TextMessage->GetText(), "Pop!");
  EXPECT_FLOAT_EQ(label->LocalScale().x, 0.0f);
  // Now 1.1 s after the first message, whose hide would have come by this time. The second is only
  // 0.6 s old and still showing; the next 0.5 s takes it past its own second.
  Run(0.6f);
  EXPECT_TRUE(panel->IsShown());
  Run(0.5f);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FLOAT_EQ(label->LocalScale().x, 1.0f);
  // Any other animation value does nothing.
  Ui->ShowBroadcastMessageTo("ignored", MessageAnimation::MAX);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(panel->TextMessage->GetText(), "Pop!");
}

TEST_F(Broadcast, TheAdsServicesMessageReachesThePanel) {
  Start(GameMechanics::Tap);
  auto* panel = dynamic_cast<MessageBroadcastPanel*>(Panel(Panels::MessageBroadccast));
  // No rewarded video has loaded in the first frame.
  bool cancelled = false;
  // With no video to show, the second callback runs before this call returns, so the captured
  // local can be read at once. The message reaches the panel within the same call, with no frame
  // run.
  Gm->AdsManager->ShowRewarded([] {}, [&] { cancelled = true; });
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(panel->TextMessage->GetText(), Kivra::Ads::AdsManager::ADS_NOT_READY_MESSAGE);
}
