#pragma once
#include "single/frmCorre.h"

// After a wrong answer: a comic sound and a mishap.
class frmInco : public frmRespuesta {
    Q_OBJECT
public:
    explicit frmInco(MDITribulon &mdi) : frmRespuesta(mdi, kIncorrecto) {}

protected:
    void Aceptar() override { aceptarRespuestaSencilla(m_mdi, *this); }
};
