/*
 * Checks toggles in a group, sliders and text fields, both when code sets them and when a finger
 * or the keyboard does. Each test builds its control on the fixture's canvas, subscribes to its
 * change events where they matter, and compares the recorded events with the control's state and
 * its graphics. The steps within a test build on each other, so the value, focus or log left by
 * one step is the starting point of the next. Taps are given in screen coordinates, with (540,
 * 960) as the centre.
 */
#include <string>
#include <vector>

#include "UITestTree.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace engine;
using namespace uitest;

namespace {

class Controls : public UITree {
 protected:
  // The Image on the node gives taps something to hit; the checkmark is a separate child that
  // shows the state.
  Toggle* ToggleNode(Node* parent, const std::string& name, const Box& box) {
    Node* n = Panel(parent, name, box);
    n->AddComponent<Image>();
    auto* t = n->AddComponent<Toggle>();
    t->CheckGraphic = ImageNode(n, "Checkmark", Centred({0, 0}, {40, 40}));
    return t;
  }
};

}  // namespace

TEST_F(Controls, AToggleGroupKeepsExactlyOneOn) {
  Node* tabs = Panel(canvasNode, "Tabs", FullStretch());
  auto* group = tabs->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::string log;
  // Declared after log, which the handlers capture by reference, so the subscriptions are
  // destroyed before the string.
  std::vector<Subscription> subs;
  for (int i = 0; i < 3; ++i) {
    // The offsets -300, 0 and 300 put the tabs at screen x 240, 540 and 840, which the taps below
    // rely on.
    t.push_back(ToggleNode(tabs, "Tab" + std::to_string(i), Centred({-300.0f + 300.0f * i, 0}, {200, 100})));
    subs.push_back(
        t[i]->OnValueChanged.Subscribe([&log, i](bool on) { log += std::to_string(i) + (on ? "+" : "-") + " "; }));
  }
  // Switched on before joining, so the group begins with one toggle on; the others join switched
  // off and do not displace it.
  t[0]->SetIsOn(true);
  for (Toggle* x : t) x->SetGroup(group);
  EXPECT_EQ(group->ActiveToggle(), t[0]);

  log.clear();
  Tap({540, 960});  // tab 1
  EXPECT_EQ(log, "0- 1+ ") << "the one switched off hears it first";
  EXPECT_FALSE(t[0]->IsOn());
  EXPECT_TRUE(t[1]->IsOn());
  // The checkmark is shown and hidden through the alpha of its tint.
  EXPECT_FLOAT_EQ(t[0]->CheckGraphic->Tint.w, 0.0f);
  EXPECT_FLOAT_EQ(t[1]->CheckGraphic->Tint.w, 1.0f);

  log.clear();
  Tap({540, 960});  // the one that is on cannot be switched off
  EXPECT_EQ(log, "");
  EXPECT_TRUE(t[1]->IsOn());

  t[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(log, "") << "without notify, the others are switched quietly too";
  EXPECT_FALSE(t[1]->IsOn());

  // Tab 2 is on from the quiet switch above, so with this flag the tap can leave the group with
  // none on.
  group->AllowSwitchOff = true;
  Tap({840, 960});
  EXPECT_EQ(log, "2- ");
  EXPECT_FALSE(group->AnyTogglesOn());

  // A toggle that is on and joins the group switches the others off.
  t[0]->SetIsOn(true);
  Toggle* extra = ToggleNode(tabs, "Extra", Centred({0, 400}, {100, 100}));
  // Not in the group yet, so t[0] stays on until SetGroup.
  extra->SetIsOn(true);
  extra->SetGroup(group);
  EXPECT_FALSE(t[0]->IsOn());
  EXPECT_EQ(group->ActiveToggle(), extra);
  // Destruction waits for the end of the frame, so the group can be counted only after Frame().
  // extra must not be used from here on.
  scene.Destroy(extra->GetNode());
  Frame();
  EXPECT_EQ(group->Toggles().size(), 3u) << "a destroyed toggle leaves its group";
}

TEST_F(Controls, ASliderClampsAndRoundsToWholeNumbers) {
  auto* slider = Panel(canvasNode, "S", Centred({0, 0}, {800, 40}))->AddComponent<Slider>();
  std::vector<float> changes;
  auto sub = slider->OnValueChanged.Subscribe([&](float v) { changes.push_back(v); });
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  struct Case {
    float In, Out;
  };
  // 2.5 is the case that tells rounding to even from rounding up, which would give 3. The last
  // case leaves the value at 10 for the step after the loop.
  const Case cases[] = {{3.4f, 3}, {3.5f, 4}, {2.5f, 2} /* halves to even */, {-5, 0}, {12, 10}, {9.99f, 10}};
  for (const auto& c : cases) {
    slider->SetValue(c.In);
    EXPECT_FLOAT_EQ(slider->Value(), c.Out) << "in " << c.In;
  }
  changes.clear();
  slider->SetValue(10.2f);  // still 10: nothing changed, nothing raised
  EXPECT_TRUE(changes.empty());

  // The value goes from 10 to 5 and listeners hear of it, although nobody called SetValue.
  slider->SetMaxValue(5);  // the range shrinks under the value
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  EXPECT_EQ(changes, std::vector<float>{5});

  slider->SetRange(0.5f, 2.5f);  // fractional ends: only 1 and 2 are whole values inside
  // Plain rounding would give 3, above the maximum of 2.5.
  slider->SetValue(2.6f);
  EXPECT_FLOAT_EQ(slider->Value(), 2);
  // Clamping to 0.5 and then rounding to even would give 0, below the minimum, so the result has
  // to be the first whole number inside the range.
  slider->SetValue(0.4f);
  EXPECT_FLOAT_EQ(slider->Value(), 1);

  slider->SetWholeNumbers(false);
  slider->SetValue(1.75f);
  // (1.75 - 0.5) / (2.5 - 0.5) = 0.625.
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.625f);
  // Comparisons with NaN are false, so an ordinary clamp would let it through; it has to be
  // refused explicitly.
  slider->SetValueWithoutNotify(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->Value(), 1.75f) << "a NaN is refused";
}

