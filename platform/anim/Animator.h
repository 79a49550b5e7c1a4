#pragma once
// A state-machine animation controller reduced to what the game drives: named
// triggers, floats and bools. Poses are procedural, read by whoever animates.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // Returns and clears a set trigger, as a state transition would consume it.
  bool ConsumeTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Every trigger ever set, in order (tools and tests).
  const std::vector<std::string>& TriggerHistory() const { return mHistory; }
  float Speed = 1.0f;

 private:
  struct Param {
    std::string Name;
    float Value = 0.0f;
    bool Trigger = false;
  };
  Param* FindParam(const std::string& name);
  const Param* FindParam(const std::string& name) const;
  Param& Ensure(const std::string& name);
  std::vector<Param> mParams;
  std::vector<std::string> mHistory;
};

// The legacy animation player: plays named clips that the scene registers.
class Animation : public Component {
 public:
  using Clip = std::function<void(Node&)>;
  void AddClip(const std::string& name, Clip clip) { mClips.push_back({name, std::move(clip)}); }
  bool Play(const std::string& name);
  bool Play();  // the first clip
  const std::string& CurrentClip() const { return mCurrent; }
  int PlayCount() const { return mPlayCount; }

 private:
  struct Entry {
    std::string Name;
    Clip Fn;
  };
  std::vector<Entry> mClips;
  std::string mCurrent;
  int mPlayCount = 0;
};

}  // namespace engine
