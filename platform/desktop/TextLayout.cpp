/*
 * Lays text out in three stages: Shape turns characters into items with advances, BreakLines
 * groups the items into lines by index, and Place aligns the lines and emits the quads. Each stage
 * reads what the one before it left in the members, so Build runs them in that order. A new scale
 * needs a full Build, which FitScale repeats as a binary search. Caret works from the items and
 * lines of the latest Build.
 */
#include "platform/desktop/TextLayout.h"

#include <algorithm>

namespace engine {

// Needs `i` below the size of `s`, and moves it forward by at least one byte, so a loop over bad
// text still ends. The lead byte gives the length and the top bits, and each further byte adds
// six: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
char32_t TextLayout::NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A character cut off by the end of the text uses up the rest and counts as one bad character.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = byte(i + static_cast<std::size_t>(k));
    // Stops at the byte that does not belong without consuming it, so C3 41 gives U+FFFD and then
    // a normal 'A'.
    if ((cc & 0xC0) != 0x80) {
      i += static_cast<std::size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

void TextLayout::Shape(FontLibrary& fonts, std::string_view text, std::span<const TextRun> runs, float scale) {
  mItems.clear();
  const Glyph* prev = nullptr;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const FontFace face = FontLibrary::FaceFor(run.Bold, run.Italic);
    const float size = run.Size * scale;
    // Both ends are held to the text's size, so a run that reaches past the text is shortened and
    // one that starts beyond it adds nothing. Text that no run covers is not laid out.
    std::size_t i = std::min<std::size_t>(run.Start, text.size());
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(run.Start) + run.Length, text.size());
    while (i < end) {
      const auto byte = static_cast<std::uint32_t>(i);
      const char32_t cp = NextCodePoint(text, i);
      Item item;
      item.Byte = byte;
      item.Run = static_cast<int>(r);
      item.Size = size;
      if (cp == U'\n') {
        item.Newline = true;
        mItems.push_back(item);
        prev = nullptr;
        continue;
      }
      // Dropping it makes "\r\n" a single break.
      if (cp == U'\r') continue;
      const char32_t shown = cp == U'\t' ? U' ' : cp;
      // The item and `prev` keep this glyph's address across later Get calls, so the layout relies
      // on the library leaving its glyphs in place.
      const Glyph& g = fonts.Get(face, shown);
      item.G = &g;
      item.Space = shown == U' ' || shown == 0x3000;
      item.Advance = g.Advance * size;
      if (prev) item.Advance += fonts.Kerning(*prev, g) * size;
      prev = &g;
      mItems.push_back(item);
    }
  }
}

// Trailing spaces are left out of the width only. They stay in the line's range, so they are still
// placed and a caret can stand after them.
void TextLayout::FinishLine(int begin, int end) {
  Line line;
  line.Begin = begin;
  line.End = end;
  // Trailing spaces take no room at the line's end.
  int last = end;
  while (last > begin && mItems[static_cast<std::size_t>(last - 1)].Space) --last;
  for (int i = begin; i < last; ++i) line.Width += mItems[static_cast<std::size_t>(i)].Advance;
  for (int i = begin; i < end; ++i) line.Size = std::max(line.Size, mItems[static_cast<std::size_t>(i)].Size);
  // An empty line takes its size from the line break that ends it. After a final '\n' there is no
  // such item, so the size stays 0 until Place fills it in.
  if (line.Size <= 0.0f && begin < static_cast<int>(mItems.size()))
    line.Size = mItems[static_cast<std::size_t>(begin)].Size;
  mLines.push_back(line);
}

void TextLayout::BreakLines(float width, bool wrap) {
  mLines.clear();
  mBrokeWord = false;
  const int n = static_cast<int>(mItems.size());
  int lineStart = 0, lastSpace = -1;
  float x = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Item& it = mItems[static_cast<std::size_t>(i)];
    if (it.Newline) {
      FinishLine(lineStart, i);
      lineStart = i + 1;
      lastSpace = -1;
      x = 0.0f;
      continue;
    }
    // Spaces never start a new line, they hang over the edge. Requiring i > lineStart leaves at
    // least one item on each line, even if a single glyph is wider than the box.
    if (wrap && !it.Space && i > lineStart && x + it.Advance > width + 1e-3f) {
      if (lastSpace >= lineStart) {
        // With unit advances and a width of 6, "aaa bbb" overflows at item 6. The first line
        // becomes items 0 to 2, the space at 3 belongs to neither line, and the next starts at 4
        // with x recounted as 2.
        FinishLine(lineStart, lastSpace);
        lineStart = lastSpace + 1;
      } else {
        FinishLine(lineStart, i);
        lineStart = i;
        mBrokeWord = true;
      }
      lastSpace = -1;
      x = 0.0f;
      for (int k = lineStart; k < i; ++k) x += mItems[static_cast<std::size_t>(k)].Advance;
    }
    if (it.Space) lastSpace = i;
    x += it.Advance;
  }
  // Runs for an empty text too, so there is at least one line and a caret has somewhere to stand.
  FinishLine(lineStart, n);
}

