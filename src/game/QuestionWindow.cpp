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

void QuestionWindow::prepararFigura()
{
    imgCalaca->setPicture(imlcalaca.pic(2));
    for (GraphicButton *b : cmdRes)
        b->setPicture(imlcalaca.pic(QStringLiteral("boton")));
}

void QuestionWindow::CargarPregunta(qint16 key)
{
    TableCursor &rst = *m_ctx.rstPreguntas;
    rst.selectIndex(QStringLiteral("pkPreguntas"));
    rst.seek(key);
    lblPregunta->setText(rst.field(QStringLiteral("Pregunta")).toString());
    bolCorrecta.fill(false);
    std::array<bool, 4> libre;
    libre.fill(true);
    const char *campos[] = {"RespCorrecta", "RespInc1", "RespInc2", "RespInc3"};
    for (int a = 0; a < 4; ++a) {
        int s;
        do {
            s = int(m_ctx.random().next() * 4);
        } while (!libre[size_t(s)]);
        lblRes[size_t(s)]->setText(rst.field(QLatin1String(campos[a])).toString());
        bolCorrecta[size_t(s)] = (a == 0);
        libre[size_t(s)] = false;
    }
}

void QuestionWindow::tmrCalaca_Timer()
{
    const int k = imlcalaca.numberOf(imgCalaca->picture(), 2, 23);
    imgCalaca->setPicture(imlcalaca.pic(k == 0 || k == 23 ? 2 : k + 1));
}
