#pragma once
#include "single/frmCorre.h"

// After a wrong answer: a comic sound and a mishap.
class frmInco : public frmRespuesta {
    Q_OBJECT
public:
    explicit frmInco(GameContext &ctx) : frmRespuesta(ctx, kIncorrecto) {}

protected:
    void Aceptar() override { aceptarRespuestaSencilla(m_ctx, *this); }
};
