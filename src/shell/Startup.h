#pragma once
// Opening the game database before the main window shows: a database the game cannot use
// is reported in a message box and the program leaves with a non-zero status.
//
// For tests that run the real program without anyone at the screen, the environment
// variable TRIBULON_UNATTENDED_START (any value) makes the start-up unattended: the
// start-up message goes to standard error instead of a message box (which is answered at
// once), a line "Tribulon: base de datos <path>" tells which file the game opened, and a
// game whose database is fine leaves with status 0 as soon as its event loop runs, that is
// right after its main window is up. Nothing else changes.
#include "data/GameDatabase.h"

#include <memory>

class Dialogs;

// The variable that makes the start-up unattended (see above).
inline constexpr const char *kUnattendedStartVariable = "TRIBULON_UNATTENDED_START";

// Returns the open database, or nullptr after telling the player what is wrong. The
// player's data folder keeps the database when the program folder cannot be written;
// without dataFolder it is GameDatabase::playerDataFolder().
std::unique_ptr<GameDatabase> openGameDatabase(const QString &programFolder, Dialogs &dialogs);
std::unique_ptr<GameDatabase> openGameDatabase(const QString &programFolder, const QString &dataFolder, Dialogs &dialogs);
