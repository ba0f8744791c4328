#pragma once
// The single-player board: the six categories and thirty questions drawn for the game,
// revealed button by button, and the player's picture, name and total beside them.
#include "game/BoardWindow.h"

class frmJuegoSencillo : public BoardWindow {
    Q_OBJECT
public:
    explicit frmJuegoSencillo(GameContext &ctx);
    ~frmJuegoSencillo() override;
    void Form_Load() override;

    // The board's categories and the player beside them.
    void mostrar(const Tablero &tablero, int personaje, const QString &nombre);

    ImageBox *imgParticipante;
    ImageBox *imgPanel;
    QLabel *lblPunt;
    QLineEdit *txtNombre;
};
