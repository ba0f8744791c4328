/*
 * Builds the group game's question window and shows its answers after a delay. mostrarEnGrupo
 * shows the question with the answer buttons and labels hidden, keeps the four answers in
 * m_respuestas and starts the single-shot tmrRespuestas. When that timer fires, the answers
 * appear, m_aLaVista turns true and respuestasMostradas is emitted. pausar and reanudar carry the
 * time still to wait across a stop through m_faltabaMs, which is -1 whenever nothing is held. The
 * other methods only set the progress bar, the line naming who answers, the notice line and the
 * highlighted right answer.
 */
#include "group/frmPreguntaGrupo.h"

#include "platform/Fonts.h"

#include <algorithm>

namespace {
const QColor kAmarillo(255, 255, 128);
const QColor kRojizo(255, 160, 128);
} // namespace

frmPreguntaGrupo::frmPreguntaGrupo(GameContext &ctx)
    : QuestionWindow(ctx, 240)
{
    pbrAvance = new QProgressBar(this);
    pbrAvance->setGeometry(24, 256, 449, 17);
    pbrAvance->setRange(0, 100);
    pbrAvance->setValue(0);
    pbrAvance->setTextVisible(false);
    pbrAvance->setAccessibleName(QStringLiteral("Tiempo"));
    imgContesta = new ImageBox(this, QRect(24, 280, 62, 40));
    lblContesta = makeLabel(this, QRect(96, 280, 380, 40), QString(), fonts::arial(18), kAmarillo,
                            Qt::transparent, false);
    lblAviso = makeLabel(this, QRect(24, 324, 452, 20), QString(), fonts::sansSerif(9.75), Qt::white, Qt::transparent, false);
    // staPregunta moves below the controls added here, so the client height is 350 + 25 = 375.
    staPregunta->setGeometry(0, 350, 502, 25);
    tmrRespuestas.setSingleShot(true);
    // The interval set here is replaced by each start(msAntes) call in mostrarEnGrupo.
    setUpTimer(tmrRespuestas, 0, this, &frmPreguntaGrupo::tmrRespuestas_Timer);
    setClientSize(502, 375);
}

void frmPreguntaGrupo::Form_Load()
{
    prepararPregunta();
}

void frmPreguntaGrupo::mostrarEnGrupo(const QString &pregunta, const std::array<QString, 4> &respuestas, int msAntes)
{
    m_respuestas = respuestas;
    m_aLaVista = false;
    // The answers are left empty here and shown only by tmrRespuestas_Timer, which reuses the
    // question text already on lblPregunta.
    mostrarPregunta(pregunta, {});
    for (size_t s = 0; s < cmdRes.size(); ++s) {
        cmdRes[s]->hide();
        lblRes[s]->hide();
    }
    aviso(QStringLiteral("Espere a que aparezcan las respuestas para pulsar."));
    tmrRespuestas.start(msAntes);
}

void frmPreguntaGrupo::tmrRespuestas_Timer()
{
    // A second timeout, for example after reanudar, must not show the answers or emit
    // respuestasMostradas again.
    if (m_aLaVista)
        return;
    m_aLaVista = true;
    mostrarPregunta(lblPregunta->text(), m_respuestas);
    for (size_t s = 0; s < cmdRes.size(); ++s) {
        cmdRes[s]->show();
        lblRes[s]->show();
    }
    emit respuestasMostradas();
}

void frmPreguntaGrupo::avance(int ticks, int de)
{
    // The maximum is set first because QProgressBar ignores a value outside its range. For
    // example, avance(150, 200) after a maximum of 100 would be dropped if the value came first.
    pbrAvance->setMaximum(de);
    pbrAvance->setValue(ticks);
}

void frmPreguntaGrupo::mostrarContesta(const QPixmap &personaje, const QString &nombre)
{
    imgContesta->setPicture(nombre.isEmpty() ? QPixmap() : personaje);
    // The yellow colour is restored because mostrarSinTiempo may have left the label reddish.
    setTextColor(lblContesta, kAmarillo);
    lblContesta->setText(nombre.isEmpty() ? QString() : QStringLiteral("¡Contesta %1!").arg(nombre));
}

void frmPreguntaGrupo::mostrarSinTiempo(const QPixmap &personaje, const QString &nombre)
{
    imgContesta->setPicture(personaje);
    setTextColor(lblContesta, kRojizo);
    lblContesta->setText(QStringLiteral("Se acabó el tiempo de %1.").arg(nombre));
}

void frmPreguntaGrupo::pausar()
{
    // When the answers are already showing or were never scheduled, m_faltabaMs stays -1, so
    // reanudar does nothing.
    if (!tmrRespuestas.isActive())
        return;
    m_faltabaMs = tmrRespuestas.remainingTime();
    tmrRespuestas.stop();
}

void frmPreguntaGrupo::reanudar()
{
    if (m_faltabaMs < 0)
        return;
    // A timer that was already due gives 0 and fires at once.
    tmrRespuestas.start(std::max(0, m_faltabaMs));
    m_faltabaMs = -1;
}

void frmPreguntaGrupo::aviso(const QString &texto)
{
    lblAviso->setText(texto);
}

// Green, and said in words and with a thick frame: right is never told by colour alone.
void frmPreguntaGrupo::marcarCorrecta(int ranura)
{
    // ranura must be a valid index of lblRes.
    QLabel *l = lblRes[size_t(ranura)];
    l->setStyleSheet(QStringLiteral("background-color: rgb(125, 255, 125); color: black; border: 3px solid black;"));
    l->setText(l->text() + QStringLiteral("   ✓ Correcta"));
}
