#include "link/Protocolo.h"

#include <QList>

#include <array>

namespace enlace {
namespace {

// The characters of bytes 0x80 to 0x9F in Windows-1252; 0 where the byte stands for none.
// A table of our own, not QStringDecoder/QStringEncoder("windows-1252"): Qt's converter
// (ICU) reads the five unassigned bytes as C1 control characters, which would reach a
// name label, and writes a character it cannot carry as 0x1A instead of "?".
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (size_t i = 0; i < kAlto.size(); ++i)
        if (kAlto[i] != 0 && kAlto[i] == c)
            return char(0x80 + i);
    return '?';
}

QString sinCaracter(QString r, QChar c)
{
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

QByteArray aBytes(const QString &text)
{
    QByteArray out;
    const auto ucs4 = text.toUcs4();
    out.reserve(ucs4.size());
    for (char32_t c : ucs4)
        out.append(byteOf(c));
    return out;
}

QString deBytes(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0)
            out.append(kAlto[u - 0x80] ? QChar(kAlto[u - 0x80]) : QChar(0xFFFD));
        else
            out.append(QChar(u));
    }
    return out;
}

QString clave(int key)
{
    return QStringLiteral("%1").arg(key, 3, 10, QLatin1Char('0'));
}

QString nombre(const QString &name)
{
    return name.size() < 5 ? name + QStringLiteral("_____") : name;
}

QString seleccion(int k)
{
    return QStringLiteral("%1").arg(k, 6, 10, QLatin1Char('0'));
}

std::optional<QString> puntaje(int total)
{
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

bool nombreValido(const QString &name)
{
    if (name.size() < kMinNombre || name.size() > kMaxNombre)
        return false;
    for (QChar c : name)
        if (!c.isPrint() || c == QChar::ReplacementCharacter)
            return false;
    return true;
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
    return qint16(*v);
}

Mensaje interpretar(const QString &r)
{
    using T = Mensaje::Tipo;
    if (soloDigitos(r)) {
        const auto k = numero(r);
        return k ? Mensaje{T::Seleccion, *k} : Mensaje{};
    }
    auto score = [](std::optional<int> v) { return v ? Mensaje{T::Puntaje, *v} : Mensaje{}; };
    if (r.size() >= 6 && r.at(5) == QLatin1Char('$'))
        return score(entero(sinCaracter(r, QLatin1Char('$'))));
    if (r.size() >= 6 && r.mid(4, 2) == QLatin1String("%%"))
        return score(entero(sinCaracter(r, QLatin1Char('%'))));
    if (r.size() >= 6 && r.mid(3, 3) == QLatin1String("///"))
        return score(entero(sinCaracter(r, QLatin1Char('/'))));
    if (r == kContes)
        return {T::Contes, 0};
    if (r.startsWith(QLatin1Char('T'))) {
        const auto v = entero(QString(r).remove(QLatin1Char('T')).remove(QLatin1Char('0')).trimmed());
        return v ? Mensaje{T::Turno, *v} : Mensaje{};
    }
    return {};
}

} // namespace enlace
