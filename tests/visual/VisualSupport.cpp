/*
 * Runs the game binary through the shell, decodes PNG files into RGBA bytes and reduces their
 * pixels to numbers a test can compare. LoadPng fills a Picture; Mean and Count turn fractions of
 * its size into pixel bounds and read through At, so they share its 0..1 scale, while
 * LuminanceSpread walks the bytes directly. The folder helpers give tests a private place to work
 * in and a lasting one for their pictures.
 */
#include "VisualSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// System libraries behind the window (D-Bus, X11, Mesa) keep allocations until
// exit on purpose; the leak checker should judge our code, not theirs.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer looks this function up by name, hence the C linkage. Each line drops leaks whose
  // stack trace matches the pattern.
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\nleak:libasound."
         "so\n";
}
#endif

namespace visual {

glm::vec3 Picture::At(int x, int y) const {
  // Coordinates outside the picture read the nearest edge pixel. The picture must not be empty,
  // since clamp needs an upper bound of at least 0.
  x = std::clamp(x, 0, Width - 1);
  y = std::clamp(y, 0, Height - 1);
  // Four bytes per pixel and no row padding: at width 100, pixel (3, 2) starts at (2 * 100 + 3) *
  // 4 = 812.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
  return glm::vec3(Rgba[i], Rgba[i + 1], Rgba[i + 2]) / 255.0f;
}

glm::vec3 Picture::AtFraction(float fx, float fy) const {
  // A fraction of 1.0 gives x = Width, which At pulls back to the last column.
  return At(static_cast<int>(fx * static_cast<float>(Width)), static_cast<int>(fy * static_cast<float>(Height)));
}

glm::vec3 Picture::Mean(float fx0, float fy0, float fx1, float fy1) const {
  glm::dvec3 sum(0.0);
  int n = 0;
  // The end bounds are exclusive, so rects that share an edge share no pixels: at width 100, 0.25
  // to 0.5 covers columns 25 to 49.
  for (int y = static_cast<int>(fy0 * static_cast<float>(Height));
       y < static_cast<int>(fy1 * static_cast<float>(Height)); ++y)
    for (int x = static_cast<int>(fx0 * static_cast<float>(Width));
         x < static_cast<int>(fx1 * static_cast<float>(Width)); ++x) {
      sum += glm::dvec3(At(x, y));
      ++n;
    }
  // A rect that holds no pixel gives black instead of a division by zero.
  return n ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0.0f);
}

float Picture::LuminanceSpread() const {
  double sum = 0.0, sq = 0.0;
  const std::size_t n = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
  for (std::size_t i = 0; i < n; ++i) {
    const double l = (0.2126 * Rgba[i * 4] + 0.7152 * Rgba[i * 4 + 1] + 0.0722 * Rgba[i * 4 + 2]) / 255.0;
    sum += l;
    sq += l * l;
  }
  if (!n) return 0.0f;
  const double mean = sum / static_cast<double>(n);
  // Variance as the mean square minus the squared mean: half black and half white gives 0.5 - 0.25
  // = 0.25, a spread of 0.5. Rounding can push a flat picture slightly below zero, where sqrt
  // would return NaN.
  return static_cast<float>(std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean)));
}

int Picture::Count(const glm::vec3& color, float tolerance, float fx0, float fy0, float fx1, float fy1) const {
  int n = 0;
  for (int y = static_cast<int>(fy0 * static_cast<float>(Height));
       y < static_cast<int>(fy1 * static_cast<float>(Height)); ++y)
    for (int x = static_cast<int>(fx0 * static_cast<float>(Width));
         x < static_cast<int>(fx1 * static_cast<float>(Width)); ++x)
      if (MaxChannelDifference(At(x, y), color) <= tolerance) ++n;
  return n;
}

bool LoadPng(const std::string& path, Picture& out) {
  int w = 0, h = 0, comp = 0;
  // The 4 makes stb deliver RGBA whatever the file holds, so comp, the file's own channel count,
  // goes unused. On failure out keeps its earlier contents.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
  if (!data) return false;
  out.Width = w;
  out.Height = h;
  out.Rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

RunResult RunBinary(const std::string& args, const std::string& env) {
  // The shell splits args and env, so values with spaces need their own quoting. popen captures
  // only standard output, hence the redirection of standard error.
  const std::string cmd = env + (env.empty() ? "" : " ") + std::string(CASHPRESS_BINARY) + " " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.Output += buf.data();
  const int st = pclose(p);
  // Status stays -1 when popen fails or the process it started ends by a signal; otherwise it is
  // the exit code.
  r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string TempDir(const std::string& name) {
  // The process id keeps test processes running side by side apart. Within one process, asking for
  // the same name again empties the folder.
  const fs::path d = fs::temp_directory_path() / ("cashpress-visual-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}

std::string OutputDir() {
  const fs::path d = fs::current_path() / "visual-output";
  std::error_code ec;
  // The error_code overload does not throw, so the path is returned even when the folder could not
  // be made.
  fs::create_directories(d, ec);
  return d.string();
}

}  // namespace visual
