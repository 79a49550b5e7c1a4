#pragma once
// Easing curves of the tween scheduler. The numbering follows DOTween's Ease enum
// (Linear = 1 ... InOutBounce = 31), so an ease stored as an integer in content
// authored against that library keeps its meaning here.
#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
  Linear = 1,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,  // overshoot 1.70158
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for linear progress t. t <= 0 gives exactly 0 and t >= 1 exactly 1
// for every curve, so a finished tween lands on its end value; Back and Elastic
// leave [0, 1] in between.
float EaseValue(Ease ease, float t);

// "OutQuad" <-> Ease::OutQuad, for values read from content files.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);
// An integer from a content file; false when it names no curve.
bool EaseFromInt(int value, Ease& out);

}  // namespace engine
