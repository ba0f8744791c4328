#include "platform/Windows1252.h"

#include <QList>

#include <array>

namespace windows1252 {
namespace {

// The characters of bytes 0x80 to 0x9F in Windows-1252; 0 where the byte stands for none.
// A table of our own, not QStringDecoder/QStringEncoder("windows-1252"): Qt's converter
// (ICU) reads the five unassigned bytes as C1 control characters, which would reach a
// label, and writes a character it cannot carry as 0x1A instead of "?".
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

} // namespace windows1252
