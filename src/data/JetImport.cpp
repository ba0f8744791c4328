#include "data/JetImport.h"
#include "data/JetStream.h"
#include "platform/Paths.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTime>
#include <QProcess>
#include <QUuid>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace jet {
namespace {

// Checks the first bytes before libmdb sees the file.
QString checkHeader(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no existe el archivo %1").arg(QDir::toNativeSeparators(path));
    if (!info.isFile())
        return QStringLiteral("%1 no es un archivo").arg(QDir::toNativeSeparators(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no se puede abrir %1 (%2)").arg(QDir::toNativeSeparators(path), file.errorString());
    const QByteArray head = file.read(0x20);
    const QByteArray magic = head.mid(4, 15);
    if (head.size() < 0x20 || head.at(0) != 0 || (magic != "Standard Jet DB" && magic != "Standard ACE DB"))
        return QStringLiteral("%1 no es una base de datos de Access").arg(QDir::toNativeSeparators(path));
    const qint64 pageSize = head.at(0x14) == 0 ? 2048 : 4096;
    if (file.size() < 2 * pageSize)
        return QStringLiteral("%1 está incompleto").arg(QDir::toNativeSeparators(path));
    return QString();
}

// libmdb trusts the file: a damaged one can make it crash or loop for ever (seen on
// damaged property lists in the catalog). So the reading runs in a program of its own
// (the reader, which answers readForAnother) that hands the tables back on its standard
// output, and the reader is stopped when it takes too long; a crash or a hang becomes an
// error here. The reader is started as a new program, never as a copy of this one: a copy
// made from a thread would inherit locks that another thread held at that moment.

// How long the reader may take: far more than a sound file ever needs.
int readerTimeoutMs(const QString &mdbPath)
{
    const qint64 mib = QFileInfo(mdbPath).size() / (1024 * 1024);
    return int(qMin<qint64>(10000 + 2000 * mib, 600000));
}

std::optional<Database> readInReader(const QString &mdbPath, const ReaderProgram &reader, QString *why)
{
    if (!QFileInfo(reader.program).isExecutable()) {
        *why = QStringLiteral("falta el programa que las lee, %1").arg(QDir::toNativeSeparators(reader.program));
        return std::nullopt;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(reader.program, reader.arguments + QStringList{mdbPath});
    bool timedOut = false;
    if (!child.waitForStarted(readerTimeoutMs(mdbPath))) {
        *why = QStringLiteral("no se pudo poner en marcha %1").arg(QDir::toNativeSeparators(reader.program));
        return std::nullopt;
    }
    if (!child.waitForFinished(readerTimeoutMs(mdbPath))) {
        timedOut = child.state() != QProcess::NotRunning;
        child.kill();
        child.waitForFinished();
    }
    const QByteArray data = child.readAllStandardOutput();
    // A complete reply is taken whatever the exit status says (a memory checker may
    // change it); without one, the reader crashed or was stopped.
    if (!timedOut) {
        QDataStream s(data);
        s.setVersion(QDataStream::Qt_6_0);
        quint8 ok = 2;
        s >> ok;
        QString message;
        Database db;
        quint32 end = 0;
        if (ok == 0)
            s >> message;
        else if (ok == 1)
            readDatabase(s, &db);
        s >> end;
        if (s.status() == QDataStream::Ok && s.atEnd() && end == kEndOfReply) {
            if (ok == 1)
                return db;
            if (ok == 0) {
                *why = message;
                return std::nullopt;
            }
        }
    }
    if (timedOut)
        *why = QStringLiteral("la lectura no terminó a tiempo; el archivo parece dañado");
    else if (child.exitStatus() == QProcess::CrashExit)
        *why = QStringLiteral("el archivo está dañado (la lectura se interrumpió)");
    else
        *why = QStringLiteral("la lectura devolvió datos incompletos");
    return std::nullopt;
}

// ---------------------------------------------------------------------------------
// Writing

QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// SQLite compares identifiers without regard to ASCII case.
QString identifierKey(const QString &identifier)
{
    QString s = identifier;
    for (QChar &c : s)
        if (c.unicode() < 128)
            c = c.toLower();
    return s;
}

QString sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Boolean:
        return QStringLiteral("INTEGER");
    case ColumnType::Real:
        return QStringLiteral("REAL");
    case ColumnType::Text:
    case ColumnType::DateTime:
        return QStringLiteral("TEXT");
    case ColumnType::Binary:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

QString isoDateTime(const QDate &date, const QTime &time)
{
    return QStringLiteral("%1-%2-%3T%4")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.toString(QStringLiteral("HH:mm:ss")));
}

// The value to bind for a column of the given type; false when it does not fit.
bool sqlValue(const QVariant &v, ColumnType type, QVariant *out)
{
    if (!v.isValid() || v.isNull()) {
        *out = QVariant();
        return true;
    }
    bool ok = true;
    switch (type) {
    case ColumnType::Integer:
        *out = QVariant(v.toLongLong(&ok));
        return ok;
    case ColumnType::Boolean:
        if (v.typeId() == QMetaType::Bool) {
            *out = QVariant(qlonglong(v.toBool() ? 1 : 0));
            return true;
        }
        *out = QVariant(qlonglong(v.toLongLong(&ok) != 0 ? 1 : 0));
        return ok;
    case ColumnType::Real:
        *out = QVariant(v.toDouble(&ok));
        return ok;
    case ColumnType::Text:
        *out = QVariant(v.toString());
        return true;
    case ColumnType::DateTime:
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            *out = QVariant(isoDateTime(dt.date(), dt.time()));
            return dt.isValid();
        }
        if (v.typeId() == QMetaType::QDate) {
            *out = QVariant(isoDateTime(v.toDate(), QTime(0, 0)));
            return v.toDate().isValid();
        }
        *out = QVariant(v.toString());
        return true;
    case ColumnType::Binary:
        *out = QVariant(v.toByteArray());
        return true;
    }
    return false;
}

// Why an index cannot be created on the table, or an empty string.
QString indexProblem(const Table &t, const Index &ix)
{
    if (ix.columns.isEmpty())
        return QStringLiteral("el índice \"%1\" de la tabla \"%2\" no tiene columnas").arg(ix.name, t.name);
    QSet<QString> columns;
    for (const Column &c : t.columns)
        columns.insert(identifierKey(c.name));
    // SQLite would take an unknown "name" for a text constant: check first.
    for (const QString &c : ix.columns)
        if (!columns.contains(identifierKey(c)))
            return QStringLiteral("el índice \"%1\" nombra la columna \"%2\", que la tabla \"%3\" no tiene").arg(ix.name, c, t.name);
    return QString();
}

QString sqlError(const QSqlQuery &q)
{
    return q.lastError().text();
}

// Gives every index a name of its own in the whole database.
QList<QList<QString>> indexNames(const Database &db)
{
    QSet<QString> taken;
    for (const Table &t : db.tables)
        taken.insert(identifierKey(t.name));
    QList<QList<QString>> names;
    for (const Table &t : db.tables) {
        QList<QString> mine;
        for (const Index &ix : t.indexes) {
            QString name = ix.name;
            if (taken.contains(identifierKey(name))) {
                const QString base = ix.name + QLatin1Char('_') + t.name;
                name = base;
                for (int n = 2; taken.contains(identifierKey(name)); ++n)
                    name = base + QLatin1Char('_') + QString::number(n);
            }
            taken.insert(identifierKey(name));
            mine << name;
        }
        names << mine;
    }
    return names;
}

bool writeTables(QSqlDatabase &sql, const Database &db, QString *why)
{
    const QList<QList<QString>> names = indexNames(db);
    for (const Table &t : db.tables) {
        if (t.columns.isEmpty()) {
            *why = QStringLiteral("la tabla \"%1\" no tiene columnas").arg(t.name);
            return false;
        }
        QStringList defs, cols, marks;
        for (const Column &c : t.columns) {
            defs << quoted(c.name) + QLatin1Char(' ') + sqlType(c.type);
            cols << quoted(c.name);
            marks << QStringLiteral("?");
        }
        QSqlQuery q(sql);
        if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), defs.join(QStringLiteral(", "))))) {
            *why = QStringLiteral("no se pudo crear la tabla \"%1\": %2").arg(t.name, sqlError(q));
            return false;
        }
        QSqlQuery insert(sql);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoted(t.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))) {
            *why = QStringLiteral("no se pudo preparar la tabla \"%1\": %2").arg(t.name, sqlError(insert));
            return false;
        }
        for (qsizetype r = 0; r < t.rows.size(); ++r) {
            const QVariantList &row = t.rows[r];
            if (row.size() != t.columns.size()) {
                *why = QStringLiteral("la fila %1 de la tabla \"%2\" tiene %3 valores y la tabla %4 columnas")
                           .arg(r + 1).arg(t.name).arg(row.size()).arg(t.columns.size());
                return false;
            }
            for (qsizetype c = 0; c < row.size(); ++c) {
                QVariant value;
                if (!sqlValue(row[c], t.columns[c].type, &value)) {
                    *why = QStringLiteral("el valor \"%1\" de la columna \"%2\" (tabla \"%3\", fila %4) no es del tipo de la columna")
                               .arg(row[c].toString(), t.columns[c].name, t.name)
                               .arg(r + 1);
                    return false;
                }
                insert.bindValue(int(c), value);
            }
            if (!insert.exec()) {
                *why = QStringLiteral("no se pudo escribir la fila %1 de la tabla \"%2\": %3").arg(r + 1).arg(t.name, sqlError(insert));
                return false;
            }
        }
    }
    for (qsizetype i = 0; i < db.tables.size(); ++i) {
        const Table &t = db.tables[i];
        for (qsizetype k = 0; k < t.indexes.size(); ++k) {
            const Index &ix = t.indexes[k];
            *why = indexProblem(t, ix);
            if (!why->isEmpty())
                return false;
            QStringList keys;
            for (qsizetype c = 0; c < ix.columns.size(); ++c)
                keys << quoted(ix.columns[c]) + (ix.descending.value(c, false) ? QStringLiteral(" DESC") : QString());
            QSqlQuery q(sql);
            const QString create = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                       .arg(ix.unique || ix.primary ? QStringLiteral("UNIQUE ") : QString(),
                                            quoted(names[i][k]), quoted(t.name), keys.join(QStringLiteral(", ")));
            if (!q.exec(create)) {
                *why = QStringLiteral("no se pudo crear el índice \"%1\" de la tabla \"%2\": %3").arg(ix.name, t.name, sqlError(q));
                return false;
            }
        }
    }
    return true;
}

