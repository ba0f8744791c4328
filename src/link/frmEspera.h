#pragma once
// The connection window of a two-player game: the player picks the serial port that joins
// this computer to the other one; the window opens it, greets the other side and waits at
// most 24 seconds for the two-player board behind it to complete the set-up.
#include "data/PictureList.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

class GameContext;
class frmJuegoRed;

class frmEspera : public Form {
    Q_OBJECT
public:
    static constexpr int kEsperaMs = 24000;

    explicit frmEspera(GameContext &ctx);
    void Form_Load() override;
    Frame frame() const override { return Frame::ToolNoClose; }

    void cboPuertos_Click();
    void tmrEspera_Timer();
    void cmdCancelar_Click();

    ImageBox *imgFondo;
    QLabel *lblMensaje;
    QComboBox *cboPuertos;
    ImageBox *imgRed;
    QPushButton *cmdCancelar;
    QTimer tmrEspera{this};  // a child, so that unloading stops it at once
    PictureList imlRed{media::List::Red};

private:
    frmJuegoRed *board() const;
    GameContext &m_ctx;
};
