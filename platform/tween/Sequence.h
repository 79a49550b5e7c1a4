#pragma once
// A timeline of tweens and callbacks, itself a tween (it can loop, be delayed,
// eased as a whole, nested in another sequence, killed). Build it before its
// first update; once it has started, or been nested, additions are refused.
//
//   Sequence s = tm.CreateSequence();
//   s.Append(tm.LocalMoveY(n, 0, 0.08f)).AppendCallback([this] { Stamp(); })
//    .Append(tm.LocalMoveY(n, 1, 0.06f));
//
// Positions are seconds on the sequence's own timeline. A tween's delay becomes a
// gap before it; endless loops of a nested tween count as one loop.
#include <utility>

#include "platform/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the timeline.
  Sequence& Append(Tween t);
  // At the start; everything already there moves later by the tween's length.
  Sequence& Prepend(Tween t);
  // At the same time as the last tween added (0 when there is none).
  Sequence& Join(Tween t);
  Sequence& Insert(float atSeconds, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback fn);
  Sequence& InsertCallback(float atSeconds, TweenCallback fn);

  // The Tween settings again, returning the sequence so a chain keeps its type.
  // A sequence's ease (Linear by default) maps real time onto its timeline.
  Sequence& SetEase(Ease e) {
    Tween::SetEase(e);
    return *this;
  }
  Sequence& SetDelay(float s) {
    Tween::SetDelay(s);
    return *this;
  }
  Sequence& SetLoops(int n, LoopType t = LoopType::Restart) {
    Tween::SetLoops(n, t);
    return *this;
  }
  Sequence& SetUnscaled(bool u = true) {
    Tween::SetUnscaled(u);
    return *this;
  }
  Sequence& SetAutoKill(bool k) {
    Tween::SetAutoKill(k);
    return *this;
  }
  Sequence& SetTarget(const void* t) {
    Tween::SetTarget(t);
    return *this;
  }
  Sequence& OnStart(TweenCallback f) {
    Tween::OnStart(std::move(f));
    return *this;
  }
  Sequence& OnUpdate(TweenCallback f) {
    Tween::OnUpdate(std::move(f));
    return *this;
  }
  Sequence& OnStepComplete(TweenCallback f) {
    Tween::OnStepComplete(std::move(f));
    return *this;
  }
  Sequence& OnComplete(TweenCallback f) {
    Tween::OnComplete(std::move(f));
    return *this;
  }
  Sequence& OnKill(TweenCallback f) {
    Tween::OnKill(std::move(f));
    return *this;
  }

 private:
  friend class TweenManager;
  Sequence(TweenManager* m, std::uint32_t i, std::uint32_t g) : Tween(m, i, g) {}
};

}  // namespace engine
