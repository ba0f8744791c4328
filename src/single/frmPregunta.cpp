#include "single/frmPregunta.h"

#include "platform/Controls.h"
#include "platform/Fonts.h"

#include <QKeyEvent>
#include <QLabel>

frmPregunta::frmPregunta(GameContext &ctx)
    : QuestionWindow(ctx, 240)
{
    pbrAvance = new QProgressBar(this);
    pbrAvance->setGeometry(24, 256, 449, 25);
    pbrAvance->setRange(0, 100);
    pbrAvance->setValue(0);
    pbrAvance->setTextVisible(false);
    pbrAvance->setAccessibleName(QStringLiteral("Tiempo"));
    QFont tecla = fonts::arial(12);
    tecla.setBold(true);
    for (int i = 0; i < 4; ++i) {
        QLabel *l = makeLabel(this, QRect(14, 92 + 40 * i, 22, 24), QString::number(i + 1), tecla, Qt::white, Qt::transparent, false);
        l->setAlignment(Qt::AlignCenter);
        l->setToolTip(QStringLiteral("Tecla %1 o %2").arg(i + 1).arg(QChar(u'A' + i)));
        lblTecla[size_t(i)] = l;
    }
}

void frmPregunta::keyPressEvent(QKeyEvent *e)
{
    const int k = e->key();
    if (!e->isAutoRepeat() && isWindowEnabled()) {
        if (k >= Qt::Key_1 && k <= Qt::Key_4) {
            cmdRes_Click(k - Qt::Key_1);
            return;
        }
        if (k >= Qt::Key_A && k <= Qt::Key_D) {
            cmdRes_Click(k - Qt::Key_A);
            return;
        }
    }
    QuestionWindow::keyPressEvent(e);
}

void frmPregunta::Form_Load()
{
    prepararPregunta();
}

void frmPregunta::avance(int ticks, int de)
{
    pbrAvance->setMaximum(de);
    pbrAvance->setValue(ticks);
}
