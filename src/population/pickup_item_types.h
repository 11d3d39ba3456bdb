#pragma once

#include <cstdint>

// Kinds of typed pickup.
enum class PickupItemTypes : int32_t { None = 0, Fuel = 1 };
