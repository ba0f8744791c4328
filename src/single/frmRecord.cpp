#include "single/frmRecord.h"

#include "data/Score.h"
#include "platform/Fonts.h"
#include "game/GameContext.h"

frmRecord::frmRecord(GameContext &ctx, std::vector<Puesto> roll)
    : Form(ctx.host())
    , m_ctx(ctx)
    , m_roll(std::move(roll))
{
    setWindowTitle(QStringLiteral("Mejores jugadores"));
    setBackground(this, Qt::white);
    imgFondo = new ImageBox(this, QRect(0, 0, 600, 415), ImageBox::Mode::Natural);
    lblEncabezado = makeLabel(this, QRect(90, 29, 263, 28), QStringLiteral("Cuadro de honor de Tribulon!"),
                              fonts::sansSerif(13.5), QColor(255, 255, 192), QColor(0, 0, 64), false);
    lin1 = new QWidget(this);
    lin1->setGeometry(80, 55, 281, 3);
    lin1->setAutoFillBackground(true);
    QPalette blue = lin1->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    lin1->setPalette(blue);
    const QColor text(255, 255, 255);
    lblNombre = makeLabel(this, QRect(90, 61, 129, 24), QStringLiteral("Jugador"), fonts::sansSerif(12), text, Qt::transparent, false);
    lblPunta0 = makeLabel(this, QRect(226, 61, 129, 24), QStringLiteral("Puntaje"), fonts::sansSerif(12), text, Qt::transparent, false);
    for (int i = 0; i < 10; ++i) {
        lblJugador[size_t(i)] = makeLabel(this, QRect(90, 93 + 24 * i, 129, 17), QString(), fonts::sansSerif(9.75), text,
                                          Qt::transparent, false);
        lblPuntaje[size_t(i)] = makeLabel(this, QRect(226, 93 + 24 * i, 129, 17), QString(), fonts::sansSerif(9.75), text,
                                          Qt::transparent, false);
    }
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setGeometry(168, 336, 105, 17);
    cmdAceptar->setFont(fonts::sansSerif(8.25));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmRecord::cmdAceptar_Click);
    for (int i = 0; i < kLamps; ++i) {
        const QPoint at = lampPosition(i);
        shpCirculo[size_t(i)] = new Lamp(this, at.x(), at.y());
    }
    shpCirculo[0]->setFill(Lamp::kOn);
    setUpTimer(tmrLuz, 10, this, &frmRecord::tmrLuz_Timer);
}

QPoint frmRecord::lampPosition(int i)
{
    if (i <= 17)
        return {16 + 24 * i, 8};
    if (i <= 32)
        return {424, 8 + 24 * (i - 17)};
    if (i <= 49)
        return {424 - 24 * (i - 32), 368};
    return {16, 368 - 24 * (i - 49)};
}

void frmRecord::Form_Load()
{
    setOuterSize(449, 420);
    moveTo(20, 20);
    imgFondo->setPicture(m_ctx.imlPersonajes().pic(QStringLiteral("fondo")));
    // The start-up check makes sure the roll has its ten rows.
    for (size_t i = 0; i < lblJugador.size() && i < m_roll.size(); ++i) {
        lblJugador[i]->setText(m_roll[i].jugador);
        lblPuntaje[i]->setText(plainNumber(m_roll[i].puntaje));
    }
    tmrLuz.start();
}

int frmRecord::litLamp() const
{
    for (int i = 0; i < kLamps; ++i)
        if (shpCirculo[size_t(i)]->isLit())
            return i;
    return -1;
}

void frmRecord::tmrLuz_Timer()
{
    stepLampRing(shpCirculo.data(), kLamps);
}

void frmRecord::cmdAceptar_Click()
{
    host().unload(this);
}
