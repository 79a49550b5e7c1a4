#include "platform/core/Component.h"

#include "platform/core/Scene.h"

namespace engine {

Component::~Component() = default;

const Time& Component::GetTime() const { return GetScene()->GetTime(); }

void Component::SetEnabled(bool enabled) {
  if (mEnabled == enabled) return;
  mEnabled = enabled;
  if (Scene* s = GetScene()) s->SyncLive(this);
  if (mNode && mNode->ActiveInHierarchy()) {
    if (enabled)
      OnEnable();
    else
      OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Scene* s = GetScene();
  // An inactive object cannot start routines: they would never be stopped by
  // its deactivation and could run on a pooled object's next life.
  if (!s || !mNode->ActiveInHierarchy()) return {};
  return s->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (Scene* s = GetScene()) s->Routines().Stop(handle);
  handle.Reset();
}

void Component::StopAllRoutines() {
  if (mRoutineCount == 0) return;
  if (Scene* s = GetScene()) s->Routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  Scene* s = GetScene();
  return s && s->Routines().IsRunning(handle);
}

}  // namespace engine
