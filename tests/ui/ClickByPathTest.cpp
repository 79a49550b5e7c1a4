/*
 * Drives a small menu through the calls that address elements by path or simulate a finger, and
 * checks the result each one returns. The fixture builds one menu whose button has a click
 * counter; a test changes the scene, calls Click or SimulateDrag, then compares the status, the
 * reason text and the counter. Click and SimulateDrag take effect before they return, so no frame
 * is run in between. The counter is the evidence: a success must add one, and a refusal must leave
 * it alone.
 */
#include <functional>

#include "UITestTree.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

// The main menu of a small game: a panel with a Play button and its label.
class ClickByPath : public UITree {
 protected:
  ClickByPath() {
    menu = Panel(canvasNode, "MainMenu", FullStretch());
    menuGroup = menu->AddComponent<UIGroup>();
    // Anchored to the bottom centre with the pivot on its lower edge, so y 300 is the bottom of
    // the button: it covers y 300..460 and x 290..790 of the canvas.
    play = ButtonNode(menu, "ButtonPlay", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 300}, {500, 160}});
    label = Panel(play->GetNode(), "Label", FullStretch())->AddComponent<RichText>();
    label->SetText("TAP TO <color=#FFD700>PLAY</color>");
    // CountClicks returns a reference to its counter. A reference member could not be bound here
    // in the constructor body, so the address is kept.
    playClicks = &CountClicks(play);
  }
  Node* menu;
  UIGroup* menuGroup;
  Button* play;
  RichText* label;
  int* playClicks;
};

}  // namespace

TEST_F(ClickByPath, ClicksAVisibleButtonThroughThePointerRoute) {
  // The path starts below the canvas, so the caller need not know which canvas holds the menu.
  const UIClickResult r = ui.Click("MainMenu/ButtonPlay");
  EXPECT_TRUE(r.Ok()) << r.Reason;
  EXPECT_EQ(*playClicks, 1);
  EXPECT_TRUE(ui.Click("Canvas/MainMenu/ButtonPlay")) << "a full scene path works too";
  EXPECT_EQ(*playClicks, 2);
  // The text sits on the child Label, not on the button's own node, and comes back with its markup
  // tags.
  EXPECT_EQ(ui.GetText("MainMenu/ButtonPlay"), "TAP TO <color=#FFD700>PLAY</color>");
  EXPECT_TRUE(ui.IsVisible("MainMenu/ButtonPlay"));
  EXPECT_EQ(ui.Find("MainMenu/ButtonPlay/Label"), label->GetNode());
  EXPECT_EQ(ui.GetPointer(UIEventSystem::SIMULATED_POINTER_ID), nullptr) << "the simulated finger is lifted";
}

TEST_F(ClickByPath, AButtonThatCannotBePressedIsNotClickedAndTheResultSaysWhy) {
  struct Case {
    const char* Name;
    std::function<void()> Arrange;
    const char* Path;
    UIClickStatus Status;
    // It names the node that is the cause, which may be an ancestor of the one in Path.
    const char* Reason;  // the reason begins with this
  };
  const Case cases[] = {
      {"missing", [] {}, "MainMenu/ButtonQuit", UIClickStatus::NotFound, "not found: 'MainMenu/ButtonQuit'"},
      {"panel inactive", [&] { menu->SetActive(false); }, "MainMenu/ButtonPlay", UIClickStatus::Inactive,
       "inactive: 'Canvas/MainMenu' is inactive"},
      {"panel closed (lets touches through)", [&] { menuGroup->BlocksRaycasts = false; }, "MainMenu/ButtonPlay",
       UIClickStatus::Hidden, "hidden: the group on 'Canvas/MainMenu'"},
      {"panel not interactable", [&] { menuGroup->Interactable = false; }, "MainMenu/ButtonPlay",
       UIClickStatus::NotInteractable, "not interactable: the group on 'Canvas/MainMenu'"},
      {"button disabled", [&] { play->Interactable = false; }, "MainMenu/ButtonPlay", UIClickStatus::NotInteractable,
       "not interactable: 'Canvas/MainMenu/ButtonPlay'"},
      {"covered by a popup",
       [&] {
         // Added after MainMenu, so this sibling lies on top. The panel has no graphic of its own;
         // the Blocker image is what takes the touch.
         Node* popup = Panel(canvasNode, "Popup", FullStretch());
         ImageNode(popup, "Blocker", FullStretch());
       },
       "MainMenu/ButtonPlay", UIClickStatus::Covered, "covered by 'Canvas/Popup/Blocker'"},
      {"scaled away", [&] { play->GetNode()->SetLocalScale(0.0f); }, "MainMenu/ButtonPlay", UIClickStatus::Hidden,
       "hidden: 'Canvas/MainMenu/ButtonPlay' has no size"},
      {"slid off screen", [&] { play->GetNode()->GetComponent<RectTransform>()->AnchoredPosition.y = -500; },
       "MainMenu/ButtonPlay", UIClickStatus::Hidden, "hidden: the centre of"},
      {"canvas off", [&] { canvas->SetEnabled(false); }, "MainMenu/ButtonPlay", UIClickStatus::Hidden,
       "hidden: canvas 'Canvas' is off"},
  };
  // The cases share one scene, so a new case that alters anything else needs its own line in the
  // reset below.
  for (const auto& c : cases) {
    // Undo what the earlier cases arranged.
    SCOPED_TRACE(c.Name);
    menu->SetActive(true);
    menuGroup->BlocksRaycasts = menuGroup->Interactable = true;
    play->Interactable = true;
    play->GetNode()->SetLocalScale(1.0f);
    play->GetNode()->GetComponent<RectTransform>()->AnchoredPosition.y = 300;
    canvas->SetEnabled(true);
    // The popup is only switched off, which is enough to uncover the button for the cases after
    // it.
    if (Node* popup = scene.Find("Canvas/Popup")) popup->SetActive(false);
    ASSERT_TRUE(ui.Click("MainMenu/ButtonPlay")) << "the menu works before the case";
    // Read after the check click above, which adds one itself.
    const int before = *playClicks;

    c.Arrange();
    const UIClickResult r = ui.Click(c.Path);
    EXPECT_EQ(r.Status, c.Status) << r.Reason;
    // rfind from position 0 can match only at the very start, so 0 means the reason begins with
    // the expected text.
    EXPECT_EQ(r.Reason.rfind(c.Reason, 0), 0u) << r.Reason;
    EXPECT_EQ(*playClicks, before);
  }
}

