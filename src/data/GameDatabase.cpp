#include "data/GameDatabase.h"

#include "data/GameRules.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#if __has_include("data/JetImport.h")
#include "data/JetImport.h"
#define TRIBULON_HAS_JET 1
#endif

GameDatabase::~GameDatabase()
{
    if (!m_connection.isEmpty()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool GameDatabase::open(const QString &path, QString *error)
{
    m_connection = QStringLiteral("juego-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path);
    m_path = path;
    if (!m_db.open()) {
        if (error)
            *error = m_db.lastError().text();
        return false;
    }
    QSqlQuery pragma(m_db);
    pragma.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    return true;
}

std::unique_ptr<TableCursor> GameDatabase::openTable(const QString &table, TableCursor::ErrorHandler onError) const
{
    return std::make_unique<TableCursor>(m_db, table, std::move(onError));
}

QString GameDatabase::pathIn(const QString &programFolder)
{
    return paths::resolve(programFolder + QStringLiteral("\\Tablas\\Juego.db"));
}

QStringList GameDatabase::prepare(const QString &programFolder, QString *path)
{
    const QString db = pathIn(programFolder);
    if (path)
        *path = db;
#ifdef TRIBULON_HAS_JET
    if (!QFileInfo::exists(db)) {
        const QString mdb = paths::resolve(programFolder + QStringLiteral("\\Tablas\\Juego.mdb"));
        if (QFileInfo::exists(mdb)) {
            QString error;
            if (!jet::importMdb(mdb, db, &error))
                return {QStringLiteral("No se pudo importar %1: %2").arg(mdb, error)};
        }
    }
#endif
    return gamedb::checkDatabase(db);
}
