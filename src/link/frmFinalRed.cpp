#include "link/frmFinalRed.h"

#include "data/GameRules.h"
#include "game/GameContext.h"
#include "link/frmJuegoRed.h"

frmFinalRed::frmFinalRed(GameContext &ctx)
    : FinalWindow(ctx)
{
}

void frmFinalRed::Form_Load()
{
    const frmJuegoRed *b = m_ctx.find<frmJuegoRed>();
    const float propio = b ? b->sngPuntaje1 : 0.0f;
    const float rival = b ? b->sngPuntaje2 : 0.0f;
    if (propio > rival) {
        mostrar(m_ctx.imlPersonajes().pic(m_ctx.intPersonaje1), m_ctx.strPersonaje1, propio);
    } else {
        // The opponent's character and name as they came over the line; what never came
        // shows as no picture and "?".
        const int mono = b ? b->intMono2 : 0;
        const QString name = b ? b->txtNombre[1]->text() : QString();
        mostrar(mono >= 1 && mono <= gamedb::kPersonajes ? m_ctx.imlPersonajes().pic(mono) : QPixmap(),
                name.isEmpty() ? QStringLiteral("?") : name, rival);
    }
    tmrFuego.start();
}
