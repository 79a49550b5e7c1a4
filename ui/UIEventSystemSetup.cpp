#include "ui/UIEventSystemSetup.h"

#include "platform/core/Scene.h"
#include "platform/ui/UIEventSystem.h"

void EnsureUIEventSystem(engine::Scene& scene) {
  // The first canvas of a scene brings its event system along, as the editor
  // does; the node names it in the hierarchy either way.
  if (!scene.Find("EventSystem")) scene.CreateNode("EventSystem");
  if (scene.FindSystem<engine::UIEventSystem>()) return;
  auto& events = scene.GetSystem<engine::UIEventSystem>();
  events.DragThreshold = 10.0f;
}
