/*
 * Keeps triggers, floats and bools in one list of named values, and plays clips by running their
 * callbacks. The setters add a missing name through Ensure; the other calls never add one. A
 * trigger counts as set while its Trigger mark is true and its value is nonzero.
 */
#include "platform/anim/Animator.h"

namespace engine {

Animator::Param* Animator::FindParam(const std::string& name) {
  for (auto& p : mParams)
    if (p.Name == name) return &p;
  return nullptr;
}
const Animator::Param* Animator::FindParam(const std::string& name) const {
  for (const auto& p : mParams)
    if (p.Name == name) return &p;
  return nullptr;
}
// The reference points into mParams, so it holds only until another name is added, which may move
// the elements.
Animator::Param& Animator::Ensure(const std::string& name) {
  if (Param* p = FindParam(name)) return *p;
  mParams.push_back({name});
  return mParams.back();
}

void Animator::SetTrigger(const std::string& name) {
  Param& p = Ensure(name);
  p.Trigger = true;
  p.Value = 1.0f;
  mHistory.push_back(name);
}
void Animator::ResetTrigger(const std::string& name) {
  if (Param* p = FindParam(name)) p->Value = 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->Trigger && p->Value != 0.0f;
}
bool Animator::ConsumeTrigger(const std::string& name) {
  Param* p = FindParam(name);
  if (!p || !p->Trigger || p->Value == 0.0f) return false;
  // The Trigger mark stays, so a second call returns false until the value is set again.
  p->Value = 0.0f;
  return true;
}
void Animator::SetFloat(const std::string& name, float value) { Ensure(name).Value = value; }
float Animator::GetFloat(const std::string& name, float fallback) const {
  const Param* p = FindParam(name);
  return p ? p->Value : fallback;
}
void Animator::SetBool(const std::string& name, bool value) { Ensure(name).Value = value ? 1.0f : 0.0f; }
bool Animator::GetBool(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->Value != 0.0f;
}

bool Animation::Play(const std::string& name) {
  for (auto& c : mClips)
    if (c.Name == name) {
      mCurrent = name;
      ++mPlayCount;
      // Runs after the name and count are updated, so the callback sees this play; without a
      // callback or node the play still counts.
      if (c.Fn && GetNode()) c.Fn(*GetNode());
      return true;
    }
  return false;
}

bool Animation::Play() { return !mClips.empty() && Play(mClips.front().Name); }

}  // namespace engine
