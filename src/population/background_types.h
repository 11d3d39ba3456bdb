#pragma once

#include <cstdint>

// Looks of a level's background, for the designer's bookkeeping.
enum class BackgroundTypes : int32_t { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6, H = 7 };
