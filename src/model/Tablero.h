#pragma once
// The board of a game: six categories and thirty questions worth $100 to $500 by row.
// Each question carries its texts; its key in the game database is its identity where it
// has one (only keys travel between two computers). A question of the player's packs has
// no key: it plays from its texts alone. The boards are drawn where their questions are
// kept: from the game database (data/TablasDelJuego.h) and from the question sets in play
// (data/Paquetes.h).
#include <QString>
#include <array>
#include <optional>

struct CategoriaDelTablero {
    std::optional<int> clave;  // IdCategoria; none for a pack's category
    QString nombre;
};

struct PreguntaDelTablero {
    std::optional<int> clave;  // IdPregunta; none for a pack's question
    QString pregunta;
    std::array<QString, 4> respuestas;  // the right one first, then the three wrong ones
    // Its key in the history of the questions asked (data/Paquetes.h); empty on a board
    // whose questions are not recorded (the two-player game's).
    QString enHistorial;
};

struct Tablero {
    std::array<CategoriaDelTablero, 6> categorias;  // columns 0 to 5
    std::array<PreguntaDelTablero, 30> preguntas;   // button k: column k / 5, row k % 5
};

// The points of question button k: $100 to $500 by row.
inline int valorDe(int k) { return 100 * (k % 5 + 1); }
