#include "game/QuestionWindow.h"

#include "game/GameContext.h"
#include "platform/Fonts.h"

QuestionWindow::QuestionWindow(GameContext &ctx, int calacaX)
    : Form(ctx.host())
    , m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Pregunta"));
    setBackground(this, Qt::black);
    const QColor grey(192, 192, 192);
    lblPregunta1 = makeLabel(this, QRect(48, 8, 84, 24), QStringLiteral("Pregunta"), fonts::arial(15.75), Qt::white,
                             Qt::transparent, false);
    imgCalaca = new ImageBox(this, QRect(calacaX, 8, 33, 29));
    lblPregunta = makeLabel(this, QRect(40, 48, 409, 33), QString(), fonts::sansSerif(8.25), Qt::black, grey);
    lblPregunta->setIndent(4);
    for (int i = 0; i < 4; ++i) {
        auto *b = new GraphicButton(this, QRect(40, 88 + 40 * i, 33, 33));
        b->setBackground(QColor(224, 224, 224));
        b->setAccessibleName(QStringLiteral("Respuesta %1").arg(i + 1));
        connect(b, &QAbstractButton::clicked, this, [this, i] { cmdRes_Click(i); });
        cmdRes[size_t(i)] = b;
        lblRes[size_t(i)] = makeLabel(this, QRect(88, 88 + 40 * i, 363, 29), QString(), fonts::sansSerif(8.25), Qt::black, grey);
        lblRes[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblRes[size_t(i)]->setIndent(4);
    }
    staPregunta = new QStatusBar(this);
    staPregunta->setGeometry(0, 295, 502, 25);
    staPregunta->setSizeGripEnabled(false);
    setUpTimer(tmrCalaca, 50, this, &QuestionWindow::tmrCalaca_Timer);
    setClientSize(502, 320);
}

void QuestionWindow::prepararPregunta()
{
    moveTo(66, 66);
    m_figura = 2;
    imgCalaca->setPicture(imlcalaca.pic(m_figura));
    for (GraphicButton *b : cmdRes)
        b->setPicture(imlcalaca.pic(QStringLiteral("boton")));
    tmrCalaca.start();
}

void QuestionWindow::mostrarPregunta(const QString &pregunta, const std::array<QString, 4> &respuestas)
{
    lblPregunta->setText(pregunta);
    for (size_t s = 0; s < respuestas.size(); ++s)
        lblRes[s]->setText(respuestas[s]);
}

void QuestionWindow::detener()
{
    setWindowEnabled(false);
    tmrCalaca.stop();
}

void QuestionWindow::tmrCalaca_Timer()
{
    m_figura = m_figura >= 23 ? 2 : m_figura + 1;
    imgCalaca->setPicture(imlcalaca.pic(m_figura));
}