TEST_F(ClickByPath, AnInvisibleButStillOpenPanelIsClickable) {
  menuGroup->Alpha = 0.0f;  // fading in: touches are taken all the same
  EXPECT_TRUE(ui.Click("MainMenu/ButtonPlay"));
  // Visibility takes the group's alpha into account, while Click above does not.
  EXPECT_FALSE(ui.IsVisible("MainMenu/ButtonPlay"));
  EXPECT_FALSE(ui.IsVisible("MainMenu/Nothing"));
}

TEST_F(ClickByPath, FindsAcrossCanvasesTopmostFirst) {
  Node* popups = scene.CreateNode("Popups");
  popups->AddComponent<Canvas>()->SortOrder = 10;
  Node* popupMenu = Panel(popups, "MainMenu", Centred({0, 600}, {400, 200}));
  Button* popupPlay = ButtonNode(popupMenu, "ButtonPlay", FullStretch());
  int& popupClicks = CountClicks(popupPlay);
  // Both canvases hold this path; the one with the higher sort order wins.
  EXPECT_EQ(ui.Find("MainMenu/ButtonPlay"), popupPlay->GetNode());
  EXPECT_TRUE(ui.Click("MainMenu/ButtonPlay"));
  EXPECT_EQ(popupClicks, 1);
  // Naming the canvas reaches the lower button. The popup menu covers y 1460..1660, well clear of
  // the button at 300..460, so it does not count as covering.
  EXPECT_TRUE(ui.Click("Canvas/MainMenu/ButtonPlay"));
  EXPECT_EQ(*playClicks, 1);
}

TEST_F(ClickByPath, AControlInsideTheElementWouldTakeThePressSoItCountsAsCovering) {
  // The fixture's Label also lies over the button, but it has no click handler and the press
  // passes up to the parent. A nested button keeps the press for itself.
  Button* inner = ButtonNode(play->GetNode(), "Inner", FullStretch());
  const UIClickResult r = ui.Click("MainMenu/ButtonPlay");
  EXPECT_EQ(r.Status, UIClickStatus::Covered);
  EXPECT_EQ(r.Reason, "covered by 'Canvas/MainMenu/ButtonPlay/Inner'");
  inner->GetNode()->SetActive(false);
  EXPECT_TRUE(ui.Click("MainMenu/ButtonPlay"));
}

TEST_F(ClickByPath, SimulateDragMovesASliderAndBeyondTheThresholdDoesNotClick) {
  Node* sliderNode = Panel(menu, "Volume", Centred({0, 0}, {1000, 40}));
  sliderNode->AddComponent<Image>();
  auto* slider = sliderNode->AddComponent<Slider>();
  slider->SetRange(0, 10);
  // The slider spans x 40..1040 on the canvas.
  EXPECT_TRUE(ui.SimulateDrag({40, 960}, {790, 960}, 5));
  // 790 is 750 px along the 1000 px track, so the value is 0.75 of the range 0..10.
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);

  const glm::vec2 c = play->GetNode()->GetComponent<RectTransform>()->ScreenCenter();
  // 4 px stays under the default drag threshold of 10 and still clicks. The 40 px drag below goes
  // past it, yet also returns true: the result does not tell whether a click happened.
  EXPECT_TRUE(ui.SimulateDrag(c, c + glm::vec2(4, 0), 2));
  EXPECT_EQ(*playClicks, 1);
  EXPECT_TRUE(ui.SimulateDrag(c, c + glm::vec2(40, 0), 2));
  EXPECT_EQ(*playClicks, 1);
}
