#pragma once
// Colours written as text, the way web pages and the engine's colour fields
// write them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal, any letter
// case) or one of the standard colour names ("red", "teal", ...). Used by the
// creative tools' colour fields, which must refuse anything else.
#include <glm/glm.hpp>
#include <string>
#include <string_view>

class HtmlColor {
 public:
  HtmlColor() = delete;

  // True with the colour in out when text is a colour; out is untouched otherwise.
  // Surrounding blanks are ignored; a missing alpha is 1.
  static bool TryParse(std::string_view text, glm::vec4& out);
  // "#" and the six upper-case hexadecimal digits of red, green and blue
  // (each channel clamped to 0..1, then rounded to 0..255).
  static std::string ToHexRGB(const glm::vec4& color);
  // The message a refused text gets.
  static std::string Refusal(std::string_view text);
};
