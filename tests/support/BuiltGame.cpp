/*
 * Finds the database and the Access-file reader under the build's run-time folder, and gives tests
 * their own writable, opened copy of that database.
 */
#include "support/BuiltGame.h"

#include <QDir>
#include <QFile>

QString builtDatabase()
{
    return QStringLiteral(TRIBULON_RUNTIME_DIR "/Tablas/Juego.db");
}

jet::ReaderProgram mdbReader()
{
    return {QStringLiteral(TRIBULON_RUNTIME_DIR "/tribulon-mdb"), {}};
}

bool linkMdbReader(const QString &programFolder)
{
    return QFile::link(mdbReader().program, QDir(programFolder).filePath(QStringLiteral("tribulon-mdb")));
}

void copyBuiltDatabase(const QString &path)
{
    // Any earlier file is removed first, because QFile::copy does not overwrite an existing
    // target.
    QFile::remove(path);
    if (!QFile::copy(builtDatabase(), path))
        qFatal("cannot copy the game database to %s", qPrintable(path));
    // Owner read and write only, so tests can write the copy whatever permissions it arrived with.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

CopiedDatabase::CopiedDatabase()
{
    copyBuiltDatabase(path());
    QString error;
    if (!db.open(path(), &error))
        qFatal("%s", qPrintable(error));
    tablas = std::make_unique<TablasDelJuego>(db, [](const QString &e) { qFatal("%s", qPrintable(e)); });
}
