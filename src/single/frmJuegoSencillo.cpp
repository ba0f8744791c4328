#include "single/frmJuegoSencillo.h"

#include "game/GameContext.h"
#include "game/ScoreText.h"
#include "game/Tablero.h"
#include "platform/Fonts.h"
#include "platform/Sound.h"
#include "single/frmCorre.h"
#include "single/frmFinal.h"
#include "single/frmInco.h"
#include "single/frmPregunta.h"

frmJuegoSencillo::frmJuegoSencillo(GameContext &ctx)
    : BoardWindow(ctx, media::List::Juego, 616, QRect(232, 424, 127, 36), ImageBox::Mode::Natural)
{
    imgPanel = new ImageBox(this, QRect(632, 176, 145, 137));
    imgParticipante = new ImageBox(this, QRect(640, 112, 129, 83));
    lblPunt = makeScoreLabel(192);
    txtNombre = makeNameBox(QRect(632, 328, 145, 25), QStringLiteral("Jugador"));
}

frmJuegoSencillo::~frmJuegoSencillo() = default;

void frmJuegoSencillo::Form_Load()
{
    moveTo(0, 0);
    sngPuntaje1 = 0;
    m_ctx.enableMenu(GameContext::MenuItem::ReiniciarJuego, true);
    m_ctx.setPanel(QStringLiteral("Estado"), QStringLiteral("Juego"));
    m_ctx.setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugador ") + m_ctx.strPersonaje1);
    m_ctx.setPanel(QStringLiteral("Otros"), QStringLiteral("Seleccione una categoria"));
    prepararTablero();
    imgPanel->setPicture(imlJuego.pic(QStringLiteral("panel")));
    imgParticipante->setPicture(m_ctx.imlPersonajes().pic(m_ctx.intPersonaje1));
    txtNombre->setText(m_ctx.strPersonaje1);
    ponerTablero(sortearTablero(*m_ctx.rstCategorias, *m_ctx.rstPreguntas, m_ctx.random()));
    tmrmuestra.start();
}

void frmJuegoSencillo::cmdpregunta_Click(int k)
{
    if (cmdpregunta[size_t(k)]->text().isEmpty() || !isWindowEnabled())
        return;  // played already, or a question is open
    intPuntRes = qint16(100 * (k % 5 + 1));
    intPregSelec = preguntaEn(k);
    setWindowEnabled(false);
    m_ctx.show<frmPregunta>();
    vaciarPregunta(k);
}

void frmJuegoSencillo::sumarPuntos(int delta)
{
    sngPuntaje1 += float(delta);
    lblPunt->setText(puntos::tablero(sngPuntaje1));
}

bool frmJuegoSencillo::FinDelJuego()
{
    if (preguntasJugadas() != 30)
        return false;
    setWindowEnabled(false);
    m_ctx.show<frmFinal>();
    return true;
}

void frmJuegoSencillo::Form_Unload()
{
    // A question and its answer window live only as long as their board.
    m_ctx.unload<frmCorre>();
    m_ctx.unload<frmInco>();
    m_ctx.unload<frmPregunta>();
    MMpregunta->command(QStringLiteral("close"));
}
