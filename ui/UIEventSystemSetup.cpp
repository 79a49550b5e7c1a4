#include "ui/UIEventSystemSetup.h"

#include "platform/core/Scene.h"
#include "platform/ui/UIEventSystem.h"

void EnsureUIEventSystem(engine::Scene& scene) {
  if (scene.FindSystem<engine::UIEventSystem>()) return;
  // A node marks it in the hierarchy the way a designer would see it.
  if (!scene.Find("EventSystem")) scene.CreateNode("EventSystem");
  auto& events = scene.GetSystem<engine::UIEventSystem>();
  events.DragThreshold = 10.0f;
}
