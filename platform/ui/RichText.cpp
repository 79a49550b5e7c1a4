/*
 * Turns marked-up text into a plain display string and a list of styled runs over it. Parse scans
 * for tags and hands the text between them to Append, which stamps it with the style in force;
 * ApplyTag changes that style through two stacks and two depth counters. The results are cached in
 * mutable members, so a const read may parse again when Style has changed. Text and runs come from
 * the same pass and must be used together.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays and makes the value fail
// later.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool ParseNumber(std::string_view s, float& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  // The whole string must be consumed, so "12x" is refused although from_chars reads the 12.
  // Infinity and NaN parse as floats too and are turned away here.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

bool RichText::ParseColor(std::string_view text, glm::vec4& out) {
  text = Unquote(text);
  if (!text.empty() && text.front() == '#') {
    const std::string_view hex = text.substr(1);
    std::array<int, 8> d{};
    // Reads at most eight digits, the size of the array; longer values reach the default case
    // below and fail on their length.
    for (std::size_t i = 0; i < hex.size() && i < d.size(); ++i)
      if ((d[i] = HexDigit(hex[i])) < 0) return false;
    switch (hex.size()) {
      case 3:
      case 4:  // #RGB(A): each digit doubled
        // Multiplying by 17 repeats the digit: f is 15 * 17 = 255, the same as ff. Without an
        // alpha digit the colour is opaque.
        out = glm::vec4(d[0] * 17, d[1] * 17, d[2] * 17, hex.size() == 4 ? d[3] * 17 : 255) / 255.0f;
        return true;
      case 6:
      case 8:
        out =
            glm::vec4(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], hex.size() == 8 ? d[6] * 16 + d[7] : 255) /
            255.0f;
        return true;
      default:
        return false;
    }
  }
  struct Named {
    std::string_view Name;
    glm::vec4 Color;
  };
  static const Named NAMES[] = {
      {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"green", {0, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},
      {"purple", {0.63f, 0.13f, 0.94f, 1}},
      {"red", {1, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
  };
  for (const auto& n : NAMES)
    if (EqualsNoCase(text, n.Name)) {
      out = n.Color;
      return true;
    }
  return false;
}

void RichText::Rebuild() { Parse(); }

const std::string& RichText::DisplayText() const {
  // Catches a Style changed since the last parse, as the runs have the bold and italic flags built
  // in. Parsing rewrites the members in place, so references from an earlier call see the new
  // contents and iterators into the runs become invalid.
  if (Style != mBuiltStyle) Parse();
  return mDisplay;
}

const std::vector<TextRun>& RichText::Runs() const {
  if (Style != mBuiltStyle) Parse();
  return mRuns;
}

void RichText::Append(std::string_view chars) const {
  if (chars.empty()) return;
  const bool styleBold = Style == FontStyle::Bold || Style == FontStyle::BoldItalic;
  const bool styleItalic = Style == FontStyle::Italic || Style == FontStyle::BoldItalic;
  TextRun style;
  style.HasColor = !mColorStack.empty();
  if (style.HasColor) style.Color = mColorStack.back();
  style.Size = mSizeStack.empty() ? mFontSize : mSizeStack.back();
  style.Bold = styleBold || mBoldDepth > 0;
  style.Italic = styleItalic || mItalicDepth > 0;
  // Joins text to the previous run when the style matches, so a refused tag does not split a run.
  // In "a<x>b" the pieces "a" and "<x>b" become one run of length 5.
  if (!mRuns.empty() && mRuns.back().SameStyle(style)) {
    mRuns.back().Length += static_cast<std::uint32_t>(chars.size());
  } else {
    // Offsets count bytes of the display string, not of the source with its tags. Start has to be
    // taken before the characters are appended below.
    style.Start = static_cast<std::uint32_t>(mDisplay.size());
    style.Length = static_cast<std::uint32_t>(chars.size());
    mRuns.push_back(style);
  }
  mDisplay.append(chars);
}

// Returns true when the tag was understood and should vanish from the display. On false the style
// state is untouched, which lets the caller show the tag as text.
bool RichText::ApplyTag(std::string_view tag) const {
  // Depth counters rather than flags let equal tags nest: in "<b><b>x</b>y</b>" the y is still
  // bold.
  if (EqualsNoCase(tag, "b")) return ++mBoldDepth, true;
  if (EqualsNoCase(tag, "i")) return ++mItalicDepth, true;
  if (EqualsNoCase(tag, "/b")) return mBoldDepth > 0 ? (--mBoldDepth, true) : false;
  if (EqualsNoCase(tag, "/i")) return mItalicDepth > 0 ? (--mItalicDepth, true) : false;
  if (EqualsNoCase(tag, "/color")) {
    if (mColorStack.empty()) return false;
    mColorStack.pop_back();
    return true;
  }
  if (EqualsNoCase(tag, "/size")) {
    if (mSizeStack.empty()) return false;
    mSizeStack.pop_back();
    return true;
  }
  if (StartsWithNoCase(tag, "color=")) {
    glm::vec4 c;
    if (!ParseColor(tag.substr(6), c)) return false;
    mColorStack.push_back(c);
    return true;
  }
  if (StartsWithNoCase(tag, "size=")) {
    std::string_view v = Unquote(tag.substr(5));
    // Relative sizes build on the innermost open size: with 40 around, "50%" gives 20, "+10" gives
    // 50 and "-10" gives 30.
    const float around = mSizeStack.empty() ? mFontSize : mSizeStack.back();
    float n = 0.0f, size = 0.0f;
    if (!v.empty() && v.back() == '%') {
      if (!ParseNumber(v.substr(0, v.size() - 1), n)) return false;
      size = around * n / 100.0f;
    } else if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
      // The sign is cut off first because from_chars does not accept a leading plus.
      if (!ParseNumber(v.substr(1), n)) return false;
      size = v.front() == '+' ? around + n : around - n;
    } else {
      if (v.size() > 2 && EqualsNoCase(v.substr(v.size() - 2), "px")) v.remove_suffix(2);
      if (!ParseNumber(v, n)) return false;
      size = n;
    }
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0.0f)) return false;
    mSizeStack.push_back(size);
    return true;
  }
  return false;
}

void RichText::Parse() const {
  // Recorded first so that the next read finds the cache current. The stacks and depths are reset
  // as well, or a tag left open in the previous text would style this one.
  mBuiltStyle = Style;
  mDisplay.clear();
  mRuns.clear();
  mColorStack.clear();
  mSizeStack.clear();
  mBoldDepth = mItalicDepth = 0;

  const std::string_view s = mText;
  std::size_t i = 0, plainStart = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = s.find('>', i + 1);
    const std::size_t nextOpen = s.find('<', i + 1);
    // No '>' at all, or another '<' first: this '<' is a character.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;
      continue;
    }
    // The text before the tag takes the style in force before it.
    Append(s.substr(plainStart, i - plainStart));
    if (ApplyTag(s.substr(i + 1, close - i - 1))) {
      i = close + 1;
      plainStart = i;
    } else {
      // The '<' stays pending and goes out with the text after it, while the scan moves one
      // character on so it does not meet the same tag again.
      plainStart = i;  // shown as it stands, from its '<'
      ++i;
    }
  }
  Append(s.substr(plainStart));
  // Empty text, or text made only of tags, still yields one run of length zero, so readers of the
  // runs can rely on a first entry for size and style.
  if (mRuns.empty()) {
    TextRun empty;
    empty.Size = mFontSize;
    empty.Bold = Style == FontStyle::Bold || Style == FontStyle::BoldItalic;
    empty.Italic = Style == FontStyle::Italic || Style == FontStyle::BoldItalic;
    mRuns.push_back(empty);
  }
}

}  // namespace engine
