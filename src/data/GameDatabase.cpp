#include "data/GameDatabase.h"

#include "data/ContentVersion.h"
#include "data/GameRules.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include <cstdio>
#include <optional>
#include <unistd.h>

#if __has_include("data/JetImport.h")
#include "data/JetImport.h"
#define TRIBULON_HAS_JET 1
#endif

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// SQLite's own words are for whoever reports the problem, not for the player.
void logSqlite(const QString &path, const QSqlError &e)
{
    qWarning().noquote() << QStringLiteral("Tribulon: SQLite, %1: %2 (código %3)").arg(shown(path), e.text(), e.nativeErrorCode());
}

constexpr const char *kReinstall = "Vuelva a instalar el juego o reponga ese archivo desde una copia.";

// What the start-up check found in one file; `damaged` when the file itself is at fault
// (empty, no database, damaged, breaking the rules), not the circumstances (another
// program holding it, a full disk, permissions).
struct Verdict {
    QStringList problems;
    bool damaged = false;
};

Verdict damaged(const QString &problem) { return {{problem}, true}; }
Verdict circumstance(const QString &problem) { return {{problem}, false}; }
Verdict examine(const QString &path);

// What a failed open or first read of the database means to the player, and what to do.
Verdict explain(const QString &path, const QSqlError &e)
{
    logSqlite(path, e);
    const QString file = shown(path);
    const QString reinstall = QString::fromUtf8(kReinstall);
    switch (e.nativeErrorCode().toInt() & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return circumstance(QStringLiteral("Otro programa está usando la base de datos del juego (%1). "
                                           "Cierre ese programa y vuelva a abrir el juego.").arg(file));
    case 26:  // SQLITE_NOTADB
        return damaged(QStringLiteral("El archivo %1 no es una base de datos del juego: no tiene el formato de una base de "
                                      "datos SQLite, o está dañado. %2").arg(file, reinstall));
    case 11:  // SQLITE_CORRUPT
        return damaged(QStringLiteral("La base de datos del juego está dañada (%1). %2").arg(file, reinstall));
    case 13:  // SQLITE_FULL
        return circumstance(QStringLiteral("El disco está lleno: la base de datos del juego (%1) no se puede poner en orden. "
                                           "Libere espacio en el disco y vuelva a abrir el juego.").arg(file));
    case 8:  // SQLITE_READONLY
        return circumstance(QStringLiteral("La base de datos del juego (%1) quedó a medio escribir y no se puede reparar "
                                           "porque no se permite escribir en ella. Dé permiso de escritura sobre el archivo "
                                           "y su carpeta, o vuelva a instalar el juego.").arg(file));
    default:
        return circumstance(QStringLiteral("No se puede abrir la base de datos del juego (%1). Compruebe que el archivo se "
                                           "puede leer y que su carpeta existe. %2").arg(file, reinstall));
    }
}

