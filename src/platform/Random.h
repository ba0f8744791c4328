#pragma once
// The game's one random generator: seeded once, uniform draws.
#include <cmath>
#include <cstdint>
#include <random>

class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}
    static Random fromClock();

    // A uniform number r with 0 <= r < 1.
    double next() { return double(m_engine() >> 11) * 0x1.0p-53; }
    // A whole number from 1 to n, floor(r * n + 1).
    int draw(int n) { return int(std::floor(next() * n + 1)); }

private:
    std::mt19937_64 m_engine;
};
