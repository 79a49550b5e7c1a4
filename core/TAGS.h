/*
 * Keeps the tag strings in one place as compile-time constants; the deleted constructor means no
 * object can be created.
 */
#pragma once
// Scene tags that trigger handlers compare against.

struct TAGS {
  TAGS() = delete;

  static constexpr const char* PLAYER = "Player";
  static constexpr const char* INTERACTABLE = "Interactable";
  static constexpr const char* DOUBLE_PRESS_GATE = "DoublePressGate";
  static constexpr const char* ENEMY_PIPE = "EnemyPipe";
  static constexpr const char* TRAMPOLINE = "Trampoline";
};