// Opens the file read-write, as the game will: a journal left by a write that was cut
// short (the program killed while it stored the honour roll) is rolled back here, which
// a read-only connection cannot do. Then SQLite reads every page once (the file is small
// by now), so a damaged file is reported as such rather than as missing data.
Verdict recover(const QString &path)
{
    const QString conn = QStringLiteral("recover-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Verdict problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(GameDatabase::kBusyTimeoutMs));
        if (!db.open()) {
            problem = explain(path, db.lastError());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                problem = explain(path, q.lastError());
            } else if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next()) {
                problem = explain(path, q.lastError());
            } else if (q.value(0).toString() != QLatin1String("ok")) {
                qWarning().noquote() << QStringLiteral("Tribulon: SQLite, %1: quick_check: %2").arg(shown(path), q.value(0).toString());
                problem = damaged(QStringLiteral("La base de datos del juego está dañada (%1). %2").arg(shown(path), QString::fromUtf8(kReinstall)));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return problem;
}

bool canWrite(const QString &file)
{
    const QFileInfo f(file);
    const QFileInfo folder(f.absolutePath());
    return folder.isDir() && folder.isWritable() && (!f.exists() || f.isWritable());
}

void removeWithJournal(const QString &path)
{
    for (const char *suffix : {"", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// A copy of the installed database under a temporary name beside `target`; empty, with
// the problem, when it could not be made.
QString copyBeside(const QString &installed, const QString &target, QStringList *problems)
{
    const QString part = target + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (!QFile::copy(installed, part)) {
        removeWithJournal(part);
        *problems = {QStringLiteral("No se pudo copiar la base de datos del juego (%1) a la carpeta de datos del jugador (%2). "
                                    "Compruebe que hay espacio en el disco y que esa carpeta permite escribir.")
                         .arg(shown(installed), shown(QFileInfo(target).absolutePath()))};
        return {};
    }
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    return part;
}

// A complete copy takes the place of `target` (replacing whatever is there), durably: its
// data reach the disk before the rename, and the rename before this returns.
QStringList putInPlace(const QString &part, const QString &target)
{
    QString why;
    if (!paths::syncFile(part, &why))
        qWarning().noquote() << QStringLiteral("Tribulon: %1 no se pudo asegurar en el disco: %2").arg(shown(part), why);
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        removeWithJournal(part);
        return {QStringLiteral("No se pudo guardar la copia de la base de datos del juego en %1.").arg(shown(target))};
    }
    if (!paths::syncFolder(QFileInfo(target).absolutePath(), &why))
        qWarning().noquote() << QStringLiteral("Tribulon: la carpeta de %1 no se pudo asegurar en el disco: %2").arg(shown(target), why);
    return {};
}

// The player's copy of the installed database: the installed file is checked first (so
// the problems name the file to fix), then copied under a temporary name that takes its
// place when complete.
QStringList copyForPlayer(const QString &installed, const QString &target)
{
    QStringList problems = GameDatabase::checkFile(installed);
    if (!problems.isEmpty())
        return problems;
    const QString part = copyBeside(installed, target, &problems);
    if (part.isEmpty())
        return problems;
    return putInPlace(part, target);
}

// The honour roll of a damaged copy, when all ten rows can still be read, each with a name
// and a score; nothing otherwise. The rows come in the order they are stored.
std::optional<QList<QPair<QString, double>>> readableRoll(const QString &path)
{
    std::optional<QList<QPair<QString, double>>> roll;
    const QString conn = QStringLiteral("roll-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            QList<QPair<QString, double>> rows;
            bool whole = q.exec(QStringLiteral("SELECT Jugador, Puntaje, typeof(Jugador), typeof(Puntaje) FROM Record ORDER BY rowid"));
            while (whole && q.next()) {
                const QString nameType = q.value(2).toString(), scoreType = q.value(3).toString();
                whole = nameType == QLatin1String("text") && (scoreType == QLatin1String("real") || scoreType == QLatin1String("integer"));
                rows.append({q.value(0).toString(), q.value(1).toDouble()});
            }
            if (whole && !q.lastError().isValid() && rows.size() == 10)
                roll = rows;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return roll;
}

// Writes a roll into a fresh copy, in one transaction.
bool writeRoll(const QString &path, const QList<QPair<QString, double>> &roll)
{
    const QString conn = QStringLiteral("roll-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        if (db.open() && db.transaction()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("DELETE FROM Record"));
            q.prepare(QStringLiteral("INSERT INTO Record (Jugador, Puntaje) VALUES (?, ?)"));
            for (const auto &row : roll) {
                if (!ok)
                    break;
                q.addBindValue(row.first);
                q.addBindValue(row.second);
                ok = q.exec();
            }
            if (!ok)
                logSqlite(path, q.lastError());
            ok = ok ? db.commit() : (db.rollback(), false);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return ok;
}

// Where a damaged copy is kept: beside it, with the date and time in its name.
QString asideName(const QString &target)
{
    const QFileInfo t(target);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString name = t.dir().filePath(QStringLiteral("%1-dañada-%2.%3").arg(t.completeBaseName(), stamp, t.suffix()));
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = t.dir().filePath(QStringLiteral("%1-dañada-%2-%3.%4").arg(t.completeBaseName(), stamp).arg(n).arg(t.suffix()));
    return name;
}

// A player's copy that fails the start-up check is kept aside and made again from the
// installed database, with its honour roll when the roll can still be read. At every
// moment the copy's name holds the damaged copy or the new one; the damaged one keeps its
// journal, which must not meet the new copy. `notice` tells the player what happened.
QStringList makeAgain(const QString &installed, const QString &target, const QStringList &found, QString *notice)
{
    QStringList problems = GameDatabase::checkFile(installed);
    if (!problems.isEmpty())
        return problems;
    qWarning().noquote() << QStringLiteral("Tribulon: la copia del jugador %1 no se puede usar y se hace de nuevo: %2")
                                .arg(shown(target), found.join(QLatin1Char(' ')));
    const std::optional<QList<QPair<QString, double>>> roll = readableRoll(target);
    QString part = copyBeside(installed, target, &problems);
    if (part.isEmpty())
        return problems;
    bool rollKept = false;
    if (roll) {
        rollKept = writeRoll(part, *roll) && GameDatabase::checkFile(part).isEmpty();
        if (!rollKept) {  // the roll read breaks the rules: the installed one, then
            removeWithJournal(part);
            part = copyBeside(installed, target, &problems);
            if (part.isEmpty())
                return problems;
        }
    }
    const QString aside = asideName(target);
    const QByteArray from = QFile::encodeName(target), to = QFile::encodeName(aside);
    if (::link(from.constData(), to.constData()) != 0 && !QFile::rename(target, aside)) {
        removeWithJournal(part);
        return found;
    }
    const QString journal = target + QStringLiteral("-journal");
    if (QFileInfo::exists(journal) && !QFile::rename(journal, aside + QStringLiteral("-journal"))) {
        removeWithJournal(part);
        return found;
    }
    problems = putInPlace(part, target);
    if (!problems.isEmpty())
        return problems;
    if (notice)
        *notice = QStringLiteral("Su copia de la base de datos del juego estaba dañada y no se podía usar. Se guardó aparte, "
                                 "como %1, y se hizo una copia nueva de la base de datos instalada. %2")
                      .arg(shown(aside),
                           rollKept ? QStringLiteral("El cuadro de honor se conservó.")
                                    : QStringLiteral("El cuadro de honor no se pudo leer: empieza de nuevo con el de la instalación."));
    return {};
}

#ifdef TRIBULON_HAS_JET
// The one-time import of an Access file of an older installation. The imported file is
// checked before it takes its place: an Access file that is no game database leaves
// nothing behind, and the next start looks at it again.
QStringList importChecked(const QString &mdb, const QString &programFolder, const QString &target)
{
    QStringList refusal;
    QString error;
    const jet::ReaderProgram reader{QDir(programFolder).filePath(QStringLiteral("tribulon-mdb")), {}};
    const bool ok = jet::importMdb(mdb, reader, target, &error, [&](const QString &complete) {
        const QStringList problems = GameDatabase::checkFile(complete);
        if (problems.isEmpty())
            return QString();
        refusal << QStringLiteral("El archivo de Access %1 no es una base de datos del juego y no se importó. "
                                  "Esto es lo que le falta o no cumple:").arg(shown(mdb))
                << problems;
        return refusal.first();
    });
    if (!ok) {
        if (!refusal.isEmpty())
            return refusal;
        return {QStringLiteral("No se pudo importar %1: %2").arg(shown(mdb), error)};
    }
    return {};
}
#endif

} // namespace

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

QString GameDatabase::playerDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString GameDatabase::placeIn(const QString &programFolder, const QString &dataFolder)
{
    const QString here = pathIn(programFolder);
    if (canWrite(here) || dataFolder.isEmpty())
        return here;
    return QDir(dataFolder).filePath(QStringLiteral("Juego.db"));
}

QStringList GameDatabase::prepare(const QString &programFolder, QString *path)
{
    return prepare(programFolder, playerDataFolder(), path);
}

QStringList GameDatabase::prepare(const QString &programFolder, const QString &dataFolder, QString *path, QString *notice)
{
    const QString here = pathIn(programFolder);
    const QString target = placeIn(programFolder, dataFolder);
    if (path)
        *path = target;
    const bool playerCopy = target != here;
    if (playerCopy) {
        // The program folder cannot be written: the honour roll lives in the player's folder.
        const QString folder = QFileInfo(target).absolutePath();
        QDir().mkpath(folder);
        if (!canWrite(target))
            return {QStringLiteral("No se puede guardar el cuadro de honor: no se permite escribir en la carpeta del juego "
                                   "(%1) ni en la carpeta de datos del jugador (%2). Dé permiso de escritura en una de las "
                                   "dos carpetas y vuelva a abrir el juego.")
                        .arg(shown(QFileInfo(here).absolutePath()), shown(folder))};
    }
    if (!QFileInfo::exists(target)) {
        if (playerCopy && QFileInfo::exists(here)) {
            const QStringList problems = copyForPlayer(here, target);
            if (!problems.isEmpty())
                return problems;
        } else {
#ifdef TRIBULON_HAS_JET
            const QString mdb = paths::resolve(programFolder + QStringLiteral("\\Tablas\\Juego.mdb"));
            if (QFileInfo::exists(mdb)) {
                const QStringList problems = importChecked(mdb, programFolder, target);
                if (!problems.isEmpty())
                    return problems;
            }
#endif
        }
    } else if (playerCopy && QFileInfo::exists(here)) {
        // The game was updated since the copy was made: its new questions, the player's roll.
        const QString problem = takeNewerContent(here, target);
        if (!problem.isEmpty())
            qWarning().noquote() << QStringLiteral("Tribulon: la copia %1 sigue con sus preguntas: %2").arg(shown(target), problem);
    }
    if (!QFileInfo::exists(target) && playerCopy)
        return {QStringLiteral("No se encuentra la base de datos del juego: %1. %2").arg(shown(here), QString::fromUtf8(kReinstall))};
    const Verdict verdict = examine(target);
    // A damaged copy of the player's (a power cut, a full disk) is put aside and made again.
    if (verdict.damaged && playerCopy && QFileInfo::exists(here)) {
        const QStringList problems = makeAgain(here, target, verdict.problems, notice);
        if (problems.isEmpty())
            return checkFile(target);
        return problems;
    }
    return verdict.problems;
}

QString GameDatabase::takeNewerContent(const QString &installed, const QString &copy)
{
    // Cheap at every start: two file headers. A journal beside the copy may hide what its
    // header will say once the journal is rolled back, so the transaction below decides.
    if (contentversion::ofFile(installed) <= contentversion::ofFile(copy) && !QFileInfo::exists(copy + QStringLiteral("-journal")))
        return {};
    if (const QStringList problems = checkFile(installed); !problems.isEmpty())
        return problems.join(QLatin1Char(' '));
    const QString conn = QStringLiteral("update-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(copy);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            logSqlite(copy, db.lastError());
            problem = db.lastError().text();
        } else {
            QSqlQuery q(db);
            auto fail = [&] {
                logSqlite(copy, q.lastError());
                problem = q.lastError().text();
                return false;
            };
            auto run = [&](const QString &sql) { return problem.isEmpty() && (q.exec(sql) || fail()); };
            auto number = [&](const QString &sql) { return run(sql) && q.next() ? q.value(0).toInt() : 0; };
            // The installed file's name is bound, never spliced into the statement.
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS installed"));
            q.addBindValue(installed);
            if (q.exec() || fail()) {
                run(QStringLiteral("PRAGMA main.synchronous = FULL"));  // a power cut too leaves the old or the new copy
                run(QStringLiteral("BEGIN IMMEDIATE"));
            }
            const int have = number(QStringLiteral("PRAGMA main.user_version"));
            const int shipped = number(QStringLiteral("PRAGMA installed.user_version"));
            if (problem.isEmpty() && shipped > have) {
                // Rows keep their order (equal keys under an index come in rowid order).
                for (const char *table : {"Categorias", "Preguntas", "Personajes"}) {
                    run(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(table)));
                    run(QStringLiteral("INSERT INTO main.%1 SELECT * FROM installed.%1 ORDER BY rowid").arg(QLatin1String(table)));
                }
                // The player's tables stay. A question of the game's own that was asked keeps
                // its place in the history under its key in the new content, when its
                // question is still there; otherwise it goes.
                for (const QString &sql : gamedb::playerTableStatements())
                    run(sql);
                const QString own = QStringLiteral("substr(Clave, 1, %1) = '%2'")
                                        .arg(qstrlen(gamedb::kOwnQuestionPrefix))
                                        .arg(QLatin1String(gamedb::kOwnQuestionPrefix));
                run(QStringLiteral("DELETE FROM main.PreguntasHechas WHERE %1 AND NOT EXISTS "
                                   "(SELECT 1 FROM main.Preguntas p WHERE p.Pregunta = PreguntasHechas.Texto)").arg(own));
                run(QStringLiteral("UPDATE OR REPLACE main.PreguntasHechas SET Clave = '%1' || "
                                   "(SELECT min(p.IdPregunta) FROM main.Preguntas p WHERE p.Pregunta = PreguntasHechas.Texto) WHERE %2")
                        .arg(QLatin1String(gamedb::kOwnQuestionPrefix), own));
                run(QStringLiteral("PRAGMA main.user_version = %1").arg(shipped));
                run(QStringLiteral("COMMIT"));
            }
            if (!problem.isEmpty() || shipped <= have)
                q.exec(QStringLiteral("ROLLBACK"));
            q.exec(QStringLiteral("DETACH DATABASE installed"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return problem;
}

QStringList GameDatabase::checkFile(const QString &path)
{
    return examine(path).problems;
}

namespace {

Verdict examine(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return circumstance(QStringLiteral("No se encuentra la base de datos del juego: %1. %2")
                                .arg(shown(path), QString::fromUtf8(kReinstall)));
    if (!fi.isFile())
        return circumstance(QStringLiteral("%1 no es un archivo: la base de datos del juego debe ser un archivo. %2")
                                .arg(shown(path), QString::fromUtf8(kReinstall)));
    if (!fi.isReadable())
        return circumstance(QStringLiteral("No se permite leer la base de datos del juego (%1). Dé permiso de lectura sobre "
                                           "el archivo, o vuelva a instalar el juego.").arg(shown(path)));
    if (fi.size() == 0)
        return damaged(QStringLiteral("El archivo de la base de datos del juego está vacío (0 bytes): %1. %2")
                           .arg(shown(path), QString::fromUtf8(kReinstall)));
    if (fi.size() > GameDatabase::kMaxFileBytes)
        return damaged(QStringLiteral("El archivo %1 mide %2 MB, y una base de datos del juego no pasa de %3 MB: no es la "
                                      "base de datos del juego. %4")
                           .arg(shown(path))
                           .arg(fi.size() / (1024 * 1024))
                           .arg(GameDatabase::kMaxFileBytes / (1024 * 1024))
                           .arg(QString::fromUtf8(kReinstall)));
    if (Verdict problem = recover(path); !problem.problems.isEmpty())
        return problem;
    const QStringList broken = gamedb::checkDatabase(path);
    return {broken, !broken.isEmpty()};
}

} // namespace
