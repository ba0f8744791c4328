/*
 * Encodes and decodes the short texts of the two-computer line protocol. The senders build
 * fixed-width texts: three-digit keys, six-digit selections, and totals padded to six characters
 * with a marker whose length depends on the number of digits. interpretar reverses this by
 * testing, in order, for digits only, a marker at a fixed position, the buzzer word and a leading
 * T. Every number read passes through entero, which accepts only the 16-bit signed range.
 */
#include "link/Protocolo.h"

#include <QList>

namespace enlace {
namespace {

QString sinCaracter(QString r, QChar c)
{
    // Every c is removed, then the spaces are trimmed: "300///" with '/' gives "300".
    return r.remove(c).trimmed();
}

// A signed whole number, as the receiver converts a score: "-2300", " 300", "00000".
std::optional<int> entero(const QString &r)
{
    bool ok = false;
    const int v = r.toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        return std::nullopt;
    return v;
}

} // namespace

QString clave(int key)
{
    // Zero-padded to width 3. A key above 999 comes out longer.
    return QStringLiteral("%1").arg(key, 3, 10, QLatin1Char('0'));
}

QString nombre(const QString &name)
{
    // "Ana" travels as "Ana_____", eight characters.
    return name.size() < 5 ? name + QStringLiteral("_____") : name;
}

QString seleccion(int k)
{
    return QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0'));
}

std::optional<QString> puntaje(int total)
{
    // The marker fills the text out to six characters. For example, -50 has three characters and
    // gives "-50///", while 42 gives none.
    const QString s = QString::number(total);
    switch (s.size()) {
    case 1:
        return s + QStringLiteral("0000$");
    case 3:
        return s + QStringLiteral("///");
    case 4:
        return s + QStringLiteral("%%");
    case 5:
        return s + QStringLiteral("$");
    default:
        return std::nullopt;
    }
}

QString turno(bool correcta)
{
    return correcta ? QStringLiteral("T20000") : QStringLiteral("T10000");
}

std::optional<QString> nombreRecibido(const QString &r)
{
    // The length is checked on the raw text, before any characters are filtered out.
    if (r.size() < kMinNombre)
        return std::nullopt;
    QString name;
    for (QChar c : r)
        if (c.isPrint() && c != QChar::ReplacementCharacter && name.size() < kMaxNombre)
            name.append(c);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

bool soloDigitos(const QString &r)
{
    if (r.isEmpty())
        return false;
    for (QChar c : r)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

std::optional<qint16> numero(const QString &r)
{
    if (!soloDigitos(r))
        return std::nullopt;
    const auto v = entero(r);
    if (!v)
        return std::nullopt;
    // entero has already limited the value to -32768..32767, so it fits qint16.
    return qint16(*v);
}

Mensaje interpretar(const QString &r)
{
    using T = Mensaje::Tipo;
    // A text of digits only is always a selection. For example, "000007" gives Seleccion 7, and a
    // number too large for 16 bits gives Ninguno.
    if (soloDigitos(r)) {
        const auto k = numero(r);
        return k ? Mensaje{T::Seleccion, *k} : Mensaje{};
    }
    auto score = [](std::optional<int> v) { return v ? Mensaje{T::Puntaje, *v} : Mensaje{}; };
    // "-2300$" without its '$' reads as -2300.
    if (r.size() >= 6 && r.at(5) == QLatin1Char('$'))
        return score(entero(sinCaracter(r, QLatin1Char('$'))));
    if (r.size() >= 6 && r.mid(4, 2) == QLatin1String("%%"))
        return score(entero(sinCaracter(r, QLatin1Char('%'))));
    if (r.size() >= 6 && r.mid(3, 3) == QLatin1String("///"))
        return score(entero(sinCaracter(r, QLatin1Char('/'))));
    if (r == kContes)
        return {T::Contes, 0};
    if (r.startsWith(QLatin1Char('T'))) {
        // Every 'T' and every '0' is removed: "T20000" gives 2 and "T10000" gives 1, while
        // "T00000" leaves an empty text and gives Ninguno.
        const auto v = entero(QString(r).remove(QLatin1Char('T')).remove(QLatin1Char('0')).trimmed());
        return v ? Mensaje{T::Turno, *v} : Mensaje{};
    }
    return {};
}

} // namespace enlace
