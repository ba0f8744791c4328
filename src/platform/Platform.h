#pragma once
// The services a game reaches the outside world through. Production and tests each
// provide their own; two games in one process each get their own Platform.
#include "platform/Random.h"

#include <QString>
#include <functional>

class Dialogs;
class SoundSystem;
class SerialPorts;

struct Platform {
    Dialogs &dialogs;
    SoundSystem &sound;
    Random &random;
    QString programFolder;
    // Ends the program at once with the given status.
    std::function<void(int)> quit;
    // The serial ports of the two-player game; none when null.
    SerialPorts *serial = nullptr;
};
