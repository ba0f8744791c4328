#pragma once
// A board of texts only, for the match's tests: question k asks "Pregunta k" and is
// answered "Bien k" (the wrong ones: "Mal a", "Mal b", "Mal c").
#include "model/Tablero.h"

inline Tablero tableroDeTextos()
{
    Tablero t;
    for (int c = 0; c < 6; ++c)
        t.categorias[size_t(c)] = {std::nullopt, QStringLiteral("Categoría %1").arg(c)};
    for (int k = 0; k < 30; ++k)
        t.preguntas[size_t(k)] = {std::nullopt, QStringLiteral("Pregunta %1").arg(k),
                                  {QStringLiteral("Bien %1").arg(k), QStringLiteral("Mal a"), QStringLiteral("Mal b"),
                                   QStringLiteral("Mal c")}};
    return t;
}