TEST_F(Controls, ASliderFollowsItsHandleAndKeepsFillAndHandleAtTheValue) {
  Node* s = Panel(canvasNode, "S", Centred({0, 0}, {800, 40}));  // x 140..940
  auto* slider = s->AddComponent<Slider>();
  Node* area = Panel(s, "HandleArea", FullStretch());
  // Both anchors at x 0 make the handle a 40 px wide bar as tall as its area. The slider moves it
  // by changing those x anchors.
  slider->HandleRect = AddRect(scene.CreateNode("Handle", area), {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {40, 0}});
  slider->HandleRect->GetNode()->AddComponent<Image>();
  slider->FillRect = AddRect(scene.CreateNode("Fill", s), FullStretch());
  slider->Direction = SliderDirection::RightToLeft;
  slider->SetValue(0.25f);
  // Running right to left, 0.25 lies at 1 - 0.25 = 0.75 of the width, and the fill reaches from
  // there to the right end.
  EXPECT_FLOAT_EQ(slider->HandleRect->AnchorMin.x, 0.75f);
  EXPECT_FLOAT_EQ(slider->FillRect->AnchorMin.x, 0.75f);
  EXPECT_FLOAT_EQ(slider->FillRect->AnchorMax.x, 1.0f);

  // Taking the handle 10 px right of its centre (at x 740) does not jump the value.
  EXPECT_TRUE(ui.SimulateDrag({750, 960}, {550, 960}, 4));
  // The finger moves 200 px left on an 800 px track, which adds 0.25. The 10 px offset is kept, so
  // the handle ends at 540 while the finger is at 550.
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-5f);
  EXPECT_NEAR(slider->HandleRect->ScreenCenter().x, 540.0f, 1e-3f);

  slider->Interactable = false;
  // On an interactable slider this drag of 400 px would take the value to 1.
  EXPECT_TRUE(ui.SimulateDrag({540, 960}, {140, 960}, 4));
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-5f);
}

