#include "shell/frmacerca.h"

#include "platform/Fonts.h"
#include "game/GameContext.h"

const QString frmacerca::kDerechos1 = QStringLiteral("© El equipo de Tribulon. Todos los derechos reservados.");
const QString frmacerca::kDerechos2 = QStringLiteral("Programa libre para jugar en familia.");
const QString frmacerca::kAutores = QStringLiteral("Hecho por:\nEl equipo de Tribulon");

frmacerca::frmacerca(GameContext &ctx)
    : Form(ctx.host())
{
    setWindowTitle(QStringLiteral("acerca de..."));
    imgFondo = new ImageBox(this, QRect(0, 0, 721, 545), ImageBox::Mode::Natural);
    imgTrb = new ImageBox(this, QRect(40, 16, 609, 113));
    imgTrb->setAccessibleName(QStringLiteral("Tribulon"));
    lbl1 = makeLabel(this, QRect(8, 152, 537, 121), QString(), fonts::font(QStringLiteral("Comic Sans MS"), 15.75), Qt::white);
    lbl2 = makeLabel(this, QRect(32, 272, 249, 209), QString(),
                     fonts::font(QStringLiteral("Comic Sans MS"), 15.75, true, true), Qt::white);
    cmdAceptar = new GraphicButton(this, QRect(560, 136, 121, 342), QStringLiteral("Aceptar"));
    cmdAceptar->setBackground(QColor(240, 240, 240));
    cmdAceptar->setCaptionBelow(true);
    cmdAceptar->setFont(fonts::sansSerif(9.75));
    connect(cmdAceptar, &QAbstractButton::clicked, this, &frmacerca::cmdAceptar_Click);
}

void frmacerca::Form_Load()
{
    moveTo(0, 0);
    setOuterSize(727, 526);
    imgTrb->setPicture(imlAcerca.pic(QStringLiteral("trb")));
    imgFondo->setPicture(imlAcerca.pic(QStringLiteral("fondo")));
    cmdAceptar->setPicture(imlAcerca.pic(QStringLiteral("morra")));
    lbl1->setText(QStringLiteral("Tribulon\n%1\n%2").arg(kDerechos1, kDerechos2));
    lbl2->setText(kAutores);
}

void frmacerca::cmdAceptar_Click()
{
    host().unload(this);
}
