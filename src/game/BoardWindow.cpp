/*
 * Builds the board both games share: six category buttons, thirty question buttons in columns of
 * five, a divider line and a small picture over the background. prepararTablero resets the reveal
 * at load. The owner then sets the headings and starts tmrmuestra, whose ticks show one button
 * each with a sound. After kPasosDelReparto steps (6 headings plus 30 questions) the question
 * buttons are enabled and revelada is emitted. An event filter moves focus with the arrows.
 * Unloading closes the sound and emits cerrado.
 */
#include "game/BoardWindow.h"

#include <QKeyEvent>
#include <algorithm>

#include "game/GameContext.h"
#include "game/ScoreText.h"
#include "model/Tablero.h"
#include "platform/Fonts.h"
#include "platform/Sound.h"

const QColor BoardWindow::kColorBoton = QColor(255, 224, 192);
const QColor BoardWindow::kColorFoco = QColor(125, 255, 125);

BoardWindow::BoardWindow(GameContext &ctx, media::List pictures, int lineX, QRect mini, ImageBox::Mode miniMode)
    : Form(ctx.host())
    , MMpregunta(ctx.newSoundPlayer())
    , imlJuego(pictures)
    , m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Juego!"));
    setBackground(this, Qt::black);

    imgPreguntas = new ImageBox(this, QRect(8, 8, 593, 472));
    for (int c = 0; c < 6; ++c) {
        // Heading c sits at x = 40 + 88c: column 5 starts at 480 and ends at 569.
        auto *b = new GraphicButton(this, QRect(40 + 88 * c, 18, 89, 46));
        b->setFont(fonts::arial(9.75));
        b->setBackground(kColorBoton);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        cmdCategoria[size_t(c)] = b;
    }
    for (int k = 0; k < 30; ++k) {
        // Buttons are numbered column by column: k = 5c + r. For example, k = 7 is column 1, row
        // 2, showing "$ 300" at (128, 224).
        const int c = k / 5, r = k % 5;
        auto *b = new GraphicButton(this, QRect(40 + 88 * c, 96 + 64 * r, 89, 57),
                                    QStringLiteral("$ %1").arg(100 * (r + 1)));
        b->setFont(fonts::arial(15.75));
        b->setBackground(kColorBoton);
        b->hide();
        connect(b, &GraphicButton::mouseMoved, this, [this, k] { cmdpregunta_MouseMove(k); });
        connect(b, &GraphicButton::gotFocus, this, [this, k] { cmdpregunta_GotFocus(k); });
        connect(b, &GraphicButton::lostFocus, this, [this, k] { cmdpregunta_LostFocus(k); });
        connect(b, &QAbstractButton::clicked, this, [this, k] { cmdpregunta_Click(k); });
        // Lets eventFilter handle the arrows and Enter on each question button.
        b->installEventFilter(this);
        cmdpregunta[size_t(k)] = b;
    }
    Line1 = new QWidget(this);
    Line1->setGeometry(lineX, 0, 1, 536);
    setBackground(Line1, Qt::white);
    imgMini = new ImageBox(this, mini, miniMode);
    // The background picture goes under every button created before it.
    imgPreguntas->lower();

    // One reveal step every 150 ms, so the 36 steps take about 5.4 s.
    setUpTimer(tmrmuestra, 150, this, &BoardWindow::tmrmuestra_Timer);
    setClientSize(790, 494);
}

BoardWindow::~BoardWindow() = default;

void BoardWindow::Form_Unload()
{
    MMpregunta->command(QStringLiteral("close"));
    emit cerrado();
}

QLabel *BoardWindow::makeScoreLabel(int y)
{
    // 73 px are too narrow for "$ 0000.00" in this font: the same centre, room for the text.
    QLabel *l = makeLabel(this, QRect(652, y, 97, 19), puntos::inicial(), fonts::arial(12.75), Qt::white, Qt::transparent,
                          false);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLineEdit *BoardWindow::makeNameBox(QRect r, const QString &accessibleName)
{
    auto *t = new QLineEdit(this);
    t->setGeometry(r);
    t->setFont(fonts::arial(12));
    t->setReadOnly(true);
    t->setFocusPolicy(Qt::NoFocus);
    t->setAccessibleName(accessibleName);
    QPalette pal = t->palette();
    // A disabled box, such as one in a disabled window, keeps the normal text colour.
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text));
    t->setPalette(pal);
    return t;
}

