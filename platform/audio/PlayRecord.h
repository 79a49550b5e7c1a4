#pragma once
// One play request as the recording output saw it.
#include <cstdint>
#include <string>

namespace engine {

struct PlayRecord {
  std::string Clip;
  float Volume = 1.0f;
  bool Loop = false;
  bool OneShot = false;
  const void* Source = nullptr;
  double Time = 0.0;           // the output's clock (the sum of Advance calls)
  std::uint64_t Sequence = 0;  // 1 for the first play since the last Clear
};

}  // namespace engine
