#pragma once
// The open game database: one SQLite connection of its own (two games in one process
// each have theirs) on the file Tablas/Juego.db below the program folder.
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

    // Where the game database lives below the program folder.
    static QString pathIn(const QString &programFolder);
    // Finds the database below the program folder, importing an Access file left by an
    // older installation when there is no SQLite file yet, and checks it. Returns the
    // problems that keep the game from using it (empty when it can be opened).
    static QStringList prepare(const QString &programFolder, QString *path);

private:
    QSqlDatabase m_db;
    QString m_connection;
    QString m_path;
};
