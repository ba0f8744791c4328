/*
 * Builds the connection window: background, message, port list, network picture and cancel button.
 * The first pick from the list becomes a single puertoElegido. The controller fills the list
 * through ponerPuertos and rewrites the message as the connection goes on. Cancelling emits
 * cancelar at any time.
 */
#include "duo/frmEspera.h"

#include "game/GameContext.h"
#include "platform/Fonts.h"

frmEspera::frmEspera(GameContext &ctx)
    : Form(ctx.host())
{
    setWindowTitle(QStringLiteral("Estableciendo Conexión"));
    setBackground(this, Qt::black);
    // Created first so that the later widgets lie on top of it.
    imgFondo = new ImageBox(this, QRect(0, 0, 337, 113));
    // 186 px hold "Elija un puerto para la conexión" but not the longer texts that follow;
    // the label runs on under the port list, which is hidden by then.
    lblMensaje = makeLabel(this, QRect(24, 24, 300, 16), QStringLiteral("Elija un puerto para la conexión"),
                           fonts::sansSerif(9.75), Qt::white, Qt::transparent, false);
    cboPuertos = new QComboBox(this);
    cboPuertos->setGeometry(224, 24, 81, 21);
    cboPuertos->setFont(fonts::sansSerif(8.25));
    cboPuertos->setPlaceholderText(QStringLiteral("Puertos"));
    cboPuertos->setAccessibleName(QStringLiteral("Puertos"));
    // Over the line only the keys of the game's own questions travel.
    cboPuertos->setToolTip(QStringLiteral("El juego en red usa sólo las preguntas del juego: los paquetes de preguntas propias "
                                          "son para una sola computadora."));
    // activated comes only from a user's choice, not from setCurrentIndex in ponerPuertos.
    connect(cboPuertos, &QComboBox::activated, this, &frmEspera::cboPuertos_Click);
    imgRed = new ImageBox(this, QRect(16, 48, 59, 54), ImageBox::Mode::Natural);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setGeometry(128, 56, 81, 33);
    cmdCancelar->setFont(fonts::sansSerif(8.25));
    connect(cmdCancelar, &QPushButton::clicked, this, &frmEspera::cmdCancelar_Click);
    setClientSize(337, 115);
}

void frmEspera::Form_Load()
{
    moveTo(200, 200);
    setOuterSize(337, 139);
    imgRed->setPicture(imlRed.pic(QStringLiteral("red")));
    imgFondo->setPicture(imlRed.pic(QStringLiteral("fondo")));
}

void frmEspera::ponerPuertos(const QStringList &names)
{
    cboPuertos->clear();
    cboPuertos->addItems(names);
    // Index -1 shows the "Puertos" placeholder, so nothing counts as picked until the player
    // chooses.
    cboPuertos->setCurrentIndex(-1);
}

void frmEspera::cboPuertos_Click()
{
    // Only the first real pick counts; a later activation or an index of -1 is ignored.
    if (m_elegido || cboPuertos->currentIndex() < 0)
        return;
    m_elegido = true;
    cboPuertos->hide();
    lblMensaje->setText(QStringLiteral("Espere a que se establezca la conexión"));
    emit puertoElegido(cboPuertos->currentText());
}
