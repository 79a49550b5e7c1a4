#pragma once
// Shared set-up of the fuzz targets: the loaders log every problem they meet,
// which at millions of inputs is only noise. Errors still show.
#include <spdlog/spdlog.h>

inline void QuietLogsOnce() {
  static const bool done = [] {
    spdlog::set_level(spdlog::level::critical);
    return true;
  }();
  (void)done;
}
