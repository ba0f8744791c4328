#pragma once
// The connection window of a two-player game: the player picks how this computer is
// joined to the other one ("Comm1", "Comm2", "Red local"); the window forwards the pick
// and the cancel button and shows what the game says meanwhile.
#include "data/PictureList.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QPushButton>

class GameContext;

class frmEspera : public Form {
    Q_OBJECT
public:
    explicit frmEspera(GameContext &ctx);
    void Form_Load() override;
    Frame frame() const override { return Frame::ToolNoClose; }

    // The ways this computer offers, in order.
    void ponerPuertos(const QStringList &names);

    // A pick hides the list for good and says which way was picked.
    void cboPuertos_Click();
    void cmdCancelar_Click() { emit cancelar(); }

    ImageBox *imgFondo;
    QLabel *lblMensaje;
    QComboBox *cboPuertos;
    ImageBox *imgRed;
    QPushButton *cmdCancelar;
    PictureList imlRed{media::List::Red};

signals:
    void puertoElegido(const QString &name);
    void cancelar();

private:
    bool m_elegido = false;
};
