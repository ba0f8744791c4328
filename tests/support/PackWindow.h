#pragma once
// The player's own questions through "Juego → Preguntas…", as a test adds them.
#include "support/TestGame.h"

#include "setup/frmPaquetes.h"

#include <QPushButton>
#include <QTreeWidget>

namespace packs {

// The template's two categories, as a pack names them.
inline const QString kRios = QStringLiteral("Ríos y mares");
inline const QString kRefranes = QStringLiteral("Refranes");

// Opens "Juego → Preguntas…", saves the template from there and adds it as a pack, then
// takes the game's own questions out of play. The window, or null.
inline frmPaquetes *agregarPlantilla(TestGame &g)
{
    g.mdi().mnuJuegoPreguntas->trigger();
    frmPaquetes *w = g.mdi().find<frmPaquetes>();
    if (!w)
        return nullptr;
    const QString plantilla = g.folder() + QStringLiteral("/Plantilla.csv");
    g.files.saves.push_back(plantilla);
    w->cmdPlantilla->click();
    g.files.opens.push_back(plantilla);
    w->cmdAgregar->click();
    if (w->lstConjuntos->topLevelItemCount() != 2)
        return nullptr;
    w->lstConjuntos->topLevelItem(0)->setCheckState(frmPaquetes::ColConjunto, Qt::Unchecked);
    return w;
}

} // namespace packs
