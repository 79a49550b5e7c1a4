#include "ui/UIEventSystemSetup.h"

#include "platform/core/Scene.h"

void EnsureUIEventSystem(engine::Scene& scene) {
  if (scene.Find("EventSystem")) return;
  scene.CreateNode("EventSystem");
}
