#pragma once
// The play area's scale. Every window is laid out in logical pixels (the designed working
// area of 790 x 554); on a larger or smaller main window the whole play area grows or
// shrinks by one factor, keeping its proportions. A scaled control gets its logical
// rectangle and font multiplied: text is drawn at the scaled size and pictures rendered at
// it, never a stretched bitmap. The logical values are kept on each control, so a control
// is scaled again from them, never from a scaled value.
#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace escala {

// The designed working area, in logical pixels.
constexpr int kAncho = 800;
constexpr int kAlto = 554;

// The largest factor that fits the logical working area in `disponible`, with `reserva`
// logical pixels below it (never below a half: on a smaller window the area is cut).
double ajustar(QSize disponible, int reserva = 0);

// A logical rectangle at scale `s`: edges of touching rectangles stay touching.
QRect escalar(const QRect &logico, double s);
QSize escalar(QSize logico, double s);
QFont escalar(QFont logico, double s);

// Scales every control inside `raiz` (not `raiz` itself, whose size is its owner's
// business): geometry, font, and what the game's own controls draw. `raiz` takes
// `fuenteBase`, scaled, unless a font of its own was given to it.
void aplicar(QWidget *raiz, double s, const QFont &fuenteBase);

// Gives a control a new logical rectangle, shown at scale `s`.
void ponerGeometria(QWidget *w, const QRect &logica, double s);

// A control that draws pictures or shapes of its own at the scale it is shown at.
class Escalable {
public:
    virtual ~Escalable() = default;
    virtual void setEscala(double s) = 0;
};

} // namespace escala
