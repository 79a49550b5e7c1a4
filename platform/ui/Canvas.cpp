/*
 * Derives the canvas scale and root rect from the screen size, and registers the canvas with its
 * scene's event system while enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/ui/UIEventSystem.h"

namespace engine {

namespace {
std::uint64_t gNextCanvasSerial = 1;
}

Canvas::Canvas() : mSerial(gNextCanvasSerial++) {}

float Canvas::ScaleFactor() const {
  const glm::vec2 ref = ReferenceResolution;
  // Negating the whole test makes NaN sizes fall back to 1 as well.
  if (!(mScreenSize.x > 0.0f && mScreenSize.y > 0.0f && ref.x > 0.0f && ref.y > 0.0f)) return 1.0f;
  const float m = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(mScreenSize.x / ref.x);
  const float logH = std::log2(mScreenSize.y / ref.y);
  // Blending logarithms lets opposite ratios cancel: width ratio 2, height ratio 0.5 and m 0.5
  // give exp2(1 + (-1 - 1) * 0.5) = 1.
  const float s = std::exp2(logW + (logH - logW) * m);
  return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

UILayout Canvas::RootLayout() const {
  UILayout l;
  l.Rect.Max = Size();
  return l;
}

void Canvas::OnEnable() {
  if (Scene* s = GetScene()) s->GetSystem<UIEventSystem>().RegisterCanvas(this);
}

void Canvas::OnDisable() {
  if (Scene* s = GetScene())
    if (auto* ui = s->FindSystem<UIEventSystem>()) ui->UnregisterCanvas(this);
}

void Canvas::OnDestroy() { OnDisable(); }

}  // namespace engine
