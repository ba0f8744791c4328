#include "link/frmCorreRed.h"

#include "game/GameContext.h"
#include "link/Protocolo.h"
#include "link/frmJuegoRed.h"
#include "link/frmPreguntaRed.h"

void aceptarRespuestaRed(GameContext &ctx, Form &answerWindow, bool correcta)
{
    if (!correcta)
        ctx.setPanel(QStringLiteral("Otros"), QStringLiteral("Espere unos momentos"));
    ctx.host().unload(&answerWindow);
    frmJuegoRed *board = ctx.find<frmJuegoRed>();
    if (board)
        board->setWindowEnabled(true);
    ctx.unload<frmPreguntaRed>();
    if (!board)
        return;
    board->enviar(enlace::turno(correcta));
    board->cambiarTurno(correcta ? 1 : 2);
    board->Salida();
    if (correcta)
        ctx.setPanel(QStringLiteral("Otros"), QStringLiteral("Seleccione una categoria"));
}
