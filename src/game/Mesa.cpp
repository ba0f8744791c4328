#include "game/Mesa.h"

#include "data/Paquetes.h"
#include "data/TablasDelJuego.h"

#include <QDateTime>

#include <cstdio>

Tablero sortearTablero(const Mesa &mesa)
{
    if (!mesa.paquetes)
        return sortearTablero(mesa.tablas, mesa.random);
    return mesa.paquetes->sortearTablero(mesa.random);
}

void anotarHecha(const Mesa &mesa, const PreguntaDelTablero &pregunta)
{
    if (!mesa.paquetes || pregunta.enHistorial.isEmpty())
        return;
    QString error;
    if (!mesa.paquetes->anotarHecha(enJuego(pregunta), QDateTime::currentMSecsSinceEpoch(), &error)) {
        std::fprintf(stderr, "Tribulon: no se pudo anotar la pregunta hecha: %s\n", qPrintable(error));
        std::fflush(stderr);
    }
}
