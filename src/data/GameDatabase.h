#pragma once
// The open game database: one SQLite connection of its own (two games in one process
// each have theirs) on the file Tablas/Juego.db below the program folder, or on the
// player's own copy of it when the program folder cannot be written (an installed game).
#include "platform/TableCursor.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

class GameDatabase {
public:
    GameDatabase() = default;
    ~GameDatabase();
    GameDatabase(const GameDatabase &) = delete;
    GameDatabase &operator=(const GameDatabase &) = delete;

    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_db.isOpen(); }
    QString path() const { return m_path; }

    std::unique_ptr<TableCursor> openTable(const QString &table, TableCursor::ErrorHandler onError) const;
    QSqlDatabase connection() const { return m_db; }

    // Where the game database lives below the program folder.
    static QString pathIn(const QString &programFolder);
    // The player's own data folder (QStandardPaths::AppDataLocation), which keeps a copy
    // of the game database when the program folder cannot be written.
    static QString playerDataFolder();
    // Where the game keeps its database given the two folders: Tablas/Juego.db below the
    // program folder when that file and its folder can be written (a game run from where
    // it was built or unpacked), otherwise Juego.db in the player's data folder.
    static QString placeIn(const QString &programFolder, const QString &dataFolder);

    // Finds the database the game uses and checks it. When it is not there yet, it is
    // made: the player's copy from the one below the program folder, or an import of an
    // Access file (Tablas/Juego.mdb) left by an older installation; either is checked
    // before it takes its place, so a refused one leaves nothing behind. A player's copy
    // that is there already takes newer content (takeNewerContent). A player's copy that
    // is damaged (empty after a power cut, no database, breaking the rules; not one that is
    // merely busy or out of reach) is put aside with the date in its name and made again
    // from the installed database, keeping its honour roll when all of it can still be
    // read; *notice then tells the player, in Spanish (it stays empty otherwise). Returns
    // the problems that keep the game from using it, in Spanish (empty when it can be
    // opened); *path is the file to open. The player's copy always takes its place synced
    // to the disk, its folder too.
    static QStringList prepare(const QString &programFolder, QString *path);
    static QStringList prepare(const QString &programFolder, const QString &dataFolder, QString *path,
                               QString *notice = nullptr);

    // Brings a newer content version of the installed database into the player's copy:
    // when the installed file's content version (data/ContentVersion.h) is above the copy's,
    // the copy takes its categories, questions and characters and keeps its own honour
    // roll, its history of questions asked and its sets in play (gamedb::playerTableStatements;
    // a question of the game's own asked before keeps its place in the history under its
    // new key when its question is still there), in one transaction (a crash or a kill leaves the copy as it was, and the next
    // start updates it). A copy as new as the installed file, or newer, is left as it is.
    // Returns what kept a due update from happening, for standard error (the copy is then
    // as it was); empty otherwise. prepare() calls it for the player's copy.
    static QString takeNewerContent(const QString &installed, const QString &copy);

    // The start-up check of one database file: its size, the recovery of a write that
    // was cut short (a hot journal is rolled back, as the first connection is read-write),
    // whether another program holds it, whether SQLite can read it, then the schema and
    // data rules. SQLite's own words go to standard error; the problems are in Spanish.
    static QStringList checkFile(const QString &path);

    // Far beyond any game database (the one built from assets/content is well under 1 MB):
    // a larger file is refused before it is read.
    static constexpr qint64 kMaxFileBytes = 32LL * 1024 * 1024;
    // How long the check waits for another program that holds the file.
    static constexpr int kBusyTimeoutMs = 1000;

private:
    QSqlDatabase m_db;
    QString m_connection;
    QString m_path;
};
