/*
 * Keeps the reload request as one flag in a scene system; requests made before a take merge into
 * one, and a scene without the system has none.
 */
#include "tools/SceneReload.h"

#include <spdlog/spdlog.h>

void SceneReload::Request(engine::Scene& scene) {
  spdlog::info("SceneReload : the scene '{}' will be loaded again", scene.Name());
  scene.GetSystem<SceneReload>().mRequested = true;
}

bool SceneReload::IsRequested(const engine::Scene& scene) {
  const SceneReload* r = scene.FindSystem<SceneReload>();
  return r && r->mRequested;
}

bool SceneReload::Take(engine::Scene& scene) {
  SceneReload* r = scene.FindSystem<SceneReload>();
  if (!r || !r->mRequested) return false;
  r->mRequested = false;
  return true;
}
