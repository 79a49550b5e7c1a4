#pragma once
// One entry of the debug console's options page: a property shown as an
// editable number field, or an action shown as a button. The attributes
// (display name, increment, number range, sort priority) only label and bound
// the entry; the console applies them.
#include <functional>
#include <string>

struct DebugOption {
  enum class Kind { Float, Int, Action };

  std::string Name;  // the member's own name ("PlayerSpeed")
  Kind Type = Kind::Action;

  std::string DisplayName;  // shown in place of Name when set
  float Increment = 1.0f;   // step of the field's - and + buttons
  bool HasRange = false;    // values are kept within Min..Max
  float Min = 0.0f;
  float Max = 0.0f;
  int SortPriority = 0;  // lower first; ties keep their registration order

  std::function<float()> GetFloat;
  std::function<void(float)> SetFloat;
  std::function<int()> GetInt;
  std::function<void(int)> SetInt;
  std::function<void()> Invoke;

  const std::string& Label() const { return DisplayName.empty() ? Name : DisplayName; }
};
