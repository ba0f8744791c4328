#pragma once
#include "game/frmRespuesta.h"

// The single-player answer windows' "Aceptar": back to the board, and the end of the game
// after the thirtieth question.
void aceptarRespuestaSencilla(GameContext &ctx, Form &answerWindow);

// After a right answer: applause and a cheering figure.
class frmCorre : public frmRespuesta {
    Q_OBJECT
public:
    explicit frmCorre(GameContext &ctx) : frmRespuesta(ctx, kCorrecto) {}

protected:
    void Aceptar() override { aceptarRespuestaSencilla(m_ctx, *this); }
};
