#pragma once
// A player as the character window hands it to a game: the chosen character (its
// IDPersonaje, also the number of its picture) and the name the player typed.
#include <QString>

struct Perfil {
    // The longest name the name prompt takes: it fits the name boxes and the honour roll.
    static constexpr int kMaxNombre = 15;

    int personaje = 0;
    QString nombre;
};

// What a name may be, wherever a player types one: the game takes it without the spaces at
// either end; then it must not be empty, nor a text that the line between two computers
// keeps for its own notices (the other computer would take the name for the notice, and
// the game could never start).
struct NombreEscrito {
    QString nombre;   // as the game takes it
    QString rechazo;  // why it cannot be taken, in words for the player; empty when it can
    bool valido() const { return rechazo.isEmpty(); }
};
NombreEscrito tomarNombre(const QString &escrito);
