/*
 * Adapts the final window for group play. It hides the positions button and adds "Jugar otra vez",
 * which emits otraVez. mostrarRanking fills the heading, rebuilds one label per ranked player
 * below the buttons and grows the window to fit.
 */
#include "group/frmFinalGrupo.h"

#include "game/ScoreText.h"
#include "platform/Escala.h"
#include "platform/Fonts.h"

#include <algorithm>

#include <QMdiSubWindow>

frmFinalGrupo::frmFinalGrupo(GameContext &ctx)
    : FinalWindow(ctx)
{
    cmdPosiciones->hide();
    cmdOtraVez = boton(224, QStringLiteral("&Jugar otra vez"));
    connect(cmdOtraVez, &QAbstractButton::clicked, this, &frmFinalGrupo::cmdOtraVez_Click);
    setTabOrder(cmdOtraVez, cmdSalir);
    setBackground(this, Qt::black);
}

void frmFinalGrupo::mostrarRanking(const QPixmap &ganador, const QStringList &ganadores, int total,
                                   const std::vector<Fila> &filas)
{
    // One name gives "Gana Ana"; two or more give "Empate: Ana, Luis".
    mostrar(ganador, ganadores.size() == 1 ? QStringLiteral("Gana %1").arg(ganadores.first())
                                           : QStringLiteral("Empate: %1").arg(ganadores.join(QStringLiteral(", "))),
            total);
    lblNombre->setWordWrap(true);
    // Below the buttons, a line per player.
    for (QLabel *l : lblPuesto)
        delete l;
    lblPuesto.clear();
    const int y0 = 280;
    for (size_t i = 0; i < filas.size(); ++i) {
        const Fila &f = filas[i];
        QLabel *l = makeLabel(this, QRect(88, y0 + 24 * int(i), 424, 22),
                              QStringLiteral("%1.º  %2  %3").arg(f.puesto).arg(f.nombre, puntos::tablero(f.total)),
                              fonts::arial(12), f.puesto == 1 ? QColor(255, 255, 128) : Qt::white, Qt::transparent, false);
        l->show();
        lblPuesto.push_back(l);
    }
    // The window grows by the rows below the final window's own 333 pixels, and its
    // background with it.
    const int alto = y0 + 24 * int(filas.size()) + 8;
    escala::ponerGeometria(imgFondo, QRect(0, 0, 601, std::max(337, alto + 4)), host().escala());
    // With five rows, alto = 280 + 120 + 8 = 408: the background becomes 412 tall and the window
    // 75 pixels taller.
    setOuterSize(601, outerHeight() + alto - 333);
    cmdOtraVez->setFocus();
}
