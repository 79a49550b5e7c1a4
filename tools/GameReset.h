#pragma once
// What both "reset all" controls (the debug options and the capture tool) do
// before the store is wiped: the services that outlive a scene (advertising,
// the social counters) forget their state, so the scene loaded next starts as a
// fresh install and nothing of the old run is written into the wiped store
// while the old scene is taken down.
class GameManager;

class GameReset {
 public:
  GameReset() = delete;

  static void ClearServices(GameManager* gameManager);
};
