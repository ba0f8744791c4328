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
    for (GraphicButton *b : cmdpregunta)
        b->installEventFilter(this);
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
    ponerTotal(i, 0);
}

void frmJuegoGrupo::ponerTotal(int i, int total)
{
    lblTotal[size_t(i)]->setText(puntos::tablero(total));
}

void frmJuegoGrupo::ponerEstado(int i, const QString &estado, bool resaltado)
{
    lblEstado[size_t(i)]->setText(estado);
    setBackground(fraJugador[size_t(i)], resaltado ? kResaltado : kPanel);
}

void frmJuegoGrupo::enfocarPrimera()
{
    for (GraphicButton *b : cmdpregunta)
        if (b->isEnabled() && !b->isHidden()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
}

bool frmJuegoGrupo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto it = std::find(cmdpregunta.begin(), cmdpregunta.end(), watched);
    if (it == cmdpregunta.end())
        return false;
    const int k = int(it - cmdpregunta.begin());
    int paso = 0;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cmdpregunta[size_t(k)]->click();
        return true;
    case Qt::Key_Up: paso = -1; break;
    case Qt::Key_Down: paso = 1; break;
    case Qt::Key_Left: paso = -5; break;
    case Qt::Key_Right: paso = 5; break;
    default: return false;
    }
    // The next button still to play that way, wrapping around the board.
    for (int n = 1; n < 30; ++n) {
        GraphicButton *b = cmdpregunta[size_t(((k + paso * n) % 30 + 30) % 30)];
        if (b->isEnabled() && !b->isHidden()) {
            b->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    return true;
}
