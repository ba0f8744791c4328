#pragma once
// The game as the build made it: its database and its reader of Access files.
#include "data/GameDatabase.h"
#include "data/JetImport.h"
#include "data/TablasDelJuego.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// The game's reader of Access files, as built beside the game.
jet::ReaderProgram mdbReader();
// Puts the reader into a program folder made by a test, as it stands beside the game.
bool linkMdbReader(const QString &programFolder);

// The built game database and run-time folder.
QString builtDatabase();
// Copies the built database to `path`.
void copyBuiltDatabase(const QString &path);

// A copy of the built database in a folder of its own, open, with its rows.
struct CopiedDatabase {
    CopiedDatabase();
    QString path() const { return dir.filePath(QStringLiteral("Juego.db")); }
    QTemporaryDir dir;
    GameDatabase db;
    std::unique_ptr<TablasDelJuego> tablas;
};
