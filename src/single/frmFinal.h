#pragma once
// The final score window of a single-player game: the player's picture, name and total
// between two fireworks; a better total enters the honour roll. From here the player can
// look at the roll, play again or leave.
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/PictureList.h"

#include <QPushButton>
#include <QTimer>
#include <array>

class MDITribulon;

class frmFinal : public Form {
    Q_OBJECT
public:
    explicit frmFinal(MDITribulon &mdi);
    void Form_Load() override;
    Frame frame() const override { return Frame::FixedNoClose; }

    void tmrFuego_Timer();
    void cmdPosiciones_Click();
    void cmdReiniciar_Click();
    void cmdSalir_Click();

    // "Puntaje Final: $1500.00"
    static QString textoPuntaje(float total);

    qint16 intFuego = 0;
    bool entroAlCuadro = false;

    ImageBox *imgFondo;
    QLabel *lblFin;
    std::array<ImageBox *, 2> imgFuego{};
    ImageBox *imgMonillo;
    QLabel *lblNombre;
    QLabel *lblPuntaje;
    GraphicButton *cmdPosiciones;
    GraphicButton *cmdReiniciar;
    GraphicButton *cmdSalir;
    QTimer tmrFuego{this};  // a child, so that unloading stops it at once
    PictureList imlFuego{media::List::Fuego};

private:
    void ActualizarCuadro(float total);
    MDITribulon &m_mdi;
};
