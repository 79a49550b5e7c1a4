#pragma once
// Small static helpers shared by the whole game: the short money format of every coin and
// money label, angle wrapping, null tests, colour alpha and a few random picks.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <vector>

namespace engine {
class Random;
class Node;
class UIGroup;
class Image;
}  // namespace engine

class Utilities {
 public:
  Utilities() = delete;

  // Short form: "K" from 1 000, "M" from 1 000 000, one optional decimal ("0.#").
  // Below 1 000 (negatives included) the int prints in full and the float as "F0".
  // 999 999 gives "1000K": the "K" branch rounds up without switching to "M".
  static std::string ShortenNumber(int num);
  static std::string ShortenNumber(float num);
  // Panels show and hide through these: alpha 1, blocks touches, interactable;
  // or alpha 0, lets touches through, not interactable. A missing group is ignored.
  static void Open(engine::UIGroup* group);
  static void Close(engine::UIGroup* group);
  // The coin counters' pulse: to 1.2 and back in 0.3 s (in-out cubic, yoyo twice).
  static void ScaleUpDownAnimation(engine::Node* node);
  // Sets an image's alpha and keeps its colour; a missing image is ignored.
  static void SetTransparecy(engine::Image* image, float alpha);

  // "$" followed by the short form: 1250 -> "$1.3K".
  static std::string ToCoinString(int coin);
  static std::string ToCoinString(float coin);

  // Wraps an angle in degrees into (-180, 180] (-180 itself stays) and clamps it to
  // [min, max]. Used by the swinging claim arrow.
  static void ClampWithin180Angle(float& value, float min, float max);
  // The same wrapping without the clamp.
  static float ConvertToAngle180(float value);

  template <typename T>
  static bool IsNull(const T* object) {
    return object == nullptr;
  }
  template <typename T>
  static bool IsNotNull(const T* object) {
    return object != nullptr;
  }

  // The colour with its alpha replaced.
  static glm::vec4 SetAlpha(glm::vec4 colour, float alpha);

  // A random point at `radius` from `centre` (x = centre.x + r sin a, y = centre.y + r cos a).
  static glm::vec2 RandomPointOnCircle(glm::vec2 centre, float radius, engine::Random& random);
  // One point per slice of the full circle, slice i covering [i*w, (i+1)*w) degrees with
  // w = 360 / waveCount in whole degrees; each point keeps 10 degrees (at most half a slice)
  // away from its slice's edges. Empty for waveCount < 1.
  static std::vector<glm::vec2> RandomPointOnRange(glm::vec2 centre, float radius, int waveCount,
                                                   engine::Random& random);

  // A uniformly chosen element, from a fresh generator seeded by the clock. Outside play
  // only: the game's own picks go through the seeded engine::Random so runs replay.
  // Nothing for an empty sequence.
  template <std::ranges::forward_range Sequence>
  static std::optional<std::ranges::range_value_t<Sequence>> Random(const Sequence& sequence) {
    auto count = std::ranges::distance(sequence);
    if (count <= 0) return std::nullopt;
    std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<long long> pick(0, static_cast<long long>(count) - 1);
    auto it = std::ranges::begin(sequence);
    std::ranges::advance(it, pick(generator));
    return *it;
  }

  // True when both lists are missing, or when they have the same count and every element
  // of `list` occurs in `target` (duplicates are not counted separately). False when only
  // one of them is missing.
  template <typename T>
  static bool SameWith(const std::vector<T>* list, const std::vector<T>* target) {
    if (list == nullptr && target == nullptr) return true;
    if (list == nullptr || target == nullptr) return false;
    if (list->size() != target->size()) return false;
    return std::ranges::all_of(*list, [&](const T& item) { return std::ranges::find(*target, item) != target->end(); });
  }
};
