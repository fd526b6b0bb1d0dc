// The speed levels at which the computer plays (Slow, Normal, Fast) and the tick period of each.
#pragma once

#include <cstdint>

constexpr int32_t SPEED_LEVEL_COUNT = 3;
constexpr int32_t SPEED_LEVEL_NORMAL = 1;
constexpr uint32_t SPEED_INTERVAL_MS[SPEED_LEVEL_COUNT] = {1500, 700, 300};

// A stored level may be any integer; only these three have a period, and any other keeps the
// current one while it stays stored as it is.
constexpr bool IsSpeedLevel(int32_t nLevel)
{
    return nLevel >= 0 && nLevel < SPEED_LEVEL_COUNT;
}

// The tick period when nothing else has been set (the Normal speed).
constexpr uint32_t DEFAULT_INTERVAL_MS = SPEED_INTERVAL_MS[SPEED_LEVEL_NORMAL];
