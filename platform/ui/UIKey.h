#pragma once
// Editing keys that the keyboard backend passes to the focused text field.
namespace engine {

enum class UIKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

}  // namespace engine
