/*
 * Scales a window's controls from the geometry and fonts they were given at scale 1. The first
 * time a widget is met, its geometry and font are stored as properties, and every later scale is
 * worked out from those stored values, so scaling again never adds up rounding. Widgets placed by
 * a layout keep what the layout gives them; controls that Qt lays out inside are scaled whole,
 * their parts left alone. Controls that need more than geometry and font take the scale through
 * Escalable::setEscala.
 */
#include "platform/Escala.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace escala {

namespace {
const char *const kGeometria = "tribulon_geometria_logica";
const char *const kFuente = "tribulon_fuente_logica";

// Controls whose insides Qt lays out itself: scaled as a whole, their parts left alone.
bool esCompuesto(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QStatusBar *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QProgressBar *>(w);
}

void escalarFuente(QWidget *w, double s, const QFont *base)
{
    // The font stored the first time is the logical one.
    QVariant logica = w->property(kFuente);
    if (!logica.isValid()) {
        // A font set on the widget itself is logical; the root may take the given base font
        // instead.
        if (w->testAttribute(Qt::WA_SetFont))
            logica = w->font();
        else if (base)
            logica = *base;
        else
            return;  // takes its parent's font, scaled already
        w->setProperty(kFuente, logica);
    }
    const QFont f = escalar(logica.value<QFont>(), s);
    // The font is set even when equal if it was only inherited, so the widget then holds it as its
    // own.
    if (w->font() != f || !w->testAttribute(Qt::WA_SetFont))
        w->setFont(f);
}

void aplicarA(QWidget *w, double s)
{
    // A child window, such as a dialog, is skipped with everything inside it.
    if (w->isWindow())
        return;
    QVariant logica = w->property(kGeometria);
    if (!logica.isValid()) {
        logica = w->geometry();
        w->setProperty(kGeometria, logica);
    }
    const QWidget *padre = w->parentWidget();
    // Widgets in a layout are placed by the layout; only the others get a scaled geometry.
    if (!padre || !padre->layout()) {
        const QRect r = escalar(logica.toRect(), s);
        if (w->geometry() != r)
            w->setGeometry(r);
    }
    escalarFuente(w, s, nullptr);
    if (auto *e = dynamic_cast<Escalable *>(w))
        e->setEscala(s);
    if (esCompuesto(w))
        return;
    for (QObject *o : w->children())
        if (auto *hijo = qobject_cast<QWidget *>(o))
            aplicarA(hijo, s);
}
} // namespace

double ajustar(QSize disponible, int reserva)
{
    // The smaller of the two ratios, with `reserva` added to the height needed, and never below
    // 0.5.
    const double s = std::min(double(disponible.width()) / kAncho, double(disponible.height()) / (kAlto + reserva));
    return std::max(0.5, s);
}

QRect escalar(const QRect &r, double s)
{
    if (s == 1.0)
        return r;
    // The edges are rounded, not the width, so neighbours stay touching: x 10 width 15 at 1.5 runs
    // from 15 to 38, and a control starting at 25 also starts at 38.
    const int x0 = int(std::lround(r.x() * s)), y0 = int(std::lround(r.y() * s));
    const int x1 = int(std::lround((r.x() + r.width()) * s)), y1 = int(std::lround((r.y() + r.height()) * s));
    // A rectangle that is not empty keeps at least one pixel each way.
    return QRect(x0, y0, std::max(x1 - x0, r.width() > 0 ? 1 : 0), std::max(y1 - y0, r.height() > 0 ? 1 : 0));
}

QSize escalar(QSize z, double s)
{
    return escalar(QRect(QPoint(0, 0), z), s).size();
}

QFont escalar(QFont f, double s)
{
    if (s == 1.0)
        return f;
    // A point size is scaled exactly; a pixel size is rounded and kept at least 1.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * s);
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * s))));
    return f;
}

void ponerGeometria(QWidget *w, const QRect &logica, double s)
{
    // Stored first, so that later scaling starts from this rectangle.
    w->setProperty(kGeometria, logica);
    w->setGeometry(escalar(logica, s));
}

void aplicar(QWidget *raiz, double s, const QFont &fuenteBase)
{
    // The root's font and scale are set, but its geometry is left alone.
    escalarFuente(raiz, s, &fuenteBase);
    if (auto *e = dynamic_cast<Escalable *>(raiz))
        e->setEscala(s);
    for (QObject *o : raiz->children())
        if (auto *hijo = qobject_cast<QWidget *>(o))
            aplicarA(hijo, s);
}

} // namespace escala
