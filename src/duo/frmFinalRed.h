#pragma once
// The final window of a two-player game: the winner's picture, name and final score (on
// equal totals, the other computer's player) between two fireworks. Two-player results
// never enter the honour roll.
#include "game/FinalWindow.h"

class frmFinalRed : public FinalWindow {
    Q_OBJECT
public:
    explicit frmFinalRed(GameContext &ctx) : FinalWindow(ctx) {}
};
