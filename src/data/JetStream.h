#pragma once
// How the reader program hands the tables of an Access file back to the game: a reply on
// its standard output, closed by a mark so that a reader that dies half-way is never taken
// at its word.
#include "data/JetImport.h"

#include <QDataStream>

namespace jet {

constexpr quint32 kEndOfReply = 0x4a455421;

QDataStream &operator<<(QDataStream &s, const Database &db);
void readDatabase(QDataStream &s, Database *db);

} // namespace jet
