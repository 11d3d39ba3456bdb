/*
 * Keeps one process-wide PCG32 state from which every draw is taken, so the order of calls decides
 * who gets which number. It seeds itself from the system on first use, and either seed function
 * starts it afresh. The float Range takes one draw; the integer one may take several, or none when
 * the range is empty.
 */
#include "engine/core/random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {
// PCG32 (XSH RR): small, fast and fully specified, so a seed gives the same draws on every
// platform and standard library.
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;

  void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL) {
    state = 0;
    // The increment must be odd for the state to run through all 2^64 values.
    inc = (stream << 1u) | 1u;
    Next();
    state += seed;
    Next();
  }
  uint32_t Next() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // With rot = 0 the mask turns a shift by 32, which is undefined, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

Pcg32& Generator() {
  static Pcg32 generator = [] {
    Pcg32 g;
    std::random_device device;
    const uint64_t seed =
        (static_cast<uint64_t>(device()) << 32) ^ device() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    g.Seed(seed);
    return g;
  }();
  return generator;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  Generator().Seed(seed);
}

void Random::SeedFromSystem() {
  std::random_device device;
  Generator().Seed((static_cast<uint64_t>(device()) << 32) ^ device());
}

uint32_t Random::NextUInt() {
  return Generator().Next();
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Lemire's multiply-and-reject: unbiased for every span below 2^32.
  uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    // This is 2^32 mod span, worked out only when low < span. For span 6 it is 4, so a low half of
    // 0 to 3 is drawn again.
    const auto threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  // For a = 1, b = 7 the draw 0xC0000000 times 6 is 4.5 * 2^32: the high half, 4, gives 5.
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float a, float b) {
  // A 32-bit draw over 2^32 - 1 reaches both 0 and 1 exactly.
  const double unit = static_cast<double>(NextUInt()) / 4294967295.0;
  const double value = static_cast<double>(a) + (static_cast<double>(b) - a) * unit;
  return static_cast<float>(value);
}

}  // namespace engine
