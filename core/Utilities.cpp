/*
 * Formats numbers and coins as short text, wraps and clamps angles, picks random points on a
 * circle, and sets the visibility, scale or alpha of UI objects. The functions hold no state
 * between calls: they work on their arguments, and randomness comes from the generator passed in.
 * Coin text is built on ShortenNumber, and the angle clamp on ConvertToAngle180.
 */
#include "core/Utilities.h"

#include <cmath>
#include <numbers>

#include "core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIGroup.h"

namespace {

constexpr int THOUSAND = 1000;
constexpr int MILLION = 1000000;
constexpr int SLICE_MARGIN_DEGREES = 10;

// Sine drives x and cosine y, so 0 degrees points along +y and 90 degrees at radius 2 gives centre
// + (2, 0).
glm::vec2 PointAtDegrees(glm::vec2 centre, float radius, float degrees) {
  float radians = degrees * (std::numbers::pi_v<float> / 180.0f);
  return centre + glm::vec2(radius * std::sin(radians), radius * std::cos(radians));
}

}  // namespace

std::string Utilities::ShortenNumber(int num) {
  // The division is done in float on purpose: it is what decides 999 999 -> "1000K".
  if (num >= MILLION) return NumberFormat::FormatMaxDecimals(static_cast<float>(num) / 1000000.0f, 1) + "M";
  if (num >= THOUSAND) return NumberFormat::FormatMaxDecimals(static_cast<float>(num) / 1000.0f, 1) + "K";
  return std::to_string(num);
}

std::string Utilities::ShortenNumber(float num) {
  // NaN and infinities print as such, without a suffix.
  if (!std::isfinite(num)) return NumberFormat::FormatFixed(num, 0);
  if (num >= static_cast<float>(MILLION)) return NumberFormat::FormatMaxDecimals(num / 1000000.0f, 1) + "M";
  if (num >= static_cast<float>(THOUSAND)) return NumberFormat::FormatMaxDecimals(num / 1000.0f, 1) + "K";
  return NumberFormat::FormatFixed(num, 0);
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "$" + std::string.
std::string Utilities::ToCoinString(int coin) {
  std::string s(1, '$');
  // The sign follows the dollar mark, so -50 becomes "$-50".
  s += ShortenNumber(coin);
  return s;
}

std::string Utilities::ToCoinString(float coin) {
  std::string s(1, '$');
  s += ShortenNumber(coin);
  return s;
}

float Utilities::ConvertToAngle180(float value) {
  // fmod gives what subtracting or adding 360 until within (-360, 360] gives (exactly, for
  // any angle the game produces), and it cannot spin on a huge value.
  value = std::fmod(value, 360.0f);
  // After fmod one correction is enough: 270 becomes -90, -270 becomes 90, and 540 leaves 180,
  // which stays.
  if (value > 180.0f) value -= 360.0f;
  if (value < -180.0f) value += 360.0f;
  return value + 0.0f;  // no -0
}

void Utilities::ClampWithin180Angle(float& value, float min, float max) {
  // Wrapping must come before the clamp: with limits -45 and 45, 350 becomes -10 and is kept,
  // where clamping first would give 45.
  float wrapped = ConvertToAngle180(value);
  if (wrapped < min) wrapped = min;
  if (wrapped > max) wrapped = max;
  value = wrapped;
}

glm::vec4 Utilities::SetAlpha(glm::vec4 colour, float alpha) {
  colour.w = alpha;
  return colour;
}

glm::vec2 Utilities::RandomPointOnCircle(glm::vec2 centre, float radius, engine::Random& random) {
  float radians = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  return centre + glm::vec2(radius * std::sin(radians), radius * std::cos(radians));
}

std::vector<glm::vec2> Utilities::RandomPointOnRange(glm::vec2 centre, float radius, int waveCount,
                                                     engine::Random& random) {
  std::vector<glm::vec2> points;
  if (waveCount < 1) return points;
  points.reserve(static_cast<std::size_t>(waveCount));
  // Whole-degree division drops the remainder: 7 waves give 51-degree slices, so the last 3
  // degrees of the circle get no point.
  const int slice = 360 / waveCount;
  // Slices narrower than two margins would turn the range inside out; keep to their middle.
  const float margin = std::min(static_cast<float>(SLICE_MARGIN_DEGREES), static_cast<float>(slice) / 2.0f);
  for (int i = 0; i < waveCount; ++i) {
    float start = static_cast<float>(i * slice);
    float end = static_cast<float>((i + 1) * slice);
    // With 4 waves the first point falls between 10 and 80 degrees; with 36 the margin is 5 and
    // both bounds meet at the slice's middle.
    points.push_back(PointAtDegrees(centre, radius, random.Range(start + margin, end - margin)));
  }
  return points;
}

void Utilities::Open(engine::UIGroup* group) {
  if (!group) return;
  group->Alpha = 1.0f;
  group->BlocksRaycasts = true;
  group->Interactable = true;
}

void Utilities::Close(engine::UIGroup* group) {
  if (!group) return;
  group->Alpha = 0.0f;
  group->BlocksRaycasts = false;
  group->Interactable = false;
}

void Utilities::ScaleUpDownAnimation(engine::Node* node) {
  if (!node) return;
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  tm.Kill(node);
  // Restarting from 1 keeps a call made mid-pulse from taking the enlarged scale as the size to
  // return to.
  node->SetLocalScale(1.0f);
  tm.LocalScale(node, 1.2f, 0.15f).SetEase(engine::Ease::InOutCubic).SetLoops(2, engine::LoopType::Yoyo);
}

void Utilities::SetTransparecy(engine::Image* image, float alpha) {
  if (!image) return;
  image->Color.a = alpha;
}
