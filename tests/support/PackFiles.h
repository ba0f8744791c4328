#pragma once
// Question packs made by a test: rows written as a spreadsheet saves them, good questions of
// a category, and the fixtures of tests/fixtures/paquetes.
#include "data/Paquete.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace packs {

// A field as a spreadsheet writes it: quoted when it holds the separator, a quote or a
// line break, its quotes doubled.
inline QString field(QString f, QChar sep)
{
    if (f.contains(sep) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r')))
        f = QLatin1Char('"') + f.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    return f;
}

// The rows as one CSV text: `sep` between fields, CR LF after each row, in UTF-8.
inline QByteArray csv(const QList<QStringList> &rows, QChar sep = QLatin1Char(';'))
{
    QString out;
    for (const QStringList &r : rows) {
        QStringList fields;
        for (const QString &f : r)
            fields << field(f, sep);
        out += fields.join(sep) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

// The six headings, without Fuente.
inline QStringList header()
{
    return paquete::cabecera().mid(0, 6);
}

// `n` good questions of category `category`, numbered from `first`.
inline QList<QStringList> questions(const QString &category, int n, int first = 1)
{
    QList<QStringList> rows;
    for (int i = first; i < first + n; ++i) {
        const QString k = QString::number(i);
        rows << QStringList{category, QStringLiteral("¿Pregunta %1 de %2?").arg(k, category), QStringLiteral("Sí %1").arg(k),
                            QStringLiteral("No %1").arg(k), QStringLiteral("Tal vez %1").arg(k), QStringLiteral("Nunca %1").arg(k)};
    }
    return rows;
}

// A pack of the header and `rows`.
inline QByteArray pack(const QList<QStringList> &rows, QChar sep = QLatin1Char(';'))
{
    return csv(QList<QStringList>{header()} + rows, sep);
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString fixture(const QString &name)
{
    return QStringLiteral(TRIBULON_FIXTURES_DIR "/paquetes/") + name;
}

} // namespace packs
