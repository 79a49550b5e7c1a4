/*
 * Turns colour and alpha keys into two clamped, time-sorted arrays and samples them. Evaluate
 * depends on the order SetKeys leaves: Locate scans for the first key later than the time, and its
 * index and blend then mix that key's predecessor with it, once for colour and once for alpha.
 */
#include "platform/particles/Gradient.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {
// Stable, so keys that share a time keep the order they were given in, and free
// of the heap (std::stable_sort may take a buffer): effects are recoloured in play.
template <typename Key>
void InsertionSortByTime(Key* keys, int count) {
  for (int i = 1; i < count; ++i) {
    const Key k = keys[i];
    int j = i - 1;
    for (; j >= 0 && keys[j].Time > k.Time; --j) keys[j + 1] = keys[j];
    keys[j + 1] = k;
  }
}

template <typename Key>
int CopySorted(std::array<Key, Gradient::MAX_KEYS>& dst, const Key* src, int count, const char* what) {
  // The cut comes before the sort, so the keys kept are the first ones given, not the earliest in
  // time.
  if (count > Gradient::MAX_KEYS) {
    spdlog::warn("Gradient : {} {} keys given, only the first {} are kept", count, what, Gradient::MAX_KEYS);
    count = Gradient::MAX_KEYS;
  }
  count = std::max(count, 0);
  for (int i = 0; i < count; ++i) {
    dst[static_cast<std::size_t>(i)] = src[i];
    dst[static_cast<std::size_t>(i)].Time = std::clamp(src[i].Time, 0.0f, 1.0f);
  }
  InsertionSortByTime(dst.data(), count);
  return count;
}

// Index of the last key at or before t, and the blend towards the next one.
template <typename Key>
void Locate(const std::array<Key, Gradient::MAX_KEYS>& keys, int count, float t, int& index, float& blend) {
  if (t <= keys[0].Time) {
    index = 0;
    blend = 0.0f;
    return;
  }
  for (int i = 0; i + 1 < count; ++i) {
    const Key& a = keys[static_cast<std::size_t>(i)];
    const Key& b = keys[static_cast<std::size_t>(i + 1)];
    // Here t is never before a: the first key was ruled out above and each earlier pass found t at
    // or past its b. With keys at 0.2 and 0.6, t = 0.3 gives index 0 and blend 0.25. Where keys
    // share a time, t at that time passes on to the last of them.
    if (t < b.Time) {
      index = i;
      const float span = b.Time - a.Time;
      blend = span > 0.0f ? (t - a.Time) / span : 1.0f;
      return;
    }
  }
  index = count - 1;
  blend = 0.0f;
}
}  // namespace

void Gradient::SetKeys(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas) {
  SetKeys(colors.begin(), static_cast<int>(colors.size()), alphas.begin(), static_cast<int>(alphas.size()));
}

void Gradient::SetKeys(const GradientColorKey* colors, int colorCount, const GradientAlphaKey* alphas, int alphaCount) {
  mColorCount = colors ? CopySorted(mColors, colors, colorCount, "colour") : 0;
  mAlphaCount = alphas ? CopySorted(mAlphas, alphas, alphaCount, "alpha") : 0;
}

glm::vec4 Gradient::Evaluate(float time) const {
  const float t = std::clamp(time, 0.0f, 1.0f);
  glm::vec3 rgb(1.0f);
  float alpha = 1.0f;
  int i = 0;
  float f = 0.0f;
  if (mColorCount > 0) {
    Locate(mColors, mColorCount, t, i, f);
    const glm::vec3& a = mColors[static_cast<std::size_t>(i)].Color;
    // A blend above zero comes only with an index that has a successor. The check keeps i + 1 from
    // being read at the last key, where it could lie past the array.
    rgb = f > 0.0f ? glm::mix(a, mColors[static_cast<std::size_t>(i + 1)].Color, f) : a;
  }
  if (mAlphaCount > 0) {
    Locate(mAlphas, mAlphaCount, t, i, f);
    const float a = mAlphas[static_cast<std::size_t>(i)].Alpha;
    alpha = f > 0.0f ? a + (mAlphas[static_cast<std::size_t>(i + 1)].Alpha - a) * f : a;
  }
  return glm::vec4(rgb, alpha);
}

}  // namespace engine
