#pragma once
// The question window: the chosen question with its four answers in random order, a
// five-second countdown with a progress bar and the dancing skeleton. An answer opens the
// right or wrong answer window; running out of time costs the question's value.
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/PictureList.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <array>

class MDITribulon;
class frmJuegoSencillo;

class frmPregunta : public Form {
    Q_OBJECT
public:
    explicit frmPregunta(MDITribulon &mdi);
    void Form_Load() override;
    void Form_Activate() override;
    // Left by an answer or by the time-out; a close box would leave the board disabled.
    Frame frame() const override { return Frame::FixedNoClose; }

    void tmrcontesta_Timer();
    void tmrCalaca_Timer();
    void cmdRes_Click(int i);

    std::array<bool, 4> bolCorrecta{};
    qint16 intTiempo = 0;

    QLabel *lblPregunta1;
    ImageBox *imgCalaca;
    QLabel *lblPregunta;
    std::array<GraphicButton *, 4> cmdRes{};
    std::array<QLabel *, 4> lblRes{};
    QProgressBar *pbrAvance;
    QStatusBar *staPregunta;
    QTimer tmrcontesta{this};  // children, so that unloading stops them at once
    QTimer tmrCalaca{this};
    PictureList imlcalaca{media::List::Calaca};

private:
    void CargarPregunta();
    frmJuegoSencillo *board() const;
    MDITribulon &m_mdi;
    bool m_finished = false;
};
