#include "single/frmPregunta.h"

#include "game/GameContext.h"
#include "platform/Dialogs.h"
#include "single/frmCorre.h"
#include "single/frmInco.h"
#include "single/frmJuegoSencillo.h"

frmPregunta::frmPregunta(GameContext &ctx)
    : QuestionWindow(ctx, 240)
{
    pbrAvance = new QProgressBar(this);
    pbrAvance->setGeometry(24, 256, 449, 25);
    pbrAvance->setRange(0, 100);
    pbrAvance->setValue(0);
    pbrAvance->setTextVisible(false);
    pbrAvance->setAccessibleName(QStringLiteral("Tiempo"));
    setUpTimer(tmrcontesta, 50, this, &frmPregunta::tmrcontesta_Timer);
}

frmJuegoSencillo *frmPregunta::board() const { return m_ctx.find<frmJuegoSencillo>(); }

void frmPregunta::Form_Load()
{
    tmrcontesta.start();
    tmrCalaca.start();
}

void frmPregunta::Form_Activate()
{
    moveTo(66, 66);
    intTiempo = 0;
    pbrAvance->setValue(0);
    prepararFigura();
    if (frmJuegoSencillo *b = board())
        CargarPregunta(b->intPregSelec);
}

void frmPregunta::tmrcontesta_Timer()
{
    if (m_finished)
        return;
    ++intTiempo;
    if (intTiempo <= pbrAvance->maximum()) {
        pbrAvance->setValue(intTiempo);
        return;
    }
    m_finished = true;
    tmrcontesta.stop();
    tmrCalaca.stop();
    m_ctx.dialogs().message(QStringLiteral("Tiempo!!!!!!!!!!!"), MsgIcon::Critical);
    frmJuegoSencillo *b = board();
    if (!b || !isLoaded())
        return;  // the board was closed while the message was up
    b->sumarPuntos(-b->intPuntRes);
    b->setWindowEnabled(true);
    host().unload(this);
    b->FinDelJuego();
}

void frmPregunta::cmdRes_Click(int i)
{
    frmJuegoSencillo *b = board();
    if (m_finished || !b)
        return;
    m_finished = true;
    setWindowEnabled(false);
    tmrcontesta.stop();
    tmrCalaca.stop();
    const bool right = bolCorrecta[size_t(i)];
    if (right)
        m_ctx.show<frmCorre>();
    else
        m_ctx.show<frmInco>();
    b->sumarPuntos(right ? b->intPuntRes : -b->intPuntRes);
}
