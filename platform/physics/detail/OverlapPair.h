#pragma once
// Two overlapping volumes, each as (slot, generation) packed in 64 bits. The
// lower key comes first, so a sorted array of pairs has one order only and two
// steps' arrays can be diffed in one pass.
#include <cstdint>

namespace engine::detail {

inline std::uint64_t MakeSlotKey(std::uint32_t slot, std::uint32_t generation) {
  return (static_cast<std::uint64_t>(slot) << 32) | generation;
}
inline std::uint32_t KeySlot(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
inline std::uint32_t KeyGeneration(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

struct OverlapPair {
  std::uint64_t A = 0;
  std::uint64_t B = 0;

  static OverlapPair Of(std::uint64_t x, std::uint64_t y) { return x < y ? OverlapPair{x, y} : OverlapPair{y, x}; }
  friend bool operator<(const OverlapPair& l, const OverlapPair& r) { return l.A != r.A ? l.A < r.A : l.B < r.B; }
  friend bool operator==(const OverlapPair& l, const OverlapPair& r) { return l.A == r.A && l.B == r.B; }
};

}  // namespace engine::detail
