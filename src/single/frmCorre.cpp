#include "single/frmCorre.h"

#include "shell/MDITribulon.h"
#include "single/frmJuegoSencillo.h"
#include "single/frmPregunta.h"

void aceptarRespuestaSencilla(MDITribulon &mdi, Form &answerWindow)
{
    mdi.host().unload(&answerWindow);
    frmJuegoSencillo *board = mdi.find<frmJuegoSencillo>();
    if (board)
        board->setWindowEnabled(true);
    mdi.unload<frmPregunta>();
    if (board)
        board->FinDelJuego();
}
