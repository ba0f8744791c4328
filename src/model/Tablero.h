#pragma once
// The board of a game: six categories and thirty questions worth $100 to $500 by row.
// Each question carries its texts; its key in the game database is its identity where it
// has one (only keys travel between two computers).
#include <QString>
#include <array>
#include <optional>

class Random;
class TablasDelJuego;

struct CategoriaDelTablero {
    std::optional<int> clave;  // IdCategoria
    QString nombre;
};

struct PreguntaDelTablero {
    std::optional<int> clave;  // IdPregunta
    QString pregunta;
    std::array<QString, 4> respuestas;  // the right one first, then the three wrong ones
};

struct Tablero {
    std::array<CategoriaDelTablero, 6> categorias;  // columns 0 to 5
    std::array<PreguntaDelTablero, 30> preguntas;   // button k: column k / 5, row k % 5
};

// The draw of a board from the game database: six different categories out of the
// playable ones (every category but the last, reserved row) and, for each, five different
// questions out of its first ten, in the order of the questions' category index.
Tablero sortearTablero(TablasDelJuego &tablas, Random &rnd);

// The points of question button k: $100 to $500 by row.
inline int valorDe(int k) { return 100 * (k % 5 + 1); }
