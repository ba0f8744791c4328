#pragma once
// Opening the game database before the main window shows: a database the game cannot use
// is reported in a message box and the program leaves with a non-zero status.
#include "data/GameDatabase.h"

#include <memory>

class Dialogs;

// Returns the open database, or nullptr after telling the player what is wrong.
std::unique_ptr<GameDatabase> openGameDatabase(const QString &programFolder, Dialogs &dialogs);
