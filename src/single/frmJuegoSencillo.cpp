#include "single/frmJuegoSencillo.h"

#include "game/GameContext.h"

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
    prepararTablero();
    imgPanel->setPicture(imlJuego.pic(QStringLiteral("panel")));
    tmrmuestra.start();
}

void frmJuegoSencillo::mostrar(const Tablero &tablero, int personaje, const QString &nombre)
{
    imgParticipante->setPicture(m_ctx.imlPersonajes().pic(personaje));
    txtNombre->setText(nombre);
    ponerCategorias(tablero);
}
