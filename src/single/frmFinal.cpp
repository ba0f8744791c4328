#include "single/frmFinal.h"

#include "data/Score.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "setup/frmPersonajes.h"
#include "shell/MDITribulon.h"
#include "single/frmJuegoSencillo.h"
#include "single/frmPregunta.h"
#include "single/frmRecord.h"

#include <QMdiSubWindow>

frmFinal::frmFinal(MDITribulon &mdi)
    : Form(mdi.host())
    , m_mdi(mdi)
{
    setWindowTitle(QStringLiteral("Fin del juego"));
    imgFondo = new ImageBox(this, QRect(0, 0, 601, 337));
    lblFin = makeLabel(this, QRect(224, 32, 141, 29), QStringLiteral("Fin del juego"), fonts::sansSerif(18), Qt::white,
                       Qt::transparent, false);
    imgFuego[0] = new ImageBox(this, QRect(24, 16, 81, 73));
    imgFuego[1] = new ImageBox(this, QRect(504, 16, 81, 73));
    imgMonillo = new ImageBox(this, QRect(88, 96, 129, 169));
    lblNombre = makeLabel(this, QRect(240, 120, 265, 33), QString(), fonts::sansSerif(12), Qt::white, Qt::transparent, false);
    lblNombre->setAccessibleName(QStringLiteral("Jugador"));
    lblPuntaje = makeLabel(this, QRect(240, 168, 265, 33), QString(), fonts::sansSerif(12), Qt::white, Qt::transparent, false);
    lblPuntaje->setAccessibleName(QStringLiteral("Puntaje"));
    // Buttons that wrap a long caption onto two lines, as "&Ver tabla de posiciones" needs.
    auto button = [this](int x, const QString &caption) {
        auto *b = new GraphicButton(this, QRect(x, 232, 113, 33), caption);
        b->setFont(fonts::sansSerif(8.25));
        return b;
    };
    cmdPosiciones = button(224, QStringLiteral("&Ver tabla de posiciones"));
    cmdReiniciar = button(352, QStringLiteral("&Reiniciar juego"));
    cmdSalir = button(480, QStringLiteral("&Salir"));
    connect(cmdPosiciones, &QAbstractButton::clicked, this, &frmFinal::cmdPosiciones_Click);
    connect(cmdReiniciar, &QAbstractButton::clicked, this, &frmFinal::cmdReiniciar_Click);
    connect(cmdSalir, &QAbstractButton::clicked, this, &frmFinal::cmdSalir_Click);
    setUpTimer(tmrFuego, 20, this, &frmFinal::tmrFuego_Timer);
    setClientSize(599, 333);
}

QString frmFinal::textoPuntaje(float total)
{
    return QStringLiteral("Puntaje Final: $") + plainNumber(total) + QStringLiteral(".00");
}

void frmFinal::Form_Load()
{
    const frmJuegoSencillo *board = m_mdi.find<frmJuegoSencillo>();
    const float total = board ? board->sngPuntaje1 : 0.0f;
    imgFondo->setPicture(m_mdi.imlPersonajes().pic(QStringLiteral("fondo")));
    imgMonillo->setPicture(m_mdi.imlPersonajes().pic(m_mdi.intPersonaje1));
    lblNombre->setText(m_mdi.strPersonaje1);
    lblPuntaje->setText(textoPuntaje(total));
    moveTo(0, 0);
    setClientSize(599, 333);
    setOuterSize(601, subWindow()->height());  // the outer width, the client's height
    if (board)
        ActualizarCuadro(total);
    tmrFuego.start();
}

void frmFinal::ActualizarCuadro(float total)
{
    TableCursor &rst = *m_mdi.rstRecord;
    rst.selectIndex(QStringLiteral("pkRecord"));
    rst.moveLast();
    if (!(total > float(rst.field(QStringLiteral("Puntaje")).toDouble())))
        return;
    rst.edit();
    rst.setField(QStringLiteral("Jugador"), m_mdi.strPersonaje1);
    rst.setField(QStringLiteral("Puntaje"), double(total));
    QString error;
    entroAlCuadro = rst.update(&error);
    if (!entroAlCuadro)
        m_mdi.dialogs().message(QStringLiteral("No se pudo guardar su puntaje en el cuadro de honor; "
                                               "el cuadro queda como estaba.\n%1").arg(error),
                                MsgIcon::Exclamation);
}

void frmFinal::tmrFuego_Timer()
{
    ++intFuego;
    for (ImageBox *f : imgFuego)
        f->setPicture(imlFuego.pic(intFuego));
    if (intFuego == 19)
        intFuego = 0;
}

void frmFinal::cmdPosiciones_Click()
{
    m_mdi.show<frmRecord>();
}

void frmFinal::cmdReiniciar_Click()
{
    m_mdi.unload<frmJuegoSencillo>();
    m_mdi.unload<frmPregunta>();
    host().unload(this);
    m_mdi.show<frmPersonajes>();
}

void frmFinal::cmdSalir_Click()
{
    m_mdi.quit(0);
}
