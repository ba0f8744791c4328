#pragma once
// The player's settings (the user's settings file, not the game database): how the main
// window was left (full screen, maximised, or its size and place) and the time to answer.
// Every value is checked when read: one that makes no sense is as good as none, and a file
// that cannot be read is set aside and written anew.
#include <QList>
#include <QRect>
#include <QString>
#include <memory>

class QSettings;

namespace ajustes {

enum class Ventana { Maximizada, PantallaCompleta, Normal };

struct Estado {
    Ventana ventana = Ventana::Maximizada;
    // PantallaCompleta: what leaving it returns to (Maximizada, or Normal at geometria).
    Ventana antes = Ventana::Maximizada;
    QRect geometria;  // for Normal, and for full screen that was Normal before
};

// The settings file of this user, checked; or the file at `ruta` (tests).
std::unique_ptr<QSettings> abrir(const QString &ruta = QString());

Estado leerVentana(const QSettings &s);
void guardarVentana(QSettings &s, const Estado &e);

// Whether a saved size and place can be used on these screens (their available areas): at
// least 400 x 300, no larger than the screen, and mostly on it.
bool geometriaUtil(const QRect &g, const QList<QRect> &pantallas);

// The times to answer a question the player may choose, in seconds; the first is the
// game's own.
constexpr int kSegundos[] = {5, 10, 20, 60};
int leerSegundos(const QSettings &s);
void guardarSegundos(QSettings &s, int segundos);

} // namespace ajustes
