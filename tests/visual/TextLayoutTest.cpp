// Laying out labels: wrapping, alignment, fitting, characters. No display needed.
#include <gtest/gtest.h>

#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/TextLayout.h"

using engine::TextAlignment;
using engine::TextLayout;
using engine::TextRun;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Fonts.Load()) GTEST_SKIP() << "fonts-roboto is not installed";
  }
  // One run over the whole text.
  void Lay(std::string_view text, engine::UIRect box, TextAlignment a = TextAlignment::UpperLeft, bool wrap = true,
           float size = 40.0f) {
    // Run and Params are members because tests pass them on to FitScale and Build after this call.
    // Run starts afresh each time, but SizeScale and EmptySize in Params keep whatever a test has
    // set.
    Run = TextRun{};
    // The length counts bytes of UTF-8, not characters.
    Run.Length = static_cast<std::uint32_t>(text.size());
    Run.Size = size;
    Params.Box = box;
    Params.Alignment = a;
    Params.Wrap = wrap;
    Layout.Build(Fonts, text, std::span<const TextRun>(&Run, 1), Params);
  }
  engine::UIRect Bounds() const {
    // The box starts inside out so that the first glyph sets it, and it stays that way if no glyph
    // was laid out.
    engine::UIRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const auto& g : Layout.Glyphs()) {
      r.Min = glm::min(r.Min, g.Min);
      r.Max = glm::max(r.Max, g.Max);
    }
    return r;
  }

  engine::FontLibrary Fonts;
  TextLayout Layout;
  TextLayout::Params Params;
  TextRun Run;
};

}  // namespace

TEST_F(TextLayoutTest, LinesBreakAtSpacesWithinTheWidth) {
  const engine::UIRect box{{0, 0}, {200, 1000}};
  Lay("coins pile up on every gate you pay", box);
  EXPECT_GE(Layout.LineCount(), 3);
  EXPECT_LE(Layout.BlockWidth(), 200.0f);
  EXPECT_TRUE(Layout.Fits());
  Lay("coins pile up on every gate you pay", box, TextAlignment::UpperLeft, false);
  EXPECT_EQ(Layout.LineCount(), 1);
  EXPECT_GT(Layout.BlockWidth(), 200.0f);
  EXPECT_FALSE(Layout.Fits());
  // Three line breaks make four lines, since the empty one between "two" and "four" counts as
  // well.
  Lay("one\ntwo\n\nfour", box);
  EXPECT_EQ(Layout.LineCount(), 4);
  // A word wider than the box is split where it overflows, and does not fit.
  Lay("MMMMMMMMMMMMMMMMMMMM", box);
  EXPECT_GE(Layout.LineCount(), 2);
  EXPECT_FALSE(Layout.Fits());
}

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBlock) {
  const engine::UIRect box{{-200, -100}, {200, 100}};
  const TextAlignment all[] = {TextAlignment::UpperLeft,  TextAlignment::UpperCenter,  TextAlignment::UpperRight,
                               TextAlignment::MiddleLeft, TextAlignment::MiddleCenter, TextAlignment::MiddleRight,
                               TextAlignment::LowerLeft,  TextAlignment::LowerCenter,  TextAlignment::LowerRight};
  for (int i = 0; i < 9; ++i) {
    Lay("Hi", box, all[i]);
    const engine::UIRect b = Bounds();
    // The array runs row by row, so the index gives both parts: i = 5 is column 2 and row 1,
    // MiddleRight. Its order must stay as it is for this to hold.
    const int column = i % 3, row = i / 3;
    SCOPED_TRACE(i);
    if (column == 0) {
      EXPECT_NEAR(b.Min.x, box.Min.x, 12.0f);
    }
    if (column == 1) {
      EXPECT_NEAR(b.Center().x, box.Center().x, 12.0f);
    }
    if (column == 2) {
      EXPECT_NEAR(b.Max.x, box.Max.x, 12.0f);
    }
    if (row == 0) {
      // y grows upwards, so the upper row is measured at Max.y. The glyphs' ink does not fill the
      // whole line, which is why the tolerances are wide.
      EXPECT_NEAR(b.Max.y, box.Max.y, 16.0f);
    }
    if (row == 1) {
      EXPECT_NEAR(b.Center().y, box.Center().y, 16.0f);
    }
    if (row == 2) {
      EXPECT_NEAR(b.Min.y, box.Min.y, 16.0f);
    }
  }
}

TEST_F(TextLayoutTest, AutoSizeFindsTheLargestSizeThatFits) {
  const engine::UIRect box{{0, 0}, {400, 120}};
  // The layout at size 10 is only a start: the call also fills Run and Params, which FitScale
  // reads below. The last two arguments there are the smallest and largest scale allowed.
  Lay("LEVEL 12 COMPLETE", box, TextAlignment::MiddleCenter, true, 10.0f);
  const float scale =
      Layout.FitScale(Fonts, "LEVEL 12 COMPLETE", std::span<const TextRun>(&Run, 1), Params, 1.0f, 20.0f);
  EXPECT_GT(scale, 1.0f);
  EXPECT_LT(scale, 20.0f);
  Params.SizeScale = scale;
  Layout.Build(Fonts, "LEVEL 12 COMPLETE", std::span<const TextRun>(&Run, 1), Params);
  EXPECT_TRUE(Layout.Fits());
  // Eight percent more must overflow, so the scale found is less than that below the true limit,
  // and not just any size that fits.
  Params.SizeScale = scale * 1.08f;
  Layout.Build(Fonts, "LEVEL 12 COMPLETE", std::span<const TextRun>(&Run, 1), Params);
  EXPECT_FALSE(Layout.Fits());
  // Short text is held at the largest size allowed.
  Lay("OK", box, TextAlignment::MiddleCenter, true, 10.0f);
  // Compared exactly, because the result has to be the upper limit itself and not a value close to
  // it.
  EXPECT_EQ(Layout.FitScale(Fonts, "OK", std::span<const TextRun>(&Run, 1), Params, 1.0f, 3.0f), 3.0f);
}

