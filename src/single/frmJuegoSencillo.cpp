#include "single/frmJuegoSencillo.h"

#include "data/GameRules.h"
#include "data/Media.h"
#include "platform/Fonts.h"
#include "platform/PictureList.h"
#include "platform/Sound.h"
#include "shell/MDITribulon.h"
#include "single/frmCorre.h"
#include "single/frmFinal.h"
#include "single/frmInco.h"
#include "single/frmPregunta.h"

const QColor frmJuegoSencillo::kColorBoton = QColor(255, 224, 192);
const QColor frmJuegoSencillo::kColorFoco = QColor(125, 255, 125);

frmJuegoSencillo::frmJuegoSencillo(MDITribulon &mdi)
    : Form(mdi.host())
    , MMpregunta(mdi.newSoundPlayer())
    , m_mdi(mdi)
{
    setWindowTitle(QStringLiteral("Juego!"));
    setBackground(this, Qt::black);

    imgPreguntas = new ImageBox(this, QRect(8, 8, 593, 472));
    for (int c = 0; c < 6; ++c) {
        auto *b = new GraphicButton(this, QRect(40 + 88 * c, 18, 89, 46));
        b->setFont(fonts::arial(9.75));
        b->setBackground(kColorBoton);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        cmdCategoria[size_t(c)] = b;
    }
    for (int k = 0; k < 30; ++k) {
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
        cmdpregunta[size_t(k)] = b;
    }
    Line1 = new QWidget(this);
    Line1->setGeometry(616, 0, 1, 536);
    Line1->setAutoFillBackground(true);
    QPalette white = Line1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Line1->setPalette(white);
    imgPanel = new ImageBox(this, QRect(632, 176, 145, 137));
    imgParticipante = new ImageBox(this, QRect(640, 112, 129, 83));
    // 73 px are too narrow for "$ 0000.00" in this font: same centre, room for the text.
    lblPunt = makeLabel(this, QRect(652, 192, 97, 19), QStringLiteral("$ 0000.00"), fonts::arial(12.75), Qt::white,
                        Qt::transparent, false);
    lblPunt->setAlignment(Qt::AlignCenter);
    lblPunt->setAccessibleName(QStringLiteral("Puntaje"));
    txtNombre = new QLineEdit(this);
    txtNombre->setGeometry(632, 328, 145, 25);
    txtNombre->setFont(fonts::arial(12));
    txtNombre->setReadOnly(true);
    txtNombre->setFocusPolicy(Qt::NoFocus);
    txtNombre->setAccessibleName(QStringLiteral("Jugador"));
    QPalette namePal = txtNombre->palette();
    namePal.setColor(QPalette::Disabled, QPalette::Text, namePal.color(QPalette::Active, QPalette::Text));
    txtNombre->setPalette(namePal);
    imgMini = new ImageBox(this, QRect(232, 424, 127, 36), ImageBox::Mode::Natural);
    // Draw order: background, grid, then the side panel with the score on top.
    imgPreguntas->lower();
    lblPunt->raise();

    setUpTimer(tmrmuestra, 150, this, &frmJuegoSencillo::tmrmuestra_Timer);
    setClientSize(790, 494);
}

frmJuegoSencillo::~frmJuegoSencillo() = default;

void frmJuegoSencillo::Form_Load()
{
    moveTo(0, 0);
    intMuestra = 0;
    sngPuntaje1 = 0;
    m_mdi.mnuJuegoReiniciarJuego->setEnabled(true);
    MMpregunta->setFileName(m_mdi.programFile(media::kMusicaPanel));
    m_mdi.setPanel(QStringLiteral("Estado"), QStringLiteral("Juego"));
    m_mdi.setPanel(QStringLiteral("Jugador"), QStringLiteral("Jugador ") + m_mdi.strPersonaje1);
    m_mdi.setPanel(QStringLiteral("Otros"), QStringLiteral("Seleccione una categoria"));
    PictureList imlJuego(media::List::Juego);
    imgPreguntas->setPicture(imlJuego.pic(QStringLiteral("preguntas")));
    imgPanel->setPicture(imlJuego.pic(QStringLiteral("panel")));
    imgMini->setPicture(imlJuego.pic(QStringLiteral("mini")));
    imgParticipante->setPicture(m_mdi.imlPersonajes().pic(m_mdi.intPersonaje1));
    txtNombre->setText(m_mdi.strPersonaje1);
    CargarTablero();
    for (GraphicButton *b : cmdCategoria)
        b->setPicture(imlJuego.pic(QStringLiteral("bot1")));
    for (GraphicButton *b : cmdpregunta)
        b->setEnabled(false);
    tmrmuestra.start();
}

