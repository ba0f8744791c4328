#include "platform/Random.h"

#include <chrono>

Random Random::fromClock()
{
    std::random_device rd;
    const auto t = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    return Random((std::uint64_t(rd()) << 32) ^ t);
}
