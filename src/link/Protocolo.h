#pragma once
// The line protocol of the two-player game: what the two computers tell each other over
// the serial cable, as short texts of printable characters with no framing of their own.
//
// Set-up: the greeting "Con"; the master's six category keys and thirty question keys;
// each side's character number (keys and numbers as three digits, "007") and name (padded
// with "_____" when shorter than five characters). Game: six characters each, a selection
// "000007", the buzzer "Contes", a score "300///" and a turn "T20000" or "T10000".
// Texts travel one byte per character in Windows-1252 (platform/Windows1252.h).
#include <QByteArray>
#include <QString>
#include <optional>

namespace enlace {

inline const QString kSaludo = QStringLiteral("Con");
inline const QString kContes = QStringLiteral("Contes");
// Not part of the game's messages: a game that found the conversation broken tells the
// other one so (six characters that pass none of the rules below, so a game that does not
// know this notice ignores it).
inline const QString kAvisoDeFallo = QStringLiteral("Fallo!");
inline constexpr int kLargoUnidad = 3;   // every set-up unit but the name
inline constexpr int kLargoMensaje = 6;  // every game message
inline constexpr int kMinNombre = 5;     // a name as it travels, padding included
inline constexpr int kMaxNombre = 15;    // a name as this computer takes it

// A key or number as three digits: 7 gives "007".
QString clave(int key);
// A name as it travels: "_____" appended when it has fewer than five characters.
QString nombre(const QString &name);
// The selection of question button k (0 to 29): "000007", "000023".
QString seleccion(int k);
// A total as it travels: 0 "00000$", 300 "300///", 1500 "1500%%", -2300 "-2300$". None
// for a total whose text has 2 or more than 5 characters.
std::optional<QString> puntaje(int total);
// The turn message sent when an answer window closes.
QString turno(bool correcta);

// The other player's name as this computer takes it from the line, however long it is (a
// program of its own may send a longer one): its printable characters, the first fifteen of
// them (as many as the name boxes show). None for a name without a printable character,
// and for one of fewer than five characters: a shorter name travels with its underscores,
// so that is what is left of a damaged unit.
std::optional<QString> nombreRecibido(const QString &r);

// A text made of decimal digits only (and not empty).
bool soloDigitos(const QString &r);
// The number a unit of digits stands for, when it is one and fits a 16-bit integer.
std::optional<qint16> numero(const QString &r);

// A game message, recognised by the first of these rules that it passes; a text that
// passes none, or whose number does not read, is Ninguno.
struct Mensaje {
    enum class Tipo { Ninguno, Seleccion, Puntaje, Contes, Turno };
    Tipo tipo = Tipo::Ninguno;
    int valor = 0;  // the button, the total or the turn digit
};
Mensaje interpretar(const QString &r);

} // namespace enlace
