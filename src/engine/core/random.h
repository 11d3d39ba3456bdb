#pragma once

#include <cstdint>

namespace engine {

// The one shared uniform random generator. Seeded from the system at start; `--seed N` and tests
// seed it for a repeatable sequence. The draws are the same on every platform.
class Random {
 public:
  static void Seed(uint64_t seed);
  static void SeedFromSystem();

  // An integer in [a, b): b excluded; a when b <= a.
  static int Range(int a, int b);
  // A float in [a, b], both ends included.
  static float Range(float a, float b);
  // A float in [0, 1], both ends included.
  static float Value() { return Range(0.0f, 1.0f); }

  // The next raw 32-bit draw.
  static uint32_t NextUInt();
};

}  // namespace engine
