#pragma once
// The game as the build made it: its database and its reader of Access files.
#include "data/JetImport.h"

#include <QString>

// The game's reader of Access files, as built beside the game.
jet::ReaderProgram mdbReader();
// Puts the reader into a program folder made by a test, as it stands beside the game.
bool linkMdbReader(const QString &programFolder);

// The built game database and run-time folder.
QString builtDatabase();
// Copies the built database to `path`.
void copyBuiltDatabase(const QString &path);
