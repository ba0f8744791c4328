#pragma once
// The final window of a group game: "Fin del juego", the winner's (or the first winner's)
// picture between the fireworks, who won, and every player ranked by total (equal totals
// share a place). "Jugar otra vez" plays a new board with the same players; "Salir" leaves.
// A group game has no honour roll: the window offers none.
#include "game/FinalWindow.h"

#include <vector>

class frmFinalGrupo : public FinalWindow {
    Q_OBJECT
public:
    struct Fila {
        int puesto = 0;
        QString nombre;
        int total = 0;
    };
    explicit frmFinalGrupo(GameContext &ctx);
    // `ganadores`: the names in first place; `filas` every player, best first.
    void mostrarRanking(const QPixmap &ganador, const QStringList &ganadores, int total, const std::vector<Fila> &filas);
    void cmdOtraVez_Click() { emit otraVez(); }

    GraphicButton *cmdOtraVez;
    std::vector<QLabel *> lblPuesto;

signals:
    void otraVez();
};
