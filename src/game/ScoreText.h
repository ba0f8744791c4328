#pragma once
// The texts in which the game shows a total: a dollar sign and the total as a plain
// number (no thousands separator, leading minus when negative).
#include "data/Score.h"

#include <QString>

namespace puntos {

// What a score label shows before its first update.
inline QString inicial() { return QStringLiteral("$ 0000.00"); }
// The single-player board: "$ 300".
inline QString tablero(int total) { return QStringLiteral("$ ") + plainNumber(total); }
// The two-player board, own total: "$ 300.00".
inline QString propio(int total) { return QStringLiteral("$ ") + plainNumber(total) + QStringLiteral(".00"); }
// The two-player board, the opponent's total: "$300.00".
inline QString rival(int total) { return QStringLiteral("$") + plainNumber(total) + QStringLiteral(".00"); }
// The final windows: "Puntaje Final: $300.00".
inline QString final(int total) { return QStringLiteral("Puntaje Final: $") + plainNumber(total) + QStringLiteral(".00"); }

} // namespace puntos
