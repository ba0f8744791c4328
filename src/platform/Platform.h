#pragma once
// The services a game reaches the outside world through. Production and tests each
// provide their own; two games in one process each get their own Platform.
#include "platform/Random.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class FuenteDeMandos;
class Dialogs;
class FileChooser;
class SoundSystem;
class Telefonos;
class Transports;
class QSettings;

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
    // The file dialogs of the questions window; the platform's own when null.
    FileChooser *archivos = nullptr;
    // The folder of the packs offered to every player of the computer; when none is given,
    // Paquetes::kCarpetaDelEquipo (an empty text: no such folder).
    std::optional<QString> paquetesDelEquipo;
    // The game controllers of the group game; SDL's joysticks when empty.
    std::function<std::unique_ptr<FuenteDeMandos>()> mandos;
    // The phones' server of the group game; the module's (see Telefonos.h) when empty.
    std::function<std::unique_ptr<Telefonos>()> telefonos;
    // The player's settings (the main window's state, the time to answer); none kept when null.
    QSettings *settings = nullptr;
};
