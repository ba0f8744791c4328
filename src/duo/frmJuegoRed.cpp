/*
 * Lays out the two-player side panel on the shared grid: two panel pictures, two player pictures,
 * two score labels and two name boxes. mostrarJugador puts a character picture and a name in slot
 * 0 (this computer) or slot 1 (the other computer).
 */
#include "duo/frmJuegoRed.h"

#include "data/GameRules.h"
#include "game/GameContext.h"

namespace {

// The pink background of both name boxes.
const QColor kColorNombre(255, 128, 128);

} // namespace

frmJuegoRed::frmJuegoRed(GameContext &ctx)
    : BoardWindow(ctx, media::List::JuegoRed, 608, QRect(232, 408, 169, 33), ImageBox::Mode::Natural)
{
    // Own player at the top of the side panel, the opponent below.
    imgPanel[1] = new ImageBox(this, QRect(632, 64, 141, 137));
    imgParticipante[0] = new ImageBox(this, QRect(640, 0, 129, 83));
    imgPanel[0] = new ImageBox(this, QRect(632, 296, 141, 137));
    imgParticipante[1] = new ImageBox(this, QRect(640, 232, 129, 83));
    lblPunt = makeScoreLabel(80);
    lblPunt2 = makeScoreLabel(312);
    txtNombre[0] = makeNameBox(QRect(632, 208, 145, 25), QStringLiteral("Jugador"));
    txtNombre[1] = makeNameBox(QRect(632, 440, 145, 25), QStringLiteral("Oponente"));
    for (QLineEdit *t : txtNombre) {
        QPalette pal = t->palette();
        // The colour is set in every palette group, so it holds while the window is inactive or
        // disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::Base, kColorNombre);
        t->setPalette(pal);
    }
}

frmJuegoRed::~frmJuegoRed() = default;

void frmJuegoRed::Form_Load()
{
    moveTo(0, 0);
    prepararTablero();
    for (ImageBox *p : imgPanel)
        p->setPicture(imlJuego.pic(QStringLiteral("panel")));
}

void frmJuegoRed::mostrarJugador(int jugador, int personaje, const QString &nombre)
{
    // A character outside 1..kPersonajes, such as 0 for none yet, shows an empty picture.
    const bool hay = personaje >= 1 && personaje <= gamedb::kPersonajes;
    imgParticipante[size_t(jugador)]->setPicture(hay ? m_ctx.imlPersonajes().pic(personaje) : QPixmap());
    txtNombre[size_t(jugador)]->setText(nombre);
}
