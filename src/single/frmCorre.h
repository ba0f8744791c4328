#pragma once
#include "single/frmRespuesta.h"

// The single-player answer windows' "Aceptar": back to the board, and the end of the game
// after the thirtieth question.
void aceptarRespuestaSencilla(MDITribulon &mdi, Form &answerWindow);

// After a right answer: applause and a cheering figure.
class frmCorre : public frmRespuesta {
    Q_OBJECT
public:
    explicit frmCorre(MDITribulon &mdi) : frmRespuesta(mdi, kCorrecto) {}

protected:
    void Aceptar() override { aceptarRespuestaSencilla(m_mdi, *this); }
};