// Removes a half-written database file (and SQLite's side files) unless released.
class PartialFile {
public:
    explicit PartialFile(QString path) : m_path(std::move(path)) {}
    ~PartialFile()
    {
        if (m_path.isEmpty())
            return;
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(m_path + QLatin1String(suffix));
    }
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;
    void release() { m_path.clear(); }

private:
    QString m_path;
};

} // namespace

std::optional<Database> readMdb(const QString &mdbPath, const ReaderProgram &reader, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<Database> {
        if (error)
            *error = QStringLiteral("No se pudo leer la base de datos de Access: %1.").arg(why);
        return std::nullopt;
    };
    const QString problem = checkHeader(mdbPath);
    if (!problem.isEmpty())
        return fail(problem);
    QString why;
    std::optional<Database> db = readInReader(mdbPath, reader, &why);
    if (!db)
        return fail(why);
    return db;
}

bool writeSqlite(const Database &db, const QString &sqlitePath, QString *error, const Acceptance &accept)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("No se pudo escribir la base de datos %1: %2.").arg(QDir::toNativeSeparators(sqlitePath), why);
        return false;
    };
    const QFileInfo target(sqlitePath);
    if (target.exists() || target.isSymLink())
        return fail(QStringLiteral("el archivo ya existe y no se sobrescribe"));
    QDir dir = target.absoluteDir();
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("no se puede crear la carpeta %1").arg(QDir::toNativeSeparators(dir.path())));

    // Everything goes to a file beside the target that takes its place when complete.
    const QString partPath = target.absoluteFilePath() + QStringLiteral(".part-")
                             + QUuid::createUuid().toString(QUuid::Id128).left(12);
    PartialFile part(partPath);
    const QString connection = QStringLiteral("jet-import-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString why;
    bool ok = false;
    {
        QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        sql.setDatabaseName(partPath);
        if (!sql.open()) {
            why = QStringLiteral("no se puede crear el archivo (%1)").arg(sql.lastError().text());
        } else if (!sql.transaction()) {
            why = QStringLiteral("no se puede empezar la escritura (%1)").arg(sql.lastError().text());
        } else {
            ok = writeTables(sql, db, &why);
            if (ok && !sql.commit()) {
                why = QStringLiteral("no se puede terminar la escritura (%1)").arg(sql.lastError().text());
                ok = false;
            }
            if (!ok)
                sql.rollback();
        }
        sql.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!ok)
        return fail(why);
    if (accept) {
        const QString refusal = accept(partPath);
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
    }
    // Durably: a power cut leaves no name on an empty file.
    paths::syncFile(partPath);
    if (!QFile::rename(partPath, target.absoluteFilePath()))
        return fail(QFileInfo::exists(sqlitePath) ? QStringLiteral("el archivo ya existe y no se sobrescribe")
                                                  : QStringLiteral("no se puede poner el archivo en su sitio"));
    part.release();
    paths::syncFolder(target.absolutePath());
    return true;
}

bool importMdb(const QString &mdbPath, const ReaderProgram &reader, const QString &sqlitePath, QString *error, const Acceptance &accept)
{
    if (QFileInfo(sqlitePath).exists()) {
        if (error)
            *error = QStringLiteral("No se importa %1: ya existe %2 y no se sobrescribe.")
                         .arg(QDir::toNativeSeparators(mdbPath), QDir::toNativeSeparators(sqlitePath));
        return false;
    }
    const std::optional<Database> db = readMdb(mdbPath, reader, error);
    if (!db)
        return false;
    return writeSqlite(*db, sqlitePath, error, accept);
}

} // namespace jet
