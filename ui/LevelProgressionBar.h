#pragma once
// The HUD's level progression bar: a fill between two end caps and a handle
// that rides on it.
#include "core/CustomBehaviour.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class LevelProgressionBar : public CustomBehaviour {
 public:
  engine::Image* BarImage = nullptr;        // set in the scene
  engine::RectTransform* Handle = nullptr;  // set in the scene

  void Initialize(GameManager* gameManager) override;
  // 0..1 of the level: the fill keeps `min` free at each end.
  void FillAmount(float value);

 private:
  float mHandleZeroPosX = 140.0f;
  float min = 0.145f;
};
