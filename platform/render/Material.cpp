/*
 * Converts between property names and ColorProperty values through one table indexed by the enum's
 * integer value, so the table must keep the enum's order.
 */
#include "platform/render/Material.h"

namespace engine {

namespace {
constexpr const char* NAMES[] = {"_BaseColor", "_Color", "_Top", "_Bottom"};
}

bool ParseColorProperty(const std::string& name, ColorProperty& out) {
  for (int i = 0; i < static_cast<int>(ColorProperty::COUNT); ++i)
    if (name == NAMES[i]) {
      out = static_cast<ColorProperty>(i);
      return true;
    }
  return false;
}

const char* ColorPropertyName(ColorProperty p) { return NAMES[static_cast<int>(p)]; }

}  // namespace engine
