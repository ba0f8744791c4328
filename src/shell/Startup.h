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

#include <QString>
#include <QStringList>
#include <future>
#include <memory>

class Dialogs;

// The variable that makes the start-up unattended (see above).
inline constexpr const char *kUnattendedStartVariable = "TRIBULON_UNATTENDED_START";

// The start-up check of the database file (GameDatabase::prepare: finding it, putting it in
// order, checking its tables and rules), begun on a thread of its own as soon as this is
// made, so that the program can go on with its own start-up meanwhile. The player's data
// folder keeps the database when the program folder cannot be written; without dataFolder
// it is GameDatabase::playerDataFolder().
class DatabaseCheck {
public:
    explicit DatabaseCheck(const QString &programFolder);
    DatabaseCheck(const QString &programFolder, const QString &dataFolder);
    DatabaseCheck(const DatabaseCheck &) = delete;
    DatabaseCheck &operator=(const DatabaseCheck &) = delete;
    ~DatabaseCheck();

    // Waits for the check: the problems found (none when the file can be used), and the
    // file's path. Once only. `notice`: what the player must be told even so (a damaged
    // copy of theirs was made again), or nothing.
    QStringList problems(QString *path, QString *notice = nullptr);

private:
    QString m_path;
    QString m_notice;
    std::future<QStringList> m_problems;
};

// Returns the open database, or nullptr after telling the player what is wrong.
std::unique_ptr<GameDatabase> openGameDatabase(DatabaseCheck &check, Dialogs &dialogs);
std::unique_ptr<GameDatabase> openGameDatabase(const QString &programFolder, Dialogs &dialogs);
std::unique_ptr<GameDatabase> openGameDatabase(const QString &programFolder, const QString &dataFolder, Dialogs &dialogs);
