/*
 * Saves RGBA pixels as a PNG and picks unused, time-stamped file names. NextPath only looks for a
 * free name and does not reserve it.
 */
#include "platform/desktop/Screenshot.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

bool Screenshot::WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                          std::string& error) {
  // The product is taken in size_t so large frames don't overflow int. A buffer longer than needed
  // is accepted.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "no frame to save";
    return false;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A failure here is not reported on its own; the write below then fails and gives the reason.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Cleared so that an error left by an earlier call is not named as the cause.
  errno = 0;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

std::string Screenshot::NextPath(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &tm);
  const std::filesystem::path dir(folder);
  std::filesystem::path p = dir / (std::string("cashpress-") + stamp + ".png");
  for (int n = 2; std::filesystem::exists(p); ++n)
    p = dir / (std::string("cashpress-") + stamp + "-" + std::to_string(n) + ".png");
  return p.string();
}

}  // namespace engine
