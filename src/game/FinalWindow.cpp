/*
 * The final window both games share: a title, a background, two animated fireworks, the winner's
 * picture, name and score, and two buttons. The buttons emit posiciones and salir and leave the
 * reaction to the owner. The fireworks run from a 20 ms timer started at load; mostrar fills in
 * the content and places the window.
 */
#include "game/FinalWindow.h"

#include "game/GameContext.h"
#include "game/ScoreText.h"
#include "platform/Fonts.h"

#include <QMdiSubWindow>

FinalWindow::FinalWindow(GameContext &ctx)
    : Form(ctx.host())
    , m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Fin del juego"));
    imgFondo = new ImageBox(this, QRect(0, 0, 601, 337));
    lblFin = makeLabel(this, QRect(224, 32, 141, 29), QStringLiteral("Fin del juego"), fonts::sansSerif(18), Qt::white,
                       Qt::transparent, false);
    imgFuego[0] = new ImageBox(this, QRect(24, 16, 81, 73));
    imgFuego[1] = new ImageBox(this, QRect(504, 16, 81, 73));
    imgMonillo = new ImageBox(this, QRect(88, 96, 129, 169));
    lblNombre = makeLabel(this, QRect(240, 120, 265, 33), QString(), fonts::sansSerif(12), Qt::white, Qt::transparent, false);
    lblPuntaje = makeLabel(this, QRect(240, 168, 265, 33), QString(), fonts::sansSerif(12), Qt::white, Qt::transparent, false);
    // Both buttons share y = 232 and a size of 113 by 33; only x and caption differ.
    cmdPosiciones = boton(224, QStringLiteral("&Ver tabla de posiciones"));
    cmdSalir = boton(480, QStringLiteral("&Salir"));
    connect(cmdPosiciones, &QAbstractButton::clicked, this, &FinalWindow::cmdPosiciones_Click);
    connect(cmdSalir, &QAbstractButton::clicked, this, &FinalWindow::cmdSalir_Click);
    // A 20 ms step gives about 50 firework frames a second.
    setUpTimer(tmrFuego, 20, this, &FinalWindow::tmrFuego_Timer);
    setClientSize(599, 333);
}

GraphicButton *FinalWindow::boton(int x, const QString &caption)
{
    auto *b = new GraphicButton(this, QRect(x, 232, 113, 33), caption);
    b->setFont(fonts::sansSerif(8.25));
    return b;
}

void FinalWindow::mostrar(const QPixmap &picture, const QString &name, int total)
{
    // The background comes from the character picture list.
    imgFondo->setPicture(m_ctx.imlPersonajes().pic(QStringLiteral("fondo")));
    imgMonillo->setPicture(picture);
    lblNombre->setText(name);
    // The total is shown in the final-score format of puntos::final.
    lblPuntaje->setText(puntos::final(total));
    moveTo(0, 0);
    setClientSize(599, 333);
    setOuterSize(601, outerHeight());  // the outer width, the client's height
    // The keyboard starts on the first button (Tab moves on, Space presses).
    cmdPosiciones->setFocus();
}

void FinalWindow::Form_Load()
{
    tmrFuego.start();
}

void FinalWindow::tmrFuego_Timer()
{
    // The counter is raised before use, so frames 1 to 19 are shown. After frame 19 it returns to
    // 0, and the next tick shows frame 1 again.
    ++intFuego;
    // Both fireworks always show the same frame.
    for (ImageBox *f : imgFuego)
        f->setPicture(imlFuego.pic(intFuego));
    if (intFuego == 19)
        intFuego = 0;
}

void FinalWindow::cmdPosiciones_Click()
{
    emit posiciones();
}

void FinalWindow::cmdSalir_Click()
{
    emit salir();
}
