#pragma once
#include "game/frmRespuesta.h"

// The two-player answer windows' "Aceptar": back to the board, the turn message to the
// other machine and the end-of-game check. A right answer keeps the choice of the next
// question, a wrong one hands it to the other player.
void aceptarRespuestaRed(GameContext &ctx, Form &answerWindow, bool correcta);

// After a right answer.
class frmCorreRed : public frmRespuesta {
    Q_OBJECT
public:
    explicit frmCorreRed(GameContext &ctx) : frmRespuesta(ctx, kCorrecto) {}
    // The answer windows' timer: an animation step, and "Aceptar" at the 35th tick.
    void tmrSal_Timer() { Timer2_Timer(); }
    QTimer &tmrSal = Timer2;

protected:
    void Aceptar() override { aceptarRespuestaRed(m_ctx, *this, true); }
};
