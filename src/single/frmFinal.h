#pragma once
// The final score window of a single-player game: the player's picture, name and total
// between two fireworks. From here the player can look at the honour roll, play again or
// leave.
#include "game/FinalWindow.h"

class frmFinal : public FinalWindow {
    Q_OBJECT
public:
    explicit frmFinal(GameContext &ctx);

    void cmdReiniciar_Click() { emit reiniciar(); }
    // The game was played with more time to answer: it stays out of the honour roll.
    void sinCuadroDeHonor();

    GraphicButton *cmdReiniciar;
    QLabel *lblSinCuadro;

signals:
    void reiniciar();
};
