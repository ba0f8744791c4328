// How long the player waits: the start-up check of the game database, opening the main
// window, loading the character window, drawing a board and loading a question; and the
// question again on a 1920 x 1080 screen, painted.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_game
#include "support/TestGame.h"

#include "data/GameRules.h"
#include "setup/frmPersonajes.h"
#include "model/Partida.h"
#include "single/ControladorSencillo.h"
#include "single/frmJuegoSencillo.h"
#include "single/frmPregunta.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {
void measure(const char *what, int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    QTextStream(stdout) << QStringLiteral("%1: median %2 ms, best %3 ms, worst %4 ms (%5 runs)\n")
                               .arg(QLatin1String(what), -34)
                               .arg(ms[ms.size() / 2], 0, 'f', 2)
                               .arg(ms.front(), 0, 'f', 2)
                               .arg(ms.back(), 0, 'f', 2)
                               .arg(runs);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    measure("start-up check of the database", 20, [] { gamedb::checkDatabase(builtDatabase()); });
    measure("main window with title screen", 10, [] { TestGame g; });

    TestGame g;
    g.mdi().mnuJuegoIniciar->trigger();
    measure("character window (24 portraits)", 10, [&] {
        g.mdi().unload<frmPersonajes>();
        g.mdi().mnuJuegoIniciar->trigger();
    });
    frmPersonajes *p = g.mdi().find<frmPersonajes>();
    p->cboPersonajes->setCurrentIndex(0);
    p->cboPersonajes_Click();
    p->cmdAceptar_Click();
    const Perfil jugador = g.mdi().juegoSencillo()->partida().perfil(0);
    measure("board: draw and load", 50, [&] { g.mdi().personajeElegido(jugador); });
    frmJuegoSencillo *board = g.mdi().find<frmJuegoSencillo>();
    for (int i = 0; i < 36; ++i)
        board->tmrmuestra_Timer();
    Partida &partida = g.mdi().juegoSencillo()->partida();
    int k = 0;
    measure("question: open, shuffle and load its window", 30, [&] {
        if (partida.abierta()) {
            partida.contestar(0, 0);
            partida.terminar(0);
        }
        partida.elegir(0, k++);
    });

    // On a full 1920 x 1080 screen: the play area at its scale, the question window painted.
    TestGame big;
    big.mdi().setGeometry(0, 0, 1920, 1080);
    big.mdi().fijarEscala(0);
    big.mdi().show();
    QApplication::processEvents();
    big.mdi().mnuJuegoIniciar->trigger();
    frmPersonajes *bp = big.mdi().find<frmPersonajes>();
    bp->cboPersonajes->setCurrentIndex(0);
    bp->cboPersonajes_Click();
    bp->cmdAceptar_Click();
    frmJuegoSencillo *bigBoard = big.mdi().find<frmJuegoSencillo>();
    for (int i = 0; i < 36; ++i)
        bigBoard->tmrmuestra_Timer();
    QApplication::processEvents();
    QTextStream(stdout) << QStringLiteral("1920 x 1080: play area scale %1\n").arg(big.mdi().escala(), 0, 'f', 3);
    Partida &grande = big.mdi().juegoSencillo()->partida();
    int kb = 0;
    measure("question at 1920 x 1080, painted", 29, [&] {
        if (grande.abierta()) {
            grande.contestar(0, 0);
            grande.terminar(0);
        }
        grande.elegir(0, kb++);
        if (frmPregunta *q = big.mdi().find<frmPregunta>())
            q->subWindow()->repaint();
    });
    return 0;
}
