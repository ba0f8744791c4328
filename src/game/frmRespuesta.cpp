#include "game/frmRespuesta.h"

#include "data/Media.h"
#include "platform/Fonts.h"
#include "platform/Sound.h"
#include "game/GameContext.h"

#include <QKeyEvent>
#include <algorithm>

const frmRespuesta::Kind frmRespuesta::kCorrecto{QStringLiteral("Correcto"), media::kMusicaAplauso, media::List::AniCorre};
const frmRespuesta::Kind frmRespuesta::kIncorrecto{QStringLiteral("Incorrecto"), media::kMusicaBano, media::List::AniInco};

frmRespuesta::frmRespuesta(GameContext &ctx, const Kind &kind, int msHastaAceptar)
    : Form(ctx.host())
    , MMSonido(ctx.newSoundPlayer())
    , imlAni(kind.pictures)
    , m_ctx(ctx)
    , m_kind(kind)
    , m_ticksHastaAceptar(std::max(1, msHastaAceptar / kTickMs))
{
    setWindowTitle(kind.caption);
    imgImagen = new ImageBox(this, QRect(0, 0, 600, 415), ImageBox::Mode::Natural);
    picfoto = new ImageBox(this, QRect(16, 16, 153, 153), ImageBox::Mode::Natural);
    picfoto->setAccessibleName(kind.caption);
    cmdAceptar = new GraphicButton(this, QRect(184, 64, 105, 25), QStringLiteral("Aceptar"));
    cmdAceptar->setFont(fonts::sansSerif(9.75));
    connect(cmdAceptar, &QAbstractButton::clicked, this, &frmRespuesta::cmdAceptar_Click);
    QFont grande = fonts::arial(14.25);
    grande.setBold(true);
    lblResultado = makeLabel(this, QRect(176, 104, 120, 30), kind.caption, grande, Qt::white, QColor(0, 0, 0, 150), false);
    lblResultado->setAlignment(Qt::AlignCenter);
    setUpTimer(Timer2, kTickMs, this, &frmRespuesta::Timer2_Timer);
    setClientSize(301, 180);
}

frmRespuesta::~frmRespuesta() = default;

void frmRespuesta::Form_Load()
{
    intCuadro = 0;
    intCuenta = 0;
    moveTo(300, 267);
    MMSonido->setFileName(m_ctx.programFile(m_kind.sound));
    MMSonido->command(QStringLiteral("Open"));
    MMSonido->command(QStringLiteral("Play"));
    imgImagen->setPicture(imlAni.pic(QStringLiteral("fondo")));
    cmdAceptar->setPicture(imlAni.pic(QStringLiteral("boton")));
    cmdAceptar->setFocus();
    Timer2.start();
}

void frmRespuesta::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!e->isAutoRepeat())
            cmdAceptar_Click();
        return;
    default:
        Form::keyPressEvent(e);
    }
}

void frmRespuesta::Timer2_Timer()
{
    ++intCuadro;
    picfoto->setPicture(imlAni.pic(intCuadro));
    if (intCuadro == 7)
        intCuadro = 0;
    ++intCuenta;
    if (intCuenta == m_ticksHastaAceptar)
        cmdAceptar_Click();
}

void frmRespuesta::cmdAceptar_Click()
{
    if (m_accepted)
        return;
    m_accepted = true;
    Timer2.stop();
    emit aceptado();
}
