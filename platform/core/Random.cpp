#include "platform/core/Random.h"

namespace engine {

// The batch loops of the Mersenne Twister. Where the processor has AVX2 they
// are compiled twice and the loader picks the wider one once at start-up: the
// same integer operations and the same exact conversions on four values at a
// time instead of two, so both give the same numbers bit for bit.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#define CASHPRESS_WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define CASHPRESS_WIDE_LOOPS
#endif

struct MersenneTwisterBatch {
  using result_type = MersenneTwister64::result_type;
  static constexpr std::size_t N = MersenneTwister64::N;
  static constexpr std::size_t M = MersenneTwister64::M;

  CASHPRESS_WIDE_LOOPS static void Twist(result_type* x) {
    std::size_t i = 0;
    for (; i < N - M; ++i) x[i] = MersenneTwister64::Twist(x[i], x[i + 1], x[i + M]);
    for (; i < N - 1; ++i) x[i] = MersenneTwister64::Twist(x[i], x[i + 1], x[i + M - N]);
    x[N - 1] = MersenneTwister64::Twist(x[N - 1], x[0], x[M - 1]);
  }

  CASHPRESS_WIDE_LOOPS static void ToUnit(const result_type* x, float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const result_type v = MersenneTwister64::Temper(x[i]) >> 11;
      const double d = static_cast<double>(static_cast<std::int32_t>(v >> 31)) * 2147483648.0 +
                       static_cast<double>(static_cast<std::int32_t>(v & 0x7fffffffu));
      out[i] = static_cast<float>(d) * (1.0f / 9007199254740991.0f);
    }
  }
};

void MersenneTwister64::Refill() {
  MersenneTwisterBatch::Twist(mX);
  mP = 0;
}

void MersenneTwister64::FillUnit(float* out, std::size_t count) {
  while (count > 0) {
    if (mP >= N) Refill();
    const std::size_t take = count < N - mP ? count : N - mP;
    MersenneTwisterBatch::ToUnit(mX + mP, out, take);
    mP += take;
    out += take;
    count -= take;
  }
}

}  // namespace engine
