#pragma once
// The single-player board: six categories drawn from the database with five questions
// each, revealed button by button; the player picks questions one at a time. The board
// owns the running score and the question being played.
#include "game/BoardWindow.h"

class frmJuegoSencillo : public BoardWindow {
    Q_OBJECT
public:
    explicit frmJuegoSencillo(GameContext &ctx);
    ~frmJuegoSencillo() override;
    void Form_Load() override;
    void Form_Unload() override;

    float sngPuntaje1 = 0;
    qint16 intPuntRes = 0;
    qint16 intPregSelec = 0;

    void cmdpregunta_Click(int k) override;
    // The question window's answer or time-out changed the total by `delta`.
    void sumarPuntos(int delta);
    // After a question: when all thirty are played, disables the board and opens the
    // final window. Returns true then.
    bool FinDelJuego();

    ImageBox *imgParticipante;
    ImageBox *imgPanel;
    QLabel *lblPunt;
    QLineEdit *txtNombre;
};