void BoardWindow::prepararTablero()
{
    intMuestra = 0;
    MMpregunta->setFileName(m_ctx.programFile(media::kMusicaPanel));
    imgPreguntas->setPicture(imlJuego.pic(QStringLiteral("preguntas")));
    imgMini->setPicture(imlJuego.pic(QStringLiteral("mini")));
    for (GraphicButton *b : cmdCategoria)
        b->setPicture(imlJuego.pic(QStringLiteral("bot1")));
    for (GraphicButton *b : cmdpregunta)
        b->setEnabled(false);
}

void BoardWindow::ponerCategorias(const Tablero &tablero)
{
    for (size_t c = 0; c < cmdCategoria.size(); ++c) {
        // Reads categorias[0..5]; the board's category list must hold at least six.
        const QString &name = tablero.categorias[c].nombre;
        // The name as it stands: an "&" in it is no access key.
        cmdCategoria[c]->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        cmdCategoria[c]->setAccessibleName(name);
    }
}

void BoardWindow::tmrmuestra_Timer()
{
    if (revelado())
        return;  // a tick that was already queued when the reveal ended
    // Steps 0 to 5 show the headings; step n from 6 to 35 shows question n - 6.
    const int n = intMuestra;
    // Closing before reopening restarts the sound at each step instead of letting the last one run
    // on.
    MMpregunta->command(QStringLiteral("close"));
    if (n < 6)
        cmdCategoria[size_t(n)]->show();
    else
        cmdpregunta[size_t(n - 6)]->show();
    MMpregunta->command(QStringLiteral("open"));
    MMpregunta->command(QStringLiteral("play"));
    ++intMuestra;
    // After step 35 the counter reaches 36. The timer stops, every question button is enabled, and
    // revelada is emitted once.
    if (revelado()) {
        tmrmuestra.stop();
        for (GraphicButton *b : cmdpregunta)
            b->setEnabled(true);
        emit revelada();
    }
}

void BoardWindow::cmdpregunta_MouseMove(int k)
{
    GraphicButton *b = cmdpregunta[size_t(k)];
    // Only a revealed, playable button follows the mouse; played or hidden ones keep the focus
    // where it was.
    if (b->isEnabled() && b->isVisible())
        b->setFocus(Qt::MouseFocusReason);
}

void BoardWindow::cmdpregunta_GotFocus(int k) { cmdpregunta[size_t(k)]->setBackground(kColorFoco); }

void BoardWindow::cmdpregunta_LostFocus(int k) { cmdpregunta[size_t(k)]->setBackground(kColorBoton); }

void BoardWindow::vaciarPregunta(int k)
{
    cmdpregunta[size_t(k)]->setText(QString());
    // An empty caption and a disabled button are the only marks of a played question.
    cmdpregunta[size_t(k)]->setEnabled(false);
}

void BoardWindow::enfocarPrimera()
{
    // A playable button that already has the focus keeps it.
    for (GraphicButton *b : cmdpregunta)
        if (b->hasFocus() && b->isEnabled())
            return;
    for (GraphicButton *b : cmdpregunta)
        if (b->isEnabled() && !b->isHidden()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
}

bool BoardWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Only key presses on the question buttons are handled; anything else passes on.
    const auto it = std::find(cmdpregunta.begin(), cmdpregunta.end(), watched);
    if (it == cmdpregunta.end())
        return false;
    const int k = int(it - cmdpregunta.begin());
    int paso = 0;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter clicks the button, which emits elegida for it.
        cmdpregunta[size_t(k)]->click();
        return true;
    // Up and down move one row within a column; left and right move five, one column across.
    case Qt::Key_Up: paso = -1; break;
    case Qt::Key_Down: paso = 1; break;
    case Qt::Key_Left: paso = -5; break;
    case Qt::Key_Right: paso = 5; break;
    default: return false;
    }
    // The next button still to play that way, wrapping around the board.
    for (int n = 1; n < 30; ++n) {
        // The index wraps around the 30 buttons: k = 2 going left gives -3, and ((-3 % 30) + 30) %
        // 30 = 27. Up from k = 5 lands on 4, the bottom of the previous column.
        GraphicButton *b = cmdpregunta[size_t(((k + paso * n) % 30 + 30) % 30)];
        if (b->isEnabled() && !b->isHidden()) {
            b->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    // An arrow key is consumed even when no other playable button is found.
    return true;
}
