#pragma once
// The board of a game: six categories and thirty questions worth $100 to $500 by row.
// Each question carries its texts; its key in the game database is its identity where it
// has one (only keys travel between two computers). A question of the player's packs has
// no key: it plays from its texts alone.
#include "data/Paquetes.h"

#include <QHash>
#include <QString>
#include <array>
#include <optional>

class Random;
class TablasDelJuego;

struct CategoriaDelTablero {
    std::optional<int> clave;  // IdCategoria; none for a pack's category
    QString nombre;
};

struct PreguntaDelTablero {
    std::optional<int> clave;  // IdPregunta; none for a pack's question
    QString pregunta;
    std::array<QString, 4> respuestas;  // the right one first, then the three wrong ones
    // Its key in the history of the questions asked (PreguntaEnJuego::clave); empty on a
    // board whose questions are not recorded (the two-player game's).
    QString enHistorial;
};

struct Tablero {
    std::array<CategoriaDelTablero, 6> categorias;  // columns 0 to 5
    std::array<PreguntaDelTablero, 30> preguntas;   // button k: column k / 5, row k % 5
};

// The draw of a board from the game database: six different categories out of the
// playable ones (every category but the last, reserved row) and, for each, five different
// questions out of its first ten, in the order of the questions' category index.
Tablero sortearTablero(TablasDelJuego &tablas, Random &rnd);

// The draw of a single-player board from the categories in play (Paquetes): six categories
// with six different names (compared as content::plainText), drawn evenly among
// `categorias.enJuego`, or all of those when they give fewer than six names, the rest then
// drawn among `categorias.relleno` and the columns shuffled. Of each category, the first five
// of its pool in the order of ordenParaElSorteo (never asked first, then the least recently
// asked), placed on its $100 to $500 buttons in random order. Only when both lists together
// give fewer than six names (a game database whose categories share a name) does a name
// come twice; columns stay empty only when they hold fewer than six categories.
Tablero sortearTablero(const Paquetes::ParaElTablero &categorias, const QHash<QString, qint64> &hechas, Random &rnd);

// A question of the board as the history of the questions asked takes it.
PreguntaEnJuego enJuego(const PreguntaDelTablero &p);

// The points of question button k: $100 to $500 by row.
inline int valorDe(int k) { return 100 * (k % 5 + 1); }
