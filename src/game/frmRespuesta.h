#pragma once
// The right and wrong answer windows: twins that play their sound once, loop a seven-frame
// animation and press their own "Aceptar" 3.5 s after opening unless the player does
// first. What "Aceptar" does is left to each window (single-player or two-player game).
#include "platform/Controls.h"
#include "platform/Form.h"
#include "data/PictureList.h"

#include <QTimer>
#include <memory>

class GameContext;
class SoundPlayer;

class frmRespuesta : public Form {
    Q_OBJECT
public:
    struct Kind {
        QString caption;
        QString sound;       // below the program folder
        media::List pictures;
    };
    static const Kind kCorrecto;
    static const Kind kIncorrecto;
    static constexpr int kTicksHastaAceptar = 35;

    frmRespuesta(GameContext &ctx, const Kind &kind);
    ~frmRespuesta() override;
    void Form_Load() override;
    // Closing the window from its frame counts as "Aceptar".
    void Form_QueryUnload() override { cmdAceptar_Click(); }

    void Timer2_Timer();
    // Runs the window's OK exactly once, whoever presses it.
    void cmdAceptar_Click();

    qint16 intCuadro = 0;
    qint16 intCuenta = 0;

    ImageBox *imgImagen;
    ImageBox *picfoto;
    GraphicButton *cmdAceptar;
    QTimer Timer2{this};  // a child, so that unloading stops it at once
    std::unique_ptr<SoundPlayer> MMSonido;
    PictureList imlAni;

protected:
    virtual void Aceptar() = 0;
    GameContext &m_ctx;

private:
    const Kind &m_kind;
    bool m_accepted = false;
};
