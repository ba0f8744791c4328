#pragma once
// The About window: the logo with credits, closed by its big picture button.
#include "platform/Controls.h"
#include "platform/Form.h"
#include "data/PictureList.h"

class GameContext;

class frmacerca : public Form {
    Q_OBJECT
public:
    explicit frmacerca(GameContext &ctx);
    void Form_Load() override;
    Frame frame() const override { return Frame::ToolNoClose; }
    void cmdAceptar_Click();

    static const QString kDerechos1;
    static const QString kDerechos2;
    static const QString kAutores;

    ImageBox *imgFondo;
    ImageBox *imgTrb;
    QLabel *lbl1;
    QLabel *lbl2;
    GraphicButton *cmdAceptar;
    PictureList imlAcerca{media::List::Acerca};
};
