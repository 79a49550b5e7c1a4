#pragma once
// A stretch of a label's displayed text with one style. Start and Length are
// byte offsets into the label's DisplayText() (UTF-8; runs never split a
// character, because markup only breaks the text at '<' and '>').
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

struct TextRun {
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
  bool HasColor = false;  // a colour tag chose Color; otherwise the label's colour
  glm::vec4 Color{1.0f};
  float Size = 0.0f;  // font size in canvas units
  bool Bold = false;
  bool Italic = false;

  bool SameStyle(const TextRun& o) const {
    return HasColor == o.HasColor && (!HasColor || Color == o.Color) && Size == o.Size && Bold == o.Bold &&
           Italic == o.Italic;
  }
};

}  // namespace engine
