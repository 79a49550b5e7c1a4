/*
 * Plays a delayed scale pulse on the line's mesh and clears it when the line goes back to the
 * pool.
 */
#include "level/LevelEndLine.h"

#include "platform/core/Node.h"
#include "platform/tween/TweenManager.h"

namespace {
const glm::vec3 PUNCHED_SCALE{1.08f, 1.08f, 1.48f};
}

void LevelEndLine::PunchScale(int i) {
  if (!Mesh) return;
  mPunch.Kill();
  Mesh->SetLocalScale(1.0f);
  engine::TweenManager& tm = engine::TweenManager::Of(Mesh);
  // The second loop runs backwards, so the mesh ends at scale 1 again; i = 3 waits 0.09 s.
  mPunch = tm.LocalScale(Mesh, PUNCHED_SCALE, PUNCH_TIME)
               .SetLoops(2, engine::LoopType::Yoyo)
               .SetDelay(static_cast<float>(i) * PUNCH_DELAY_STEP);
}

void LevelEndLine::OnDeSpawn() {
  // A line back in the pool must not come out mid-pulse.
  mPunch.Kill();
  if (Mesh) Mesh->SetLocalScale(1.0f);
  LevelEndStep = nullptr;
}
