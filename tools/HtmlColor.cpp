/*
 * Converts between colour text and float RGBA vectors. Parsing trims the text, then takes one of
 * two paths by its first character: digit decoding after '#', or a table lookup for names. Either
 * path writes the result only once the whole text is accepted. The formatter drops alpha and
 * writes six digits, a form the parser reads back.
 */
#include "tools/HtmlColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

struct NamedColor {
  const char* Name;
  unsigned Rgb;
};

// The names the engine's colour fields have always understood, plus "gray".
constexpr NamedColor NAMES[] = {
    {"red", 0xFF0000},    {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6},
    {"purple", 0x800080}, {"yellow", 0xFFFF00}, {"lime", 0x00FF00},    {"fuchsia", 0xFF00FF},  {"white", 0xFFFFFF},
    {"silver", 0xC0C0C0}, {"grey", 0x808080},   {"gray", 0x808080},    {"black", 0x000000},    {"orange", 0xFFA500},
    {"brown", 0xA52A2A},  {"maroon", 0x800000}, {"green", 0x008000},   {"olive", 0x808000},    {"navy", 0x000080},
    {"teal", 0x008080},   {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

// Gives -1 for a character that is no hexadecimal digit, on which the parser rejects the whole
// text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The view only shrinks, so the result still points into the caller's text. The casts are needed
// because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool HtmlColor::TryParse(std::string_view text, glm::vec4& out) {
  text = Trim(text);
  if (text.empty()) return false;
  if (text.front() != '#') {
    for (const NamedColor& n : NAMES) {
      if (!EqualsIgnoringCase(text, n.Name)) continue;
      // Each channel is one byte of the packed value: orange, 0xFFA500, splits into 255, 165 and
      // 0.
      out = {static_cast<float>((n.Rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((n.Rgb >> 8) & 0xFF) / 255.0f,
             static_cast<float>(n.Rgb & 0xFF) / 255.0f, 1.0f};
      return true;
    }
    return false;
  }
  const std::string_view digits = text.substr(1);
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int values[8] = {};
  for (std::size_t i = 0; i < n; ++i)
    if ((values[i] = HexDigit(digits[i])) < 0) return false;
  // Starts with all channels at 1, so three or six digits leave alpha opaque.
  glm::vec4 c(1.0f);
  if (n <= 4) {
    // One digit a channel: "F" is "FF".
    for (std::size_t i = 0; i < n; ++i) c[static_cast<int>(i)] = static_cast<float>(values[i] * 17) / 255.0f;
  } else {
    // Two digits a channel, high digit first: "80" is 8 * 16 + 0 = 128, about 0.502.
    for (std::size_t i = 0; i < n / 2; ++i)
      c[static_cast<int>(i)] = static_cast<float>(values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
  }
  out = c;
  return true;
}

std::string HtmlColor::ToHexRGB(const glm::vec4& color) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string s = "#";
  for (int i = 0; i < 3; ++i) {
    // NaN and infinities become 0 here, because converting them to an integer is undefined.
    const float v = std::isfinite(color[i]) ? std::clamp(color[i], 0.0f, 1.0f) : 0.0f;
    const int byte = static_cast<int>(std::nearbyint(v * 255.0f));
    s += HEX[(byte >> 4) & 0xF];
    s += HEX[byte & 0xF];
  }
  return s;
}

std::string HtmlColor::Refusal(std::string_view text) {
  return "\"" + std::string(Trim(text)) + "\" is not a colour (try #FF8800 or orange)";
}
