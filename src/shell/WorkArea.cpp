#include "shell/WorkArea.h"

#include "platform/Escala.h"

#include <QPaintEvent>
#include <QMdiArea>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
const QColor kNoche(19, 32, 74);
const QColor kMarco(200, 160, 60);
} // namespace

WorkArea::WorkArea(QWidget *parent)
    : QWidget(parent)
    , m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("areaDeJuego"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_area->setBackground(QColor(64, 64, 64));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void WorkArea::setCover(QWidget *cover)
{
    m_cover = cover;
    m_cover->setParent(this);
    m_cover->raise();
    acomodar();
}

void WorkArea::setReserva(int logicos)
{
    m_reserva = logicos;
    acomodar();
}

void WorkArea::fijarEscala(double s)
{
    m_fija = s;
    acomodar();
}

QRect WorkArea::playRect() const
{
    const QSize z = escala::escalar(QSize(escala::kAncho, escala::kAlto), m_escala);
    // Centred; a play area larger than the window starts at its top-left corner.
    const int alto = height() - int(std::lround(m_reserva * m_escala));
    return QRect(QPoint(std::max(0, (width() - z.width()) / 2), std::max(0, (alto - z.height()) / 2)), z);
}

void WorkArea::resizeEvent(QResizeEvent *)
{
    acomodar();
}

void WorkArea::acomodar()
{
    const double s = m_fija > 0 ? m_fija : escala::ajustar(size(), m_reserva);
    const bool cambia = s != m_escala;
    m_escala = s;
    const QRect r = playRect();
    m_area->setGeometry(r);
    if (m_cover)
        m_cover->setGeometry(r);
    update();
    if (cambia)
        emit escalaCambiada(s);
}

void WorkArea::paintEvent(QPaintEvent *e)
{
    // Only the surround and the frame: the play area paints itself.
    QPainter p(this);
    const QRect r = playRect();
    const int grosor = std::max(1, int(2 * m_escala));
    const QRect marco = r.adjusted(-grosor, -grosor, grosor, grosor);
    for (const QRect &banda : (e->region() - marco))
        p.fillRect(banda, kNoche);
    for (const QRect &banda : (e->region().intersected(marco) - r))
        p.fillRect(banda, kMarco);
    if (!m_pintada) {
        m_pintada = true;
        emit primeraPintura();
    }
}
