#pragma once
// Random input for the line protocol: well-formed set-up and game streams from either
// side, cut into reads of random sizes or joined into one, with noise mixed in; checks
// that the framer, the set-up counter and the game decoder never crash or stall and that
// every well-formed stream comes out as it went in, whatever the cuts.
#include <QString>
#include <cstdint>

struct LinkFuzzResult {
    std::uint64_t inputs = 0;       // streams fed
    std::uint64_t wellFormed = 0;   // of which without noise, checked unit by unit
    std::uint64_t messages = 0;     // game messages decoded from well-formed streams
    QString failure;                // empty when every check held
};

LinkFuzzResult fuzzLink(std::uint64_t seed, std::uint64_t inputs);
