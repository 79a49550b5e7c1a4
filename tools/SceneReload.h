#pragma once
// A request to load the active scene again from scratch (a reset game starts
// over as if the app had just been opened). The request is only recorded here;
// whoever owns the scenes carries it out between frames, because a scene cannot
// be torn down while its own frame runs.
#include "platform/core/Scene.h"

class SceneReload : public engine::SceneSystem {
 public:
  explicit SceneReload(engine::Scene& /*scene*/) {}

  static void Request(engine::Scene& scene);
  static bool IsRequested(const engine::Scene& scene);
  // True once for each request, which it clears.
  static bool Take(engine::Scene& scene);

 private:
  bool mRequested = false;
};
