#pragma once
// Windows-1252, one byte per character both ways: the coding of the two-player line and of
// a question pack saved by a Spanish spreadsheet on Windows.
#include <QByteArray>
#include <QString>

namespace windows1252 {

// "?" for a character it cannot carry.
QByteArray aBytes(const QString &text);
// A byte without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) reads as U+FFFD, never as a
// control character.
QString deBytes(const QByteArray &bytes);

} // namespace windows1252
