#pragma once
// A template is a named builder: "a copy of the template" is a call that makes a
// fresh node tree with its components wired, the way a designer's prefab would.
#include <functional>
#include <string>

namespace engine {

class Node;
class Scene;

struct Template {
  std::string Name;
  std::function<Node*(Scene&, Node* parent)> Build;

  explicit operator bool() const { return static_cast<bool>(Build); }
};

}  // namespace engine
