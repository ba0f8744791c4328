#pragma once
// Where a match that keeps an honour roll writes its final total: the game database in the
// program, anything a test likes.
#include <QString>

class CuadroDeHonor {
public:
    enum class Entrada { Entro, NoEntro, Fallo };
    virtual ~CuadroDeHonor() = default;
    // A final score enters the roll when it beats the lowest one kept; on failure the roll
    // stays as it was and `error` holds the reason.
    virtual Entrada entrarAlCuadro(const QString &jugador, int puntaje, QString *error = nullptr) = 0;
};
