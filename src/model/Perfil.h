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
