/*
 * Board window for group play. The constructor builds all eight player panels, hidden, in a column
 * to the right of the board. mostrar then shows the first `jugadores` of them, and ponerJugador,
 * ponerTotal and ponerEstado fill a panel by its index, which must lie from 0 to kPaneles − 1.
 */
#include "group/frmJuegoGrupo.h"

#include "game/GameContext.h"
#include "game/ScoreText.h"
#include "platform/Fonts.h"

#include <QKeyEvent>

namespace {
const QColor kPanel(40, 40, 72);
const QColor kResaltado(150, 110, 20);
} // namespace

frmJuegoGrupo::frmJuegoGrupo(GameContext &ctx)
    : BoardWindow(ctx, media::List::Juego, 616, QRect(232, 424, 127, 36), ImageBox::Mode::Natural)
{
    setWindowTitle(QStringLiteral("Juego en grupo"));
    // The panels stand 61 pixels apart and are 58 tall, so the eighth starts at y = 431 and ends
    // at 489.
    for (int i = 0; i < kPaneles; ++i) {
        auto *f = new QWidget(this);
        f->setGeometry(622, 4 + 61 * i, 164, 58);
        setBackground(f, kPanel);
        imgJugador[size_t(i)] = new ImageBox(f, QRect(2, 2, 62, 40));
        lblNombre[size_t(i)] = makeLabel(f, QRect(68, 2, 94, 20), QString(), fonts::arial(9.75), Qt::white, Qt::transparent, false);
        lblTotal[size_t(i)] = makeLabel(f, QRect(68, 22, 94, 20), QString(), fonts::arial(11.25), QColor(255, 255, 128),
                                        Qt::transparent, false);
        lblEstado[size_t(i)] = makeLabel(f, QRect(2, 42, 160, 15), QString(), fonts::sansSerif(7.5), QColor(200, 255, 200),
                                         Qt::transparent, false);
        fraJugador[size_t(i)] = f;
        f->hide();
    }
}

frmJuegoGrupo::~frmJuegoGrupo() = default;

void frmJuegoGrupo::Form_Load()
{
    moveTo(0, 0);
    prepararTablero();
    tmrmuestra.start();
}

void frmJuegoGrupo::mostrar(const Tablero &tablero, int jugadores)
{
    ponerCategorias(tablero);
    for (int i = 0; i < kPaneles; ++i)
        fraJugador[size_t(i)]->setVisible(i < jugadores);
}

void frmJuegoGrupo::ponerJugador(int i, int personaje, const QString &nombre)
{
    imgJugador[size_t(i)]->setPicture(m_ctx.imlPersonajes().pic(personaje));
    lblNombre[size_t(i)]->setText(nombre);
    // A newly placed player always shows a total of 0 until ponerTotal is called.
    ponerTotal(i, 0);
}

void frmJuegoGrupo::ponerTotal(int i, int total)
{
    lblTotal[size_t(i)]->setText(puntos::tablero(total));
}

void frmJuegoGrupo::ponerEstado(int i, const QString &estado, bool resaltado)
{
    lblEstado[size_t(i)]->setText(estado);
    // Passing false puts the normal background back, so a highlighted panel is cleared by its next
    // plain state.
    setBackground(fraJugador[size_t(i)], resaltado ? kResaltado : kPanel);
}
