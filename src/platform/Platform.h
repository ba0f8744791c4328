#pragma once
// The services a game reaches the outside world through. Production and tests each
// provide their own; two games in one process each get their own Platform.
#include "platform/Random.h"

#include <QString>
#include <functional>

class Clock;
class Dialogs;
class SoundSystem;
class Transports;

struct Platform {
    Dialogs &dialogs;
    SoundSystem &sound;
    Random &random;
    QString programFolder;
    // Ends the program at once with the given status.
    std::function<void(int)> quit;
    // The ways to join the other computer in a two-player game; none when null.
    Transports *transports = nullptr;
    // The clock of the games' rules and of the line; Qt's own timers when null.
    Clock *clock = nullptr;
};
