#include "single/frmCorre.h"

#include "game/GameContext.h"
#include "single/frmJuegoSencillo.h"
#include "single/frmPregunta.h"

void aceptarRespuestaSencilla(GameContext &ctx, Form &answerWindow)
{
    ctx.host().unload(&answerWindow);
    frmJuegoSencillo *board = ctx.find<frmJuegoSencillo>();
    if (board)
        board->setWindowEnabled(true);
    ctx.unload<frmPregunta>();
    if (board)
        board->FinDelJuego();
}
