#pragma once
// "Opciones": the time to answer each question of the single-player game. More than the
// game's own five seconds is for those who need it; such a game stays out of the honour
// roll.
#include "platform/Form.h"

#include <QRadioButton>
#include <array>

class QLabel;
class QPushButton;

class frmOpciones : public Form {
    Q_OBJECT
public:
    frmOpciones(WindowHost &host, int segundos);
    void Form_Load() override;

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    int elegidos() const;

    std::array<QRadioButton *, 4> optSegundos{};
    QLabel *lblNota;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

signals:
    void aceptado(int segundos);

protected:
    // Enter accepts, Esc cancels; the arrows move between the times.
    void keyPressEvent(QKeyEvent *e) override;
};
