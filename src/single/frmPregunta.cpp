#include "single/frmPregunta.h"

#include "data/Score.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "shell/MDITribulon.h"
#include "single/frmCorre.h"
#include "single/frmInco.h"
#include "single/frmJuegoSencillo.h"

frmPregunta::frmPregunta(MDITribulon &mdi)
    : Form(mdi.host())
    , m_mdi(mdi)
{
    setWindowTitle(QStringLiteral("Pregunta"));
    setBackground(this, Qt::black);
    const QColor grey(192, 192, 192);
    lblPregunta1 = makeLabel(this, QRect(48, 8, 84, 24), QStringLiteral("Pregunta"), fonts::arial(15.75), Qt::white,
                             Qt::transparent, false);
    imgCalaca = new ImageBox(this, QRect(240, 8, 33, 29));
    lblPregunta = makeLabel(this, QRect(40, 48, 409, 33), QString(), fonts::sansSerif(8.25), Qt::black, grey);
    lblPregunta->setAccessibleName(QStringLiteral("Pregunta"));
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
    lblPregunta->setIndent(4);
    pbrAvance = new QProgressBar(this);
    pbrAvance->setGeometry(24, 256, 449, 25);
    pbrAvance->setRange(0, 100);
    pbrAvance->setValue(0);
    pbrAvance->setTextVisible(false);
    pbrAvance->setAccessibleName(QStringLiteral("Tiempo"));
    staPregunta = new QStatusBar(this);
    staPregunta->setGeometry(0, 295, 502, 25);
    staPregunta->setSizeGripEnabled(false);

    setUpTimer(tmrcontesta, 50, this, &frmPregunta::tmrcontesta_Timer);
    setUpTimer(tmrCalaca, 50, this, &frmPregunta::tmrCalaca_Timer);
    setClientSize(502, 320);
}

frmJuegoSencillo *frmPregunta::board() const { return m_mdi.find<frmJuegoSencillo>(); }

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
    imgCalaca->setPicture(imlcalaca.pic(2));
    for (GraphicButton *b : cmdRes)
        b->setPicture(imlcalaca.pic(QStringLiteral("boton")));
    CargarPregunta();
}

void frmPregunta::CargarPregunta()
{
    frmJuegoSencillo *b = board();
    if (!b)
        return;
    TableCursor &rst = *m_mdi.rstPreguntas;
    rst.selectIndex(QStringLiteral("pkPreguntas"));
    rst.seek(b->intPregSelec);
    lblPregunta->setText(rst.field(QStringLiteral("Pregunta")).toString());
    bolCorrecta.fill(false);
    std::array<bool, 4> libre;
    libre.fill(true);
    const char *campos[] = {"RespCorrecta", "RespInc1", "RespInc2", "RespInc3"};
    for (int a = 0; a < 4; ++a) {
        int s;
        do {
            s = int(m_mdi.random().next() * 4);
        } while (!libre[size_t(s)]);
        lblRes[size_t(s)]->setText(rst.field(QLatin1String(campos[a])).toString());
        bolCorrecta[size_t(s)] = (a == 0);
        libre[size_t(s)] = false;
    }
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
    m_mdi.dialogs().message(QStringLiteral("Tiempo!!!!!!!!!!!"), MsgIcon::Critical);
    frmJuegoSencillo *b = board();
    if (!b || !isLoaded())
        return;  // the board was closed while the message was up
    b->sngPuntaje1 -= b->intPuntRes;
    b->lblPunt->setText(QStringLiteral("$ ") + plainNumber(b->sngPuntaje1));
    b->setWindowEnabled(true);
    host().unload(this);
    b->FinDelJuego();
}

void frmPregunta::tmrCalaca_Timer()
{
    const int k = imlcalaca.numberOf(imgCalaca->picture(), 2, 23);
    imgCalaca->setPicture(imlcalaca.pic(k == 0 || k == 23 ? 2 : k + 1));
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
        m_mdi.show<frmCorre>();
    else
        m_mdi.show<frmInco>();
    b->sngPuntaje1 += right ? b->intPuntRes : -b->intPuntRes;
    b->lblPunt->setText(QStringLiteral("$ ") + plainNumber(b->sngPuntaje1));
}
