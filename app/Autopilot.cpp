#include "app/Autopilot.h"

#include <spdlog/spdlog.h>

#include "platform/core/Scene.h"
#include "platform/ui/UIEventSystem.h"
#include "scene/GameSession.h"

void Autopilot::Step(GameSession& session) {
  if (!session.InGameScene()) return;
  if (mCooldownFrames > 0) {
    --mCooldownFrames;
    return;
  }
  engine::Scene* scene = session.ActiveScene();
  auto& ui = scene->GetSystem<engine::UIEventSystem>();
  constexpr const char* PLAY = "MainMenu/ButtonPlay";
  if (!ui.IsVisible(PLAY)) return;
  const engine::UIClickResult r = ui.Click(PLAY);
  // A person takes a moment between looking and pressing again.
  mCooldownFrames = 30;
  if (r.Ok()) {
    ++mPresses;
    spdlog::info("Autopilot : pressed {}", PLAY);
  }
}
