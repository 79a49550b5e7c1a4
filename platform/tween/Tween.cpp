/*
 * Carries out the calls of a tween handle on the record the manager holds for it. Each call
 * resolves index and generation through the manager first, or passes both on, and a failed lookup
 * ends it quietly. Simple settings and play flags are written straight into the record, while
 * completing, killing, rewinding and jumping are left to the manager. Settings that shape the
 * timeline are refused once the record is Locked, and most play controls are refused for a nested
 * tween, whose sequence drives it.
 */
#include "platform/tween/Tween.h"

#include <limits>
#include <utility>

#include "platform/tween/TweenManager.h"

namespace engine {

bool Tween::IsActive() const { return (mManager ? mManager->Find(mIndex, mGeneration) : nullptr) != nullptr; }

bool Tween::IsPlaying() const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  if (!r) return false;
  // The flags are read from the outermost owner, since pausing a sequence changes its own record
  // and not those of the tweens inside it.
  const auto& root = mManager->R(mManager->RootOf(mIndex));
  return root.Playing && !root.Complete;
}

bool Tween::IsComplete() const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  return r && r->Complete;
}

bool Tween::IsNested() const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  return r && r->Nested;
}

bool Tween::IsFresh() const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  return r && !r->Locked;
}

float Tween::Elapsed(bool includeLoops) const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  if (!r) return 0.0f;
  if (!includeLoops) return r->Position;
  // At the end of a loop Position still equals Duration although that loop is already counted, so
  // one is taken off. Three finished loops of 2 seconds give 2 * 2 + 2 = 6, not 8. In mid-loop
  // nothing is taken off: one loop done and Position 0.5 give 2.5.
  const int loops = r->Position >= r->Duration && r->CompletedLoops > 0 ? r->CompletedLoops - 1 : r->CompletedLoops;
  return static_cast<float>(loops) * r->Duration + r->Position;
}

float Tween::Duration(bool includeLoops) const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  if (!r) return 0.0f;
  if (!includeLoops) return r->Duration;
  if (r->Loops < 0) return std::numeric_limits<float>::infinity();
  return r->Duration * static_cast<float>(r->Loops);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  if (!r) return 0.0f;
  // A tween without length would divide by zero, so it is either not done or fully done.
  if (r->Duration <= 0.0f) return r->Complete ? 1.0f : 0.0f;
  // Endless loops have an infinite total that would make every answer 0, so the progress of the
  // current loop is given instead. With 4 loops of 2 seconds, one done and Position 1, the line
  // below gives 3 / 8 = 0.375.
  if (!includeLoops || r->Loops < 0) return r->Position / r->Duration;
  return Elapsed(true) / Duration(true);
}

int Tween::CompletedLoops() const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  return r ? r->CompletedLoops : 0;
}

const void* Tween::Target() const {
  const auto* r = (mManager ? std::as_const(*mManager).Find(mIndex, mGeneration) : nullptr);
  // Targets sit in an array of their own beside the records, under the same index.
  return r ? mManager->mTargets[mIndex] : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr)) r->Curve = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (r && !r->Locked) {
    // Negative and NaN delays both fail the comparison and become 0, which also marks the delay as
    // done two lines below.
    r->Delay = seconds > 0.0f ? seconds : 0.0f;
    r->ElapsedDelay = 0.0f;
    r->DelayDone = r->Delay <= 0.0f;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (r && !r->Locked) {
    // Any negative count is stored as -1, so Loops is never 0 and a negative value has the single
    // meaning of endless.
    r->Loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
    r->Loop = type;
  }
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr)) r->Unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (r && !r->Started) r->Relative = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (r && !r->Nested) r->AutoKill = autoKill;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  // Goes through the manager instead of writing the array directly, unlike the settings kept in
  // the record.
  if (mManager && mManager->Find(mIndex, mGeneration)) mManager->Retarget(mIndex, target);
  return *this;
}

