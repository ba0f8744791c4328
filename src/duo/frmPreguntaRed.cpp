/*
 * A question window whose answer buttons start disabled, and in which any key press after loading
 * is reported as tecla, the buzzer.
 */
#include "duo/frmPreguntaRed.h"

#include <QKeyEvent>

frmPreguntaRed::frmPreguntaRed(GameContext &ctx)
    : QuestionWindow(ctx, 232)
{
    // Lets the window itself take keyboard focus and so receive the key presses.
    setFocusPolicy(Qt::StrongFocus);
}

void frmPreguntaRed::Form_Load()
{
    prepararPregunta();
    habilitarRespuestas(false);
    setFocus(Qt::ActiveWindowFocusReason);
}

void frmPreguntaRed::habilitarRespuestas(bool on)
{
    for (GraphicButton *b : cmdRes)
        b->setEnabled(on);
}

void frmPreguntaRed::keyPressEvent(QKeyEvent *e)
{
    Form_KeyDown(e->key());
}

void frmPreguntaRed::Form_KeyDown(int)
{
    if (isLoaded())
        emit tecla();
}
