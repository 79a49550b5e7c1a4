/*
 * Builds a sequence's timeline by turning each call into a position in seconds and storing an item
 * there. Tweens go through the manager's AddToSequence, while intervals and callbacks edit the
 * sequence's record directly and so check for themselves that it may still change. Duration
 * doubles as the append cursor: whatever lengthens the timeline also moves the place where the
 * next Append lands.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"

namespace engine {

Sequence& Sequence::Append(Tween t) {
  if (auto* s = mManager ? mManager->Find(mIndex, mGeneration) : nullptr)
    mManager->AddToSequence(mIndex, mGeneration, s->Duration, t, false);
  return *this;
}

Sequence& Sequence::Prepend(Tween t) {
  if (mManager) mManager->AddToSequence(mIndex, mGeneration, 0.0f, t, true);
  return *this;
}

Sequence& Sequence::Join(Tween t) {
  // LastInsert is a start time, where Append uses the end of the timeline, so the joined tween
  // runs alongside the latest one instead of after it.
  if (auto* s = mManager ? mManager->Find(mIndex, mGeneration) : nullptr)
    mManager->AddToSequence(mIndex, mGeneration, s->LastInsert, t, false);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween t) {
  if (mManager) mManager->AddToSequence(mIndex, mGeneration, atSeconds, t, false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto* s = mManager ? mManager->Find(mIndex, mGeneration) : nullptr;
  // A gap needs no item, only a longer timeline: with Duration 0.5, an interval of 0.25 makes the
  // next Append start at 0.75.
  if (s && !s->Started && !s->Locked && !s->Nested && s->Type == TweenManager::Kind::Sequence)
    s->Duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  auto* s = mManager ? mManager->Find(mIndex, mGeneration) : nullptr;
  if (s && !s->Started && !s->Locked && !s->Nested && s->Type == TweenManager::Kind::Sequence) {
    const float by = std::max(0.0f, seconds);
    // Items move by the same amount the timeline grows, which keeps their distance from its end.
    mManager->ShiftItems(*s, by);
    s->Duration += by;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback fn) {
  if (auto* s = mManager ? mManager->Find(mIndex, mGeneration) : nullptr)
    return InsertCallback(s->Duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback fn) {
  auto* s = mManager ? mManager->Find(mIndex, mGeneration) : nullptr;
  // Every refusal, an empty callback included, comes before AllocateItem, so no item is taken that
  // would never be inserted.
  if (!s || s->Started || s->Locked || s->Nested || s->Type != TweenManager::Kind::Sequence || !fn) return *this;
  const float at = std::max(0.0f, atSeconds);
  const std::uint32_t it = mManager->AllocateItem();
  TweenManager::Item& item = mManager->I(it);
  // A callback has no length, so its start and end coincide.
  item.Start = item.End = at;
  item.Fn = std::move(fn);
  mManager->InsertItem(*s, it);
  // A callback inside the timeline leaves its length alone; one at 1.5 on a 1 second timeline
  // stretches it to 1.5.
  s->Duration = std::max(s->Duration, at);
  return *this;
}

}  // namespace engine
