#pragma once
namespace engine {
class Scene;
}
// Makes sure the scene has an input event system: when there is none, creates a
// node "EventSystem" carrying one (navigation on, drag threshold 10 px).
void EnsureUIEventSystem(engine::Scene& scene);