TEST_F(TextLayoutTest, RunsKeepTheirSizesAndFaces) {
  // "Big" at 60 then " small" at 20: the big glyphs are taller.
  const std::string text = "Big small";
  TextRun runs[2];
  runs[0].Length = 3;
  runs[0].Size = 60.0f;
  runs[0].Bold = true;
  // The runs meet without a gap: bytes 0 to 2 are "Big" and bytes 3 to 8 are " small". The space
  // belongs to the second run, which leaves 3 + 5 = 8 glyphs.
  runs[1].Start = 3;
  runs[1].Length = 6;
  runs[1].Size = 20.0f;
  Params.Box = {{0, 0}, {1000, 200}};
  Layout.Build(Fonts, text, runs, Params);
  ASSERT_EQ(Layout.Glyphs().size(), 8u);  // the space draws nothing
  EXPECT_EQ(Layout.Glyphs()[0].Run, 0);
  EXPECT_EQ(Layout.Glyphs()[7].Run, 1);
  // The sizes differ by a factor of 3, and asking for more than 2 leaves room for the different
  // heights of "B" and "l".
  EXPECT_GT(Layout.Glyphs()[0].Max.y - Layout.Glyphs()[0].Min.y,
            2.0f * (Layout.Glyphs()[7].Max.y - Layout.Glyphs()[7].Min.y));
  // An icon code point inside a label comes from the icon font.
  EXPECT_EQ(Fonts.Get(engine::FontFace::Bold, 0xF084).Face, static_cast<int>(engine::FontFace::Icons));
  EXPECT_EQ(Fonts.Get(engine::FontFace::Bold, U'A').Face, static_cast<int>(engine::FontFace::Bold));
}

TEST(Utf8, DecodesCharactersAndReplacesBadBytes) {
  struct Case {
    std::string Text;
    std::vector<char32_t> Expected;
  };
  // Some strings are split because a hex escape takes in every hex digit that follows: "\xAC5"
  // would be read as one escape. In the first case C3 A9 gives (3 << 6) + 0x29 = 0xE9. A sequence
  // cut short becomes one replacement character for both its bytes, while a normal letter after a
  // lone lead byte is kept.
  const Case cases[] = {
      {"a\xC3\xA9", {U'a', 0xE9}},
      {"\xE2\x82\xAC"
       "5",
       {0x20AC, U'5'}},
      {"\xF0\x9F\x92\xB0", {0x1F4B0}},
      {"\xFF"
       "x",
       {0xFFFD, U'x'}},
      {"\xE2\x82", {0xFFFD}},  // cut short
      {"\xC3"
       "A",
       {0xFFFD, U'A'}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // The loop has no step of its own: NextCodePoint moves i forward, and it must do so for bad
    // bytes too or the loop would not end.
    for (std::size_t i = 0; i < c.Text.size();) got.push_back(TextLayout::NextCodePoint(c.Text, i));
    EXPECT_EQ(got, c.Expected) << c.Text;
  }
}

TEST_F(TextLayoutTest, TheCaretStandsBetweenCharactersAndLines) {
  const engine::UIRect box{{0, 0}, {1000, 400}};
  // The caret index counts bytes: 0 is before "a", 2 is after "b" and still on the first line, 3
  // is past the break and before "c", and 5 is the end of the text.
  Lay("ab\ncd", box);
  glm::vec2 start, beforeBreak, nextLine, end;
  float h = 0.0f;
  ASSERT_TRUE(Layout.Caret(0, start, h));
  EXPECT_NEAR(h, 40.0f, 1.0f);
  ASSERT_TRUE(Layout.Caret(2, beforeBreak, h));
  ASSERT_TRUE(Layout.Caret(3, nextLine, h));
  ASSERT_TRUE(Layout.Caret(5, end, h));
  EXPECT_NEAR(start.x, 0.0f, 1e-3f);
  EXPECT_GT(beforeBreak.x, start.x + 20.0f) << "after 'ab'";
  EXPECT_EQ(beforeBreak.y, start.y);
  EXPECT_NEAR(nextLine.x, 0.0f, 1e-3f);
  // y grows upwards, so the next line has the smaller value.
  EXPECT_LT(nextLine.y, start.y - 30.0f) << "one line down";
  EXPECT_GT(end.x, nextLine.x + 20.0f);
  // An empty field still has a caret of the label's size.
  Params.EmptySize = 40.0f;
  Lay("", box);
  ASSERT_TRUE(Layout.Caret(0, start, h));
  EXPECT_NEAR(h, 40.0f, 1.0f);
}
