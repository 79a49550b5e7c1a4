#pragma once
// Writing frames as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
 public:
  // Writes RGBA rows (top first); false with the reason when the file cannot be written.
  static bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                       std::string& error);
  // "<folder>/cashpress-YYYYMMDD-HHMMSS.png", with "-2", "-3"... when taken within one second.
  static std::string NextPath(const std::string& folder);
};

}  // namespace engine
