#include "single/frmFinal.h"

#include "platform/Fonts.h"

frmFinal::frmFinal(GameContext &ctx)
    : FinalWindow(ctx)
{
    cmdReiniciar = boton(352, QStringLiteral("&Reiniciar juego"));
    connect(cmdReiniciar, &QAbstractButton::clicked, this, &frmFinal::cmdReiniciar_Click);
    // The Tab key follows the buttons as they stand, left to right.
    setTabOrder(cmdPosiciones, cmdReiniciar);
    setTabOrder(cmdReiniciar, cmdSalir);
    lblSinCuadro = makeLabel(this, QRect(24, 280, 551, 44),
                             QStringLiteral("Con más tiempo para contestar, este juego no entra en los puntajes más altos."),
                             fonts::sansSerif(9.75), Qt::white);
    lblSinCuadro->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblSinCuadro->hide();
}

void frmFinal::sinCuadroDeHonor()
{
    lblSinCuadro->show();
}
