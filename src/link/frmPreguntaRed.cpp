#include "link/frmPreguntaRed.h"

#include "game/GameContext.h"
#include "link/Protocolo.h"
#include "link/frmCorreRed.h"
#include "link/frmIncoRed.h"
#include "link/frmJuegoRed.h"
#include "platform/Dialogs.h"

#include <QKeyEvent>
#include <QPointer>

frmPreguntaRed::frmPreguntaRed(GameContext &ctx)
    : QuestionWindow(ctx, 232)
{
    setFocusPolicy(Qt::StrongFocus);
}

frmJuegoRed *frmPreguntaRed::board() const { return m_ctx.find<frmJuegoRed>(); }

void frmPreguntaRed::Form_Load()
{
    tmrCalaca.start();
}

void frmPreguntaRed::Form_Activate()
{
    moveTo(66, 66);
    prepararFigura();
    habilitarRespuestas(false);
    if (m_contestada)
        return;  // the answer window is about to close this one
    if (frmJuegoRed *b = board())
        CargarPregunta(b->intPregSelecRed);
    setFocus(Qt::ActiveWindowFocusReason);
}

void frmPreguntaRed::habilitarRespuestas(bool on)
{
    for (GraphicButton *b : cmdRes)
        b->setEnabled(on);
}

void frmPreguntaRed::keyPressEvent(QKeyEvent *e)
{
    Form_KeyDown(e->key());
}

void frmPreguntaRed::Form_KeyDown(int)
{
    frmJuegoRed *b = board();
    if (!b || m_contestada || m_enMensaje || !isLoaded())
        return;
    m_contesEnviado = true;
    b->enviar(enlace::kContes);
    m_enMensaje = true;
    const QPointer<frmPreguntaRed> self(this);
    m_ctx.dialogs().message(QStringLiteral("Gano la contestación"), MsgIcon::Exclamation);
    if (!self)
        return;
    m_enMensaje = false;
    // The other machine's "Contes" may have closed this window while the message was up.
    if (isLoaded())
        habilitarRespuestas(true);
}

void frmPreguntaRed::cmdRes_Click(int i)
{
    frmJuegoRed *b = board();
    if (!b || m_contestada || !cmdRes[size_t(i)]->isEnabled() || !isLoaded())
        return;
    m_contestada = true;
    habilitarRespuestas(false);
    const bool right = bolCorrecta[size_t(i)];
    if (right)
        m_ctx.show<frmCorreRed>();
    else
        m_ctx.show<frmIncoRed>();
    b->sumarPuntos(right ? b->intPuntRes : -b->intPuntRes);
}