// The hook member and its HOOK_ flag must name the same event, here and in the four setters that
// follow.
Tween& Tween::OnStart(TweenCallback fn) {
  if (mManager)
    mManager->SetHook(mIndex, mGeneration, &TweenManager::Hooks::Start, TweenManager::HOOK_START, std::move(fn));
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback fn) {
  if (mManager)
    mManager->SetHook(mIndex, mGeneration, &TweenManager::Hooks::Update, TweenManager::HOOK_UPDATE, std::move(fn));
  return *this;
}

Tween& Tween::OnStepComplete(TweenCallback fn) {
  if (mManager)
    mManager->SetHook(mIndex, mGeneration, &TweenManager::Hooks::Step, TweenManager::HOOK_STEP, std::move(fn));
  return *this;
}

Tween& Tween::OnComplete(TweenCallback fn) {
  if (mManager)
    mManager->SetHook(mIndex, mGeneration, &TweenManager::Hooks::Complete, TweenManager::HOOK_COMPLETE, std::move(fn));
  return *this;
}

Tween& Tween::OnKill(TweenCallback fn) {
  if (mManager)
    mManager->SetHook(mIndex, mGeneration, &TweenManager::Hooks::Kill, TweenManager::HOOK_KILL, std::move(fn));
  return *this;
}

void Tween::Kill(bool complete) {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (!r) return;
  // Held until Kill returns, so it spans both the completion and the kill.
  TweenManager::Busy busy(*mManager);
  if (complete && !r->Nested) {
    mManager->CompleteIndex(mIndex, false);
    // Completing can already have killed the tween, through auto-kill for instance. Without this
    // check KillIndex would act on a slot that is dead or belongs to a newer tween.
    if (!mManager->Alive(mIndex, mGeneration)) return;
  }
  mManager->KillIndex(mIndex);
}

void Tween::Complete(bool withCallbacks) {
  if (mManager && mManager->Find(mIndex, mGeneration)) mManager->CompleteIndex(mIndex, withCallbacks);
}

void Tween::Pause() {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (r && !r->Nested) r->Playing = false;
}

void Tween::Play() {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (!r || r->Nested || r->Playing) return;
  // Backwards there must be something left to undo; forwards the end must not have been reached. A
  // finished tween kept alive therefore ignores Play but accepts PlayBackwards.
  const bool canMove = r->Backwards ? (r->CompletedLoops > 0 || r->Position > 0.0f) : !r->Complete;
  if (!canMove) return;
  r->Playing = true;
  // Played forwards again from the very start: a timeline callback at 0 fires again.
  if (!r->Backwards && r->CompletedLoops == 0 && r->Position <= 0.0f) r->FreshCycle = true;
}

void Tween::PlayForward() {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (!r || r->Nested) return;
  // Set before Play, whose test depends on the direction. On a tween already running Play returns
  // early, and this line alone turns it around.
  r->Backwards = false;
  Play();
}

void Tween::PlayBackwards() {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (!r || r->Nested) return;
  r->Backwards = true;
  Play();
}

void Tween::Restart(bool includeDelay) {
  auto* r = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr);
  if (!r || r->Nested) return;
  r->Backwards = false;
  mManager->RewindIndex(mIndex, includeDelay);
  // Looked up again instead of reusing r, so a tween that did not survive the rewind is left
  // alone. Playing is set last, whatever state the rewind leaves.
  if (auto* again = (mManager ? mManager->Find(mIndex, mGeneration) : nullptr)) again->Playing = true;
}

void Tween::Rewind(bool includeDelay) {
  if (mManager && mManager->Find(mIndex, mGeneration)) mManager->RewindIndex(mIndex, includeDelay);
}

void Tween::Goto(float seconds, bool andPlay) {
  if (mManager && mManager->Find(mIndex, mGeneration)) mManager->GotoIndex(mIndex, seconds, andPlay);
}

}  // namespace engine
