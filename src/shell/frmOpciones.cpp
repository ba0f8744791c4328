#include "shell/frmOpciones.h"

#include "platform/Ajustes.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPushButton>

frmOpciones::frmOpciones(WindowHost &host, int segundos)
    : Form(host)
{
    setWindowTitle(QStringLiteral("Opciones"));
    setObjectName(QStringLiteral("frmOpciones"));
    makeLabel(this, QRect(16, 12, 300, 22), QStringLiteral("Tiempo para contestar cada pregunta:"), fonts::sansSerif(9.75));
    auto *grupo = new QButtonGroup(this);
    for (size_t i = 0; i < optSegundos.size(); ++i) {
        const int s = ajustes::kSegundos[i];
        auto *o = new QRadioButton(i == 0 ? QStringLiteral("%1 segundos (normal)").arg(s) : QStringLiteral("%1 segundos").arg(s), this);
        o->setGeometry(32, 40 + 26 * int(i), 260, 24);
        o->setFont(fonts::sansSerif(9.75));
        o->setChecked(s == segundos);
        grupo->addButton(o);
        optSegundos[i] = o;
    }
    lblNota = makeLabel(this, QRect(16, 148, 300, 36),
                        QStringLiteral("Con más de 5 segundos, el juego no entra en los puntajes más altos."), fonts::sansSerif(8.25));
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setGeometry(120, 192, 90, 28);
    cmdAceptar->setFont(fonts::sansSerif(9.75));
    cmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setGeometry(220, 192, 90, 28);
    cmdCancelar->setFont(fonts::sansSerif(9.75));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmOpciones::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmOpciones::cmdCancelar_Click);
    setClientSize(326, 232);
}

void frmOpciones::Form_Load()
{
    moveTo(232, 147);
    for (QRadioButton *o : optSegundos)
        if (o->isChecked())
            o->setFocus();
}

void frmOpciones::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (cmdCancelar->hasFocus())
            cmdCancelar_Click();
        else
            cmdAceptar_Click();
        return;
    case Qt::Key_Escape:
        cmdCancelar_Click();
        return;
    default:
        Form::keyPressEvent(e);
    }
}

int frmOpciones::elegidos() const
{
    for (size_t i = 0; i < optSegundos.size(); ++i)
        if (optSegundos[i]->isChecked())
            return ajustes::kSegundos[i];
    return ajustes::kSegundos[0];
}

void frmOpciones::cmdAceptar_Click()
{
    emit aceptado(elegidos());
    host().unload(this);
}

void frmOpciones::cmdCancelar_Click()
{
    host().unload(this);
}
