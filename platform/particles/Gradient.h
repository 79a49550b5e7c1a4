#pragma once
// A colour gradient over normalised time 0..1, made of colour keys and alpha keys
// evaluated separately (as content tools author them). Up to MAX_KEYS of each;
// keys are kept sorted by time. Between keys the value is interpolated linearly;
// before the first key and after the last one it holds. A gradient without colour
// keys is white and one without alpha keys opaque, so an empty gradient leaves a
// colour unchanged when multiplied in. Fixed storage: evaluating and copying a
// gradient never touches the heap.
#include <array>
#include <glm/glm.hpp>
#include <initializer_list>

namespace engine {

struct GradientColorKey {
  glm::vec3 Color{1.0f};
  float Time = 0.0f;
};

struct GradientAlphaKey {
  float Alpha = 1.0f;
  float Time = 0.0f;
};

class Gradient {
 public:
  static constexpr int MAX_KEYS = 8;

  Gradient() = default;
  Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas) {
    SetKeys(colors, alphas);
  }

  // Keys beyond MAX_KEYS are dropped with a warning; times are clamped to 0..1.
  void SetKeys(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas);
  void SetKeys(const GradientColorKey* colors, int colorCount, const GradientAlphaKey* alphas, int alphaCount);
  void Clear() { mColorCount = mAlphaCount = 0; }

  glm::vec4 Evaluate(float time) const;

  int ColorKeyCount() const { return mColorCount; }
  int AlphaKeyCount() const { return mAlphaCount; }
  const GradientColorKey& ColorKey(int i) const { return mColors[static_cast<std::size_t>(i)]; }
  const GradientAlphaKey& AlphaKey(int i) const { return mAlphas[static_cast<std::size_t>(i)]; }
  bool IsEmpty() const { return mColorCount == 0 && mAlphaCount == 0; }

 private:
  std::array<GradientColorKey, MAX_KEYS> mColors{};
  std::array<GradientAlphaKey, MAX_KEYS> mAlphas{};
  int mColorCount = 0;
  int mAlphaCount = 0;
};

}  // namespace engine
