#pragma once
// The outcome of pressing a UI element by path: clicked, or why not.
#include <string>

namespace engine {

enum class UIClickStatus {
  Clicked,
  NotFound,         // no node at that path
  Inactive,         // the node or a parent is inactive
  Hidden,           // no enabled canvas, a group lets touches through, zero size or off screen
  NotInteractable,  // the control or an enclosing group is not interactable
  Covered,          // something else is on top at the element's centre
  NoTarget,         // nothing takes touches at the element's centre
  Busy,             // called from inside another simulated press
};

struct UIClickResult {
  UIClickStatus Status = UIClickStatus::Clicked;
  // Empty when clicked; else begins with "not found", "inactive", "hidden",
  // "not interactable", "covered by <path>", "no target" or "busy".
  std::string Reason;

  bool Ok() const { return Status == UIClickStatus::Clicked; }
  explicit operator bool() const { return Ok(); }
};

}  // namespace engine
