#pragma once
// Two real sessions playing each other over a line that damages what it carries: whole
// messages lost, doubled or delivered again a moment later, single bytes lost or added. Each side's
// player is an automaton that always acts when it can (picks a port, chooses, presses,
// answers, closes its answer window) after a human's delay, and each side's board appears
// 5.4 s after its set-up, as the windows would have it. Time is a virtual clock.
//
// Every run must end with both sides having finished the same game (the same thirty
// questions, the same totals on both screens), or with both players told that the
// connection failed. A run stalls when nothing is left to happen (nothing on the line, no
// timer running on either side, no player with anything to do) and a side has neither
// finished nor told its player; that is a failure, and so is a run that never comes to rest.
#include <QString>
#include <cstdint>

struct DuelFuzzResult {
    int runs = 0;
    int agreed = 0;   // both sides finished the same game
    int told = 0;     // both players were told the connection failed
    int damaged = 0;    // runs in which the line damaged something
    int recovered = 0;  // damaged runs that still finished alike
    int toldInGame = 0; // runs told after the set-up had completed
    int faults = 0;   // damages done by the line in all
    QString failure;  // empty when every run ended well
};

// `database` is a game database both sides use. Damage hits a line write with
// `faultChance` (0 to 1), never two of the last `spacing` writes, from a random write of
// the run on (the set-up, or some question of the game).
DuelFuzzResult fuzzDuel(const QString &database, std::uint64_t seed, int runs, double faultChance = 0.08,
                        int spacing = 4);