TEST_F(Controls, ATextFieldKeepsToItsCharacterLimitAndReportsEdits) {
  Node* n = Panel(canvasNode, "Field", Centred({0, 0}, {600, 100}));
  n->AddComponent<Image>();
  auto* field = n->AddComponent<TextField>();
  field->TextComponent = Panel(n, "Text", FullStretch())->AddComponent<Text>();
  field->Placeholder = Panel(n, "Placeholder", FullStretch())->AddComponent<Text>();
  field->SetCharacterLimit(5);
  std::vector<std::string> changes, ends;
  auto s1 = field->OnValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
  auto s2 = field->OnEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });

  EXPECT_FALSE(field->TypeText("abc")) << "typing needs focus";
  EXPECT_TRUE(ui.Click("Field"));
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(ui.FocusedField(), field);
  EXPECT_TRUE(ui.TypeText("abcdefg"));
  EXPECT_EQ(field->GetText(), "abcde");
  EXPECT_EQ(changes, std::vector<std::string>{"abcde"}) << "one change for one piece of typing";
  // False means that nothing was inserted; the longer text above was cut to fit and still returned
  // true.
  EXPECT_FALSE(field->TypeText("x")) << "full";
  EXPECT_EQ(field->TextComponent->GetText(), "abcde");
  EXPECT_FALSE(field->Placeholder->Enabled());

  // The caret moves from the end to between 'd' and 'e'. After the Backspace it stands behind 'c',
  // which is where the next character goes in.
  field->PressKey(UIKey::Left);
  field->PressKey(UIKey::Backspace);  // removes the 'd' before the caret
  EXPECT_EQ(field->GetText(), "abce");
  EXPECT_TRUE(field->TypeText("é"));
  EXPECT_EQ(field->GetText(), "abcée");
  // The accented letter takes two bytes in UTF-8, so a byte count would give 6 and break the limit
  // of 5.
  EXPECT_EQ(field->Length(), 5u) << "characters, not bytes";
  field->PressKey(UIKey::Enter);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"abcée"});

  field->SetText("123456789");  // text from code is cut to the limit too
  EXPECT_EQ(field->GetText(), "12345");
  field->SetCharacterLimit(3);
  EXPECT_EQ(field->GetText(), "123");
  // Zero means no limit: the four characters of "0123" below would not fit in 3.
  field->SetCharacterLimit(0);

  // Escape restores the text the edit began with; a tap elsewhere ends the edit.
  field->Focus();
  field->TypeText("xyz");
  field->PressKey(UIKey::Escape);
  EXPECT_EQ(field->GetText(), "123");
  field->Focus();
  // Puts the caret in front of "123", so the typed 0 becomes the first character.
  field->PressKey(UIKey::Home);
  field->TypeText("0");
  Tap({100, 100});
  EXPECT_FALSE(field->IsFocused());
  // Looks at the newest report only, so this does not settle whether Escape raised one.
  EXPECT_EQ(ends.back(), "0123");

  field->ContentType = TextContentType::IntegerNumber;
  field->SetText("");
  EXPECT_TRUE(field->Placeholder->Enabled());
  field->Focus();
  // The minus counts only at the front: 'a' and the second '-' are dropped, the rest goes in, and
  // the call still returns true.
  EXPECT_TRUE(field->TypeText("-1a2-3"));
  EXPECT_EQ(field->GetText(), "-123");

  field->Interactable = false;  // while focused: the next frame's press elsewhere still ends it
  n->SetActive(false);
  EXPECT_FALSE(field->IsFocused()) << "a field switched off ends its edit";
  // The event system must let go of the field too, or later typing would still be sent to it.
  EXPECT_EQ(ui.FocusedField(), nullptr);
}
