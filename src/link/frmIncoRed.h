#pragma once
#include "link/frmCorreRed.h"

// After a wrong answer.
class frmIncoRed : public frmRespuesta {
    Q_OBJECT
public:
    explicit frmIncoRed(GameContext &ctx) : frmRespuesta(ctx, kIncorrecto) {}
    void tmrSal_Timer() { Timer2_Timer(); }
    QTimer &tmrSal = Timer2;

protected:
    void Aceptar() override { aceptarRespuestaRed(m_ctx, *this, false); }
};
