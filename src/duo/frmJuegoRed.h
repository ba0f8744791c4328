#pragma once
// The two-player board. The grid is the single-player one; the side panel shows both
// players, this computer's at the top and the other computer's below.
#include "game/BoardWindow.h"

#include <array>

class frmJuegoRed : public BoardWindow {
    Q_OBJECT
public:
    explicit frmJuegoRed(GameContext &ctx);
    ~frmJuegoRed() override;
    void Form_Load() override;

    // Player 0 is this computer's, player 1 the other one's (character 0: none yet).
    void mostrarJugador(int jugador, int personaje, const QString &nombre);

    std::array<ImageBox *, 2> imgParticipante{};
    std::array<ImageBox *, 2> imgPanel{};
    QLabel *lblPunt;
    QLabel *lblPunt2;
    std::array<QLineEdit *, 2> txtNombre{};
};
