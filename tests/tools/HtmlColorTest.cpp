// Colours typed as text: what the creative tools' colour fields accept and refuse.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/json/JsonParse.h"
#include "platform/json/JsonRecord.h"
#include "tools/CameraOptionRecord.h"
#include "tools/HtmlColor.h"

namespace {

// Checks two conversions the creative tools depend on: HtmlColor between typed text and a colour,
// and CameraOptionRecord between a camera option and its stored JSON. The colour tests run tables
// of texts through TryParse and compare what ToHexRGB writes. The record tests send one option to
// text and back, then spoil single members and look for the reason in Problem(). No scene is
// needed for this.
struct Accepted {
  const char* Text;
  glm::vec4 Color;
};

// Short forms double each digit: #0f08 is read as 00 FF 00 88, so alpha is 136 / 255, about 0.53.
// Without alpha digits the colour is opaque. Outer spaces and letter case do not matter.
TEST(HtmlColor, ReadsEveryHexFormAndTheColourNames) {
  const Accepted cases[] = {
      {"#F00", {1, 0, 0, 1}},
      {"#0f08", {0, 1, 0, 0x88 / 255.0f}},
      {"#FF8000", {1, 0x80 / 255.0f, 0, 1}},
      {"#ff000080", {1, 0, 0, 0x80 / 255.0f}},
      {"  #00ff00 ", {0, 1, 0, 1}},
      {"red", {1, 0, 0, 1}},
      {"Teal", {0, 0x80 / 255.0f, 0x80 / 255.0f, 1}},
      {"GRAY", {0x80 / 255.0f, 0x80 / 255.0f, 0x80 / 255.0f, 1}},
  };
  for (const Accepted& c : cases) {
    // No valid channel is -1, so one that was never written cannot pass.
    glm::vec4 out(-1.0f);
    ASSERT_TRUE(HtmlColor::TryParse(c.Text, out)) << c.Text;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.Color[i], 1e-6f) << c.Text << " channel " << i;
  }
}

TEST(HtmlColor, RefusesAnythingElseAndLeavesTheColourAlone) {
  for (const char* text :
       {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "ff0000", "reddish", "# ff0000", "rgb(1,0,0)"}) {
    // Filled beforehand so that even a partly written colour would show after a refusal.
    glm::vec4 out(0.25f);
    EXPECT_FALSE(HtmlColor::TryParse(text, out)) << text;
    EXPECT_EQ(out, glm::vec4(0.25f)) << text;
  }
}

TEST(HtmlColor, WritesSixUpperCaseDigitsClampedAndRounded) {
  EXPECT_EQ(HtmlColor::ToHexRGB({1, 0, 0, 1}), "#FF0000");
  // Each channel is scaled by 255 and rounded: 25.5 gives 26 = 1A, 127.5 gives 128 = 80, 191.25
  // gives 191 = BF. The alpha of 0.2 is not written.
  EXPECT_EQ(HtmlColor::ToHexRGB({0.1f, 0.5f, 0.75f, 0.2f}), "#1A80BF");
  // Above 1 becomes FF, below 0 becomes 00, and NaN becomes 00 as well.
  EXPECT_EQ(HtmlColor::ToHexRGB({1.5f, -1.0f, NAN, 1}), "#FF0000");
}

TEST(CameraOptionRecord, KeepsEveryMemberThroughItsStoredText) {
  CameraOption o;
  o.CameraType = CameraTypes::Platform;
  o.Offset = {1.5f, 12.0f, -20.0f};
  o.Angle = {3.0f, -4.0f, 5.0f};
  o.Rotation = {40.0f, -15.0f, 0.0f};
  o.FOV = 48.5f;
  o.isDampingY = true;
  o.DampingValue = 0.25f;
  o.isLookAt = false;
  o.Time = 0.4f;
  o.Ease = engine::Ease::InOutBack;
  const std::string text = engine::ToJsonText(CameraOptionRecord::From(o));
  EXPECT_NE(text.find("\"Offset\":{\"x\":1.5,\"y\":12.0,\"z\":-20.0}"), std::string::npos) << text;

  engine::OrderedJson json;
  std::string error;
  ASSERT_TRUE(engine::ParseJsonKeepingComplete(text, json, error)) << error;
  CameraOptionRecord back;
  ASSERT_TRUE(engine::FromJson(json, back, nullptr));
  const CameraOption r = back.ToOption();
  // Compared exactly, so the stored text has to carry the floats without loss.
  EXPECT_EQ(r.Offset, o.Offset);
  EXPECT_EQ(r.Angle, o.Angle);
  EXPECT_EQ(r.Rotation, o.Rotation);
  EXPECT_EQ(r.FOV, o.FOV);
  EXPECT_TRUE(r.isDampingY);
  EXPECT_EQ(r.DampingValue, o.DampingValue);
  EXPECT_FALSE(r.isLookAt);
  EXPECT_EQ(r.Time, o.Time);
  EXPECT_EQ(r.Ease, o.Ease);
  EXPECT_EQ(back.Problem(), "");
}

TEST(CameraOptionRecord, NamesWhatMakesAStoredSettingUnusable) {
  struct Case {
    const char* Name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*Spoil)(CameraOptionRecord&);
    const char* Problem;
  };
  const Case cases[] = {
      {"lens shut", [](CameraOptionRecord& r) { r.FOV = 0.0f; }, "FOV"},
      {"lens inside out", [](CameraOptionRecord& r) { r.FOV = 200.0f; }, "FOV"},
      {"not a number", [](CameraOptionRecord& r) { r.Offset.y = NAN; }, "not a number"},
      {"unknown ease", [](CameraOptionRecord& r) { r.Ease = static_cast<engine::Ease>(200); }, "Ease 200"},
      {"unknown camera", [](CameraOptionRecord& r) { r.CameraType = static_cast<CameraTypes>(7); }, "CameraType 7"},
  };
  for (const Case& c : cases) {
    // A new record for each case, so one spoiled member cannot hide behind another.
    CameraOptionRecord r;
    c.Spoil(r);
    EXPECT_NE(r.Problem().find(c.Problem), std::string::npos) << c.Name << ": " << r.Problem();
  }
}

}  // namespace
