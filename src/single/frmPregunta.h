#pragma once
// The single-player question window: the chosen question with its four answers in random
// order, the progress bar of its five seconds and the dancing skeleton.
#include "game/QuestionWindow.h"

#include <QProgressBar>
#include <array>

class QLabel;

class frmPregunta : public QuestionWindow {
    Q_OBJECT
public:
    explicit frmPregunta(GameContext &ctx);
    void Form_Load() override;
    // Left by an answer or by the time-out; a close box would leave the board disabled.
    Frame frame() const override { return Frame::FixedNoClose; }

    // The clock of the question: `ticks` of `de` have passed.
    void avance(int ticks, int de);

    QProgressBar *pbrAvance;
    // The key of each answer, beside its button.
    std::array<QLabel *, 4> lblTecla{};

protected:
    // 1 to 4 (or A to D) press the answer buttons, top to bottom.
    void keyPressEvent(QKeyEvent *e) override;
};
