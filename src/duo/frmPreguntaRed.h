#pragma once
// The two-player question window: the same question opens on both computers, its
// answers shuffled on each. No answer can be chosen until this player has the right to
// answer; any key in the window is this player's buzzer.
#include "game/QuestionWindow.h"

class frmPreguntaRed : public QuestionWindow {
    Q_OBJECT
public:
    explicit frmPreguntaRed(GameContext &ctx);
    void Form_Load() override;
    Frame frame() const override { return Frame::FixedNoClose; }

    // The buzzer: any key.
    void Form_KeyDown(int key);
    void habilitarRespuestas(bool on);

signals:
    void tecla();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
