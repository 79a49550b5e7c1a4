#pragma once
// One place of the ranking board: its node, the name and coin labels, and the
// highlight that marks the player's own place.
namespace engine {
class Node;
class RichText;
}  // namespace engine

struct RankSlot {
  engine::Node* Slot = nullptr;
  engine::RichText* Name = nullptr;
  engine::RichText* Coin = nullptr;
  engine::Node* PlayerBg = nullptr;
};
