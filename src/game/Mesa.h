#pragma once
// What a mode's controller works with: the windows' context, the message boxes, the main
// window's status bar, the rows of the game database, the question sets in play with the
// history of the questions asked, the random generator, the clock of the rules, the ways
// to join another computer and the end of the program. The main window hands it over when
// a game begins.
#include "model/Tablero.h"

#include <functional>

class Clock;
class Dialogs;
class GameContext;
class Paquetes;
class Random;
class StatusPanels;
class TablasDelJuego;
class Transports;

struct Mesa {
    GameContext &ctx;
    Dialogs &dialogs;
    StatusPanels &panels;
    TablasDelJuego &tablas;
    Random &random;
    Clock &clock;
    Transports *transports = nullptr;
    // Ends the program at once with the given status.
    std::function<void(int)> quit;
    // The single-player board draws from the sets in play and records each question it
    // shows; without them (null), it draws the game's own questions and records nothing.
    Paquetes *paquetes = nullptr;
    // The single-player game's time to answer, in seconds: the game's own 5, or more for
    // those who need it (the game then stays out of the honour roll).
    int segundosParaContestar = 5;
};

// A new game's board: from the sets in play, least recently asked first, when the table
// has them; from the game's own questions otherwise.
Tablero sortearTablero(const Mesa &mesa);

// Records that a question of the board was shown, for the order of later boards. The
// history only orders later boards: a game goes on without it.
void anotarHecha(const Mesa &mesa, const PreguntaDelTablero &pregunta);
