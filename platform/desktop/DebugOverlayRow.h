#pragma once
// One row of the debug overlay's options window: a number field (float or
// int, with - and + buttons of the given step) or a button. The page's owner
// makes the rows once; the overlay reads and writes through the callbacks.
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct DebugOverlayRow {
  enum class Kind { Float, Int, Button };

  Kind Type = Kind::Button;
  std::string Label;
  float Step = 1.0f;
  // The value now; empty when it cannot be read.
  std::function<std::optional<float>()> Get;
  std::function<void(float)> Set;
  std::function<void()> Press;
};

}  // namespace engine