void frmJuegoSencillo::CargarTablero()
{
    Random &rnd = m_mdi.random();
    TableCursor &cat = *m_mdi.rstCategorias;
    cat.selectIndex(QStringLiteral("pkCategorias"));
    const int n = cat.recordCount();
    std::array<bool, gamedb::kMaxCategorias> libre{};
    for (int key = 1; key <= n - 1; ++key)
        libre[size_t(key)] = true;
    for (int c = 1; c <= 6; ++c) {
        int x;
        do {
            x = rnd.draw(n - 1);
        } while (!libre[size_t(x)]);
        cat.seek(x);
        const QString name = cat.field(QStringLiteral("Categoria")).toString();
        // A name from the database is shown as it stands: an "&" in it is no access key.
        cmdCategoria[size_t(c - 1)]->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        cmdCategoria[size_t(c - 1)]->setAccessibleName(name);
        libre[size_t(x)] = false;
        m_categorias[size_t(c - 1)] = qint16(cat.field(QStringLiteral("IdCategoria")).toInt());
    }

    TableCursor &preg = *m_mdi.rstPreguntas;
    preg.selectIndex(QStringLiteral("PreguntasIdCategoria"));
    int k = 0;
    for (int c = 0; c < 6; ++c) {
        preg.moveFirst();
        // The start-up check guarantees the category's questions; never run past the end.
        while (!preg.noMatch() && preg.field(QStringLiteral("IdCategoria")).toInt() != m_categorias[size_t(c)])
            preg.moveNext();
        std::array<qint16, gamedb::kPreguntasPorCategoria> candidatas{};
        std::array<bool, gamedb::kPreguntasPorCategoria> libres{};
        for (int i = 0; i < gamedb::kPreguntasPorCategoria; ++i) {
            candidatas[size_t(i)] = qint16(preg.field(QStringLiteral("IdPregunta")).toInt());
            libres[size_t(i)] = true;
            preg.moveNext();
        }
        for (int j = 0; j < 5; ++j) {
            int x;
            do {
                x = rnd.draw(gamedb::kPreguntasPorCategoria);
            } while (!libres[size_t(x - 1)]);
            libres[size_t(x - 1)] = false;
            intPregTablero[size_t(k++)] = candidatas[size_t(x - 1)];
        }
    }
}

void frmJuegoSencillo::tmrmuestra_Timer()
{
    const int n = intMuestra;
    MMpregunta->command(QStringLiteral("close"));
    if (n < 6)
        cmdCategoria[size_t(n)]->show();
    else if (n < 36)
        cmdpregunta[size_t(n - 6)]->show();
    MMpregunta->command(QStringLiteral("open"));
    MMpregunta->command(QStringLiteral("play"));
    ++intMuestra;
    if (intMuestra >= 36) {
        tmrmuestra.stop();
        for (GraphicButton *b : cmdpregunta)
            b->setEnabled(!b->text().isEmpty());
    }
}

void frmJuegoSencillo::cmdpregunta_MouseMove(int k)
{
    GraphicButton *b = cmdpregunta[size_t(k)];
    if (b->isEnabled() && b->isVisible())
        b->setFocus(Qt::MouseFocusReason);
}

void frmJuegoSencillo::cmdpregunta_GotFocus(int k) { cmdpregunta[size_t(k)]->setBackground(kColorFoco); }

void frmJuegoSencillo::cmdpregunta_LostFocus(int k) { cmdpregunta[size_t(k)]->setBackground(kColorBoton); }

void frmJuegoSencillo::cmdpregunta_Click(int k)
{
    if (cmdpregunta[size_t(k)]->text().isEmpty() || !isWindowEnabled())
        return;  // played already, or a question is open
    intPuntRes = qint16(100 * (k % 5 + 1));
    intPregSelec = intPregTablero[size_t(k)];
    setWindowEnabled(false);
    m_mdi.show<frmPregunta>();
    cmdpregunta[size_t(k)]->setText(QString());
    cmdpregunta[size_t(k)]->setEnabled(false);
}

int frmJuegoSencillo::preguntasJugadas() const
{
    int vacias = 0;
    for (const GraphicButton *b : cmdpregunta)
        if (b->text().isEmpty())
            ++vacias;
    return vacias;
}

bool frmJuegoSencillo::FinDelJuego()
{
    if (preguntasJugadas() != 30)
        return false;
    setWindowEnabled(false);
    m_mdi.show<frmFinal>();
    return true;
}

void frmJuegoSencillo::Form_QueryUnload()
{
    host().unload(this);
}

void frmJuegoSencillo::Form_Unload()
{
    // A question and its answer window live only as long as their board.
    m_mdi.unload<frmCorre>();
    m_mdi.unload<frmInco>();
    m_mdi.unload<frmPregunta>();
    MMpregunta->command(QStringLiteral("close"));
}
