// A fixed integer hash, shared by the picture generator (the grain of the plush) and the tests that draw
// noise: the same input gives the same bits on every run and every machine.
#pragma once

#include <cstdint>

inline uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
