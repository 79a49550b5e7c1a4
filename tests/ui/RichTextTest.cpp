/*
 * Checks how markup in a label becomes the text to show and a list of styled runs over it. Valid
 * tags vanish into run styles, while malformed ones stay as ordinary characters. Run offsets index
 * the displayed text, not the source with its tags, and the runs must cover that text without a
 * gap. A plain text component answers through the same calls but leaves its markup alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

const glm::vec4 RED{1, 0, 0, 1};
// Compared for exact equality below, so each channel is the hex byte over 255 in float arithmetic.
const glm::vec4 GREEN{0x91 / 255.0f, 0xD9 / 255.0f, 0x1E / 255.0f, 1};

// "text[style]" for each run, e.g. "ab[] c[#ff0000 b]".
std::string Describe(const TextGraphic& t) {
  std::string out;
  for (const TextRun& r : t.Runs()) {
    out += out.empty() ? "" : " ";
    out += t.DisplayText().substr(r.Start, r.Length) + "[";
    std::string style;
    if (r.HasColor) {
      char buf[16];
      // Adding a half rounds to the nearest byte; plain truncation could print a channel one too
      // low when the product lands just under a whole number.
      std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(r.Color.x * 255 + 0.5f), int(r.Color.y * 255 + 0.5f),
                    int(r.Color.z * 255 + 0.5f));
      style += buf;
    }
    if (r.Bold) style += style.empty() ? "b" : " b";
    if (r.Italic) style += style.empty() ? "i" : " i";
    // A size shows up only where it differs from the label's own, so an unstyled run reads as
    // empty brackets.
    if (r.Size != t.FontSize()) style += (style.empty() ? "" : " ") + std::to_string(int(r.Size));
    out += style + "]";
  }
  return out;
}

}  // namespace

TEST(RichTextParse, NestedColourTagsBecomeRuns) {
  Scene scene;
  auto* label = scene.CreateNode("Label")->AddComponent<RichText>();
  // The upgrade label: current value in red, then the value after it in green.
  label->SetText("<color=#FF0000>+5%</color> >> <color=#91D91E>+10%</color>");
  EXPECT_EQ(label->DisplayText(), "+5% >> +10%");
  ASSERT_EQ(label->Runs().size(), 3u);
  EXPECT_EQ(label->Runs()[0].Color, RED);
  EXPECT_FALSE(label->Runs()[1].HasColor);
  EXPECT_EQ(label->Runs()[2].Color, GREEN);

  label->SetText("a<color=red>b<color=#00ff00>c</color>d</color>e");
  EXPECT_EQ(Describe(*label), "a[] b[#ff0000] c[#00ff00] d[#ff0000] e[]");

  label->SetFontSize(40);
  // Tags may close out of nesting order: </b> ends the bold while the italic runs on over z. With
  // a font size of 40, 50% gives 20, and +10 adds to that enclosing size for 30.
  label->SetText("<b>x<i>y</b>z</i><size=50%>s<size=+10>t</size></size><SIZE=12>u");
  EXPECT_EQ(Describe(*label), "x[b] y[b i] z[i] s[20] t[30] u[12]") << "an unclosed tag runs to the end";

  // Once everything is bold, y and z have the same style and merge into one run. The text is not
  // set again, so the runs must pick up the new style on their own.
  label->Style = FontStyle::Bold;  // the label's own style applies to every run
  EXPECT_EQ(Describe(*label), "x[b] yz[b i] s[b 20] t[b 30] u[b 12]");
}

TEST(RichTextParse, MalformedTagsAreShownAsPlainText) {
  Scene scene;
  auto* label = scene.CreateNode("Label")->AddComponent<RichText>();
  struct Case {
    const char* In;
    const char* Shown;
  };
  const Case cases[] = {
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},  // bad value; the close has nothing to close
      {"<color=#FF000>x", "<color=#FF000>x"},                    // five digits is no colour
      {"<blink>x</blink>", "<blink>x</blink>"},
      {"<color=#FF0000", "<color=#FF0000"},  // never closed by '>'
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"</b>x</color>", "</b>x</color>"},
      {"<<b>x</b>", "<x"},
      {"<>", "<>"},
      {"<size=0>x</size>", "<size=0>x</size>"},
      {"<size=big>x", "<size=big>x"},
      {"", ""},
      {"caf\xC3\xA9 <b>cr\xC3\xA8me</b>", "caf\xC3\xA9 cr\xC3\xA8me"},
  };
  for (const auto& c : cases) {
    label->SetText(c.In);
    EXPECT_EQ(label->DisplayText(), c.Shown) << c.In;
    // Holds the end of the runs seen so far. Each run has to start exactly there, which rules out
    // gaps, overlaps and wrong order; lengths count bytes, so an accented letter adds two.
    std::size_t covered = 0;
    for (const TextRun& r : label->Runs()) {
      EXPECT_EQ(r.Start, covered) << c.In;
      covered += r.Length;
    }
    EXPECT_EQ(covered, label->DisplayText().size()) << "runs cover the text: " << c.In;
  }
}

TEST(RichTextParse, ColourFormatsAndRunColours) {
  glm::vec4 c;
  EXPECT_TRUE(RichText::ParseColor("#F00", c));
  EXPECT_EQ(c, RED);
  // Surrounding quotes are accepted, and eight digits carry alpha: 0x80 is 128 of 255.
  EXPECT_TRUE(RichText::ParseColor("\"#FF000080\"", c));
  EXPECT_NEAR(c.w, 128 / 255.0f, 1e-6f);
  EXPECT_TRUE(RichText::ParseColor("Yellow", c));
  EXPECT_EQ(c, glm::vec4(1, 1, 0, 1));
  EXPECT_FALSE(RichText::ParseColor("#12345", c));
  EXPECT_FALSE(RichText::ParseColor("teal", c));

  Scene scene;
  auto* label = scene.CreateNode("Label")->AddComponent<RichText>();
  label->Color = glm::vec4(0.2f, 0.2f, 0.2f, 0.5f);  // fading out
  label->SetText("a<color=#FF0000>b");
  // An untagged run takes the label's colour whole; a tagged one swaps the red, green and blue but
  // still shows the label's alpha of 0.5.
  EXPECT_EQ(label->RunColor(label->Runs()[0]), label->Color);
  EXPECT_EQ(label->RunColor(label->Runs()[1]), glm::vec4(1, 0, 0, 0.5f)) << "a tag colour fades with its label";
}

TEST(PlainText, ShowsMarkupAsItStands) {
  Scene scene;
  auto* label = scene.CreateNode("Label")->AddComponent<Text>();
  label->SetText("<b>$1.2K</b>");
  EXPECT_EQ(label->DisplayText(), "<b>$1.2K</b>");
  ASSERT_EQ(label->Runs().size(), 1u);
  EXPECT_EQ(label->Runs()[0].Length, label->GetText().size());
  EXPECT_FALSE(label->Runs()[0].Bold);
  label->Style = FontStyle::BoldItalic;
  EXPECT_TRUE(label->Runs()[0].Bold);
  EXPECT_TRUE(label->Runs()[0].Italic);
}
