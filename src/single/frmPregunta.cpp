#include "single/frmPregunta.h"

frmPregunta::frmPregunta(GameContext &ctx)
    : QuestionWindow(ctx, 240)
{
    pbrAvance = new QProgressBar(this);
    pbrAvance->setGeometry(24, 256, 449, 25);
    pbrAvance->setRange(0, 100);
    pbrAvance->setValue(0);
    pbrAvance->setTextVisible(false);
    pbrAvance->setAccessibleName(QStringLiteral("Tiempo"));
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