void TextLayout::Place(const Params& params, const FontLibrary& fonts) {
  mGlyphs.clear();
  // The regular face sets ascent, descent and line height for all runs, so bold or italic text
  // does not change the spacing.
  const SdfFont& font = fonts.Font(FontFace::Regular);
  const float ascent = font.Loaded() ? font.Ascent() : 0.8f;
  mAscent = ascent;
  mDescent = font.Loaded() ? font.Descent() : -0.2f;
  const float lineHeight =
      (font.Loaded() ? font.Ascent() - font.Descent() + font.LineGap() : 1.0f) * params.LineSpacing;
  mBlockWidth = 0.0f;
  mBlockHeight = 0.0f;
  for (Line& l : mLines) {
    // Run sizes were already scaled in Shape, but EmptySize was not, so the scale is applied here.
    if (!(l.Size > 0.0f)) l.Size = params.EmptySize * params.SizeScale;
    mBlockWidth = std::max(mBlockWidth, l.Width);
    mBlockHeight += l.Size * lineHeight;
  }
  const UIRect& box = params.Box;
  // Relies on the enum's order, three columns to a row: a value of 5 gives column 2 and row 1,
  // right and middle.
  const int a = static_cast<int>(params.Alignment);
  const int column = a % 3;  // left, centre, right
  const int row = a / 3;     // upper, middle, lower
  float top = box.Max.y;
  if (row == 1) top = box.Center().y + mBlockHeight * 0.5f;
  if (row == 2) top = box.Min.y + mBlockHeight;

  for (std::size_t li = 0; li < mLines.size(); ++li) {
    Line& l = mLines[li];
    // In a box from y = 0 to 100, a middle-aligned block 40 high has its top at 70. A line of size
    // 20 with an ascent of 0.8 then has its baseline at 70 - 16 = 54.
    const float baseline = top - l.Size * ascent;
    float x = box.Min.x;
    if (column == 1) x = box.Center().x - l.Width * 0.5f;
    if (column == 2) x = box.Max.x - l.Width;
    l.Baseline = baseline;
    l.StartX = x;
    for (int i = l.Begin; i < l.End; ++i) {
      Item& it = mItems[static_cast<std::size_t>(i)];
      it.PenX = x;
      it.Line = static_cast<int>(li);
      // Spaces and other invisible glyphs move the pen but give no quad, so quads and items do not
      // share indices.
      if (it.G && it.G->Visible) {
        LaidGlyph g;
        g.Min = {x + it.G->QuadMin.x * it.Size, baseline + it.G->QuadMin.y * it.Size};
        g.Max = {x + it.G->QuadMax.x * it.Size, baseline + it.G->QuadMax.y * it.Size};
        g.UvMin = it.G->UvMin;
        g.UvMax = it.G->UvMax;
        g.InkMin = {x + it.G->BoxMin.x * it.Size, baseline + it.G->BoxMin.y * it.Size};
        g.InkMax = {x + it.G->BoxMax.x * it.Size, baseline + it.G->BoxMax.y * it.Size};
        g.Size = it.Size;
        g.Run = it.Run;
        mGlyphs.push_back(g);
      }
      x += it.Advance;
    }
    top -= l.Size * lineHeight;
  }
  // The small margins keep rounding in the summed advances from failing a text that fits exactly.
  mFits = !mBrokeWord && mBlockWidth <= box.Width() + 1e-2f && mBlockHeight <= box.Height() + 1e-2f;
}

bool TextLayout::Caret(std::size_t offset, glm::vec2& foot, float& height) const {
  for (std::size_t li = 0; li < mLines.size(); ++li) {
    const Line& l = mLines[li];
    float x = l.StartX;
    bool found = false;
    for (int i = l.Begin; i < l.End && !found; ++i) {
      const Item& it = mItems[static_cast<std::size_t>(i)];
      // The first item at or after the offset decides. An offset on the space dropped at a wrap
      // matches nothing on its own line, so the caret goes to the start of the next.
      if (it.Byte >= offset) {
        x = it.PenX;
        found = true;
      } else {
        x += it.Advance;
      }
    }
    // Past the line's last character: here if the line ends the text or the
    // caret stands before the line break that ends it.
    const bool last = li + 1 == mLines.size();
    // In "ab\ncd" the break is byte 2, so offset 2 puts the caret after 'b' and offset 3 moves on
    // to the second line.
    const bool beforeBreak = static_cast<std::size_t>(l.End) < mItems.size() &&
                             mItems[static_cast<std::size_t>(l.End)].Newline &&
                             mItems[static_cast<std::size_t>(l.End)].Byte >= offset;
    if (found || last || beforeBreak) {
      foot = {x, l.Baseline + mDescent * l.Size};
      height = l.Size * (mAscent - mDescent);
      return true;
    }
  }
  return false;
}

void TextLayout::Build(FontLibrary& fonts, std::string_view text, std::span<const TextRun> runs, const Params& params) {
  mTextSize = text.size();
  Shape(fonts, text, runs, params.SizeScale);
  BreakLines(params.Box.Width(), params.Wrap);
  Place(params, fonts);
}

// The members are left as the last trial made them, which may be a scale that did not fit, so call
// Build with the returned scale before reading glyphs. The search takes it that a text which fits
// at one scale also fits at smaller ones.
float TextLayout::FitScale(FontLibrary& fonts, std::string_view text, std::span<const TextRun> runs, Params params,
                           float minScale, float maxScale) {
  if (!(maxScale > minScale)) return minScale;
  params.SizeScale = maxScale;
  Build(fonts, text, runs, params);
  if (mFits) return maxScale;
  float lo = minScale, hi = maxScale;
  // Eight halvings narrow the range to 1/256: between 0.5 and 1 the result is within about 0.002
  // of the limit. `lo` is either minScale or a scale that was seen to fit.
  for (int step = 0; step < 8; ++step) {
    const float mid = (lo + hi) * 0.5f;
    params.SizeScale = mid;
    Build(fonts, text, runs, params);
    if (mFits)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace engine
