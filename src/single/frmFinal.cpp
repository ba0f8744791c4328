#include "single/frmFinal.h"

frmFinal::frmFinal(GameContext &ctx)
    : FinalWindow(ctx)
{
    cmdReiniciar = boton(352, QStringLiteral("&Reiniciar juego"));
    connect(cmdReiniciar, &QAbstractButton::clicked, this, &frmFinal::cmdReiniciar_Click);
    // The Tab key follows the buttons as they stand, left to right.
    setTabOrder(cmdPosiciones, cmdReiniciar);
    setTabOrder(cmdReiniciar, cmdSalir);
}
