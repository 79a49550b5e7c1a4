#pragma once
// Helpers of the visual tests: the display check, running the binary, reading
// PNGs and judging pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace visual {

// Tests that need a window skip without a display (scripts/test gives them Xvfb).
inline bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;  // rows from the top

  bool Empty() const { return Width <= 0 || Height <= 0; }
  // Colour 0..1 at a pixel, (0,0) at the top-left.
  glm::vec3 At(int x, int y) const;
  // At fractions of the width and height from the top-left.
  glm::vec3 AtFraction(float fx, float fy) const;
  // The mean colour over a rect of fractions.
  glm::vec3 Mean(float fx0, float fy0, float fx1, float fy1) const;
  // Standard deviation of the luminance over the whole picture.
  float LuminanceSpread() const;
  // Pixels within `tolerance` (per channel, 0..1) of a colour, in a rect of fractions.
  int Count(const glm::vec3& color, float tolerance, float fx0 = 0, float fy0 = 0, float fx1 = 1, float fy1 = 1) const;
};

bool LoadPng(const std::string& path, Picture& out);

struct RunResult {
  int Status = -1;
  std::string Output;
};
// Runs the game binary with `args` (and `env` assignments before it).
RunResult RunBinary(const std::string& args, const std::string& env = "");

// A fresh folder under the temporary directory.
std::string TempDir(const std::string& name);
// Where tests leave their pictures for a person to look at.
std::string OutputDir();

inline float MaxChannelDifference(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = glm::abs(a - b);
  return std::max(d.x, std::max(d.y, d.z));
}

}  // namespace visual
