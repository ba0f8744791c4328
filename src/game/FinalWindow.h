#pragma once
// What the two final windows share: "Fin del juego" over the background, the shown
// player's picture, name and final score between two fireworks, and the buttons to see
// the honour roll and to leave, which the window forwards.
#include "data/PictureList.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <array>

class GameContext;

class FinalWindow : public Form {
    Q_OBJECT
public:
    Frame frame() const override { return Frame::FixedNoClose; }
    void Form_Load() override;

    void tmrFuego_Timer();
    void cmdPosiciones_Click();
    void cmdSalir_Click();

    // Fills the window with the player shown (a null picture shows none) and places it.
    void mostrar(const QPixmap &picture, const QString &name, int total);

    qint16 intFuego = 0;

    ImageBox *imgFondo;
    QLabel *lblFin;
    std::array<ImageBox *, 2> imgFuego{};
    ImageBox *imgMonillo;
    QLabel *lblNombre;
    QLabel *lblPuntaje;
    GraphicButton *cmdPosiciones;
    GraphicButton *cmdSalir;
    AnimationTimer tmrFuego{this};  // a child, so that unloading stops it at once
    PictureList imlFuego{media::List::Fuego};

signals:
    void posiciones();
    void salir();

protected:
    explicit FinalWindow(GameContext &ctx);
    // A button of the row at the bottom; long captions wrap onto two lines.
    GraphicButton *boton(int x, const QString &caption);

    GameContext &m_ctx;
};
