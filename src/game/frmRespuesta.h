#pragma once
// The right and wrong answer window ("Correcto", "Incorrecto"), of every mode: it plays its
// sound once, loops a seven-frame animation and presses its own "Aceptar" a moment after
// opening (the match's rules say how long) unless the player does first. "Aceptar", however it comes (the button, the
// 35th tick or the window's frame), is said once (aceptado); what follows is the mode's.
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
    // Timer2's tick.
    static constexpr int kTickMs = 100;

    // Accepts itself `msHastaAceptar` after it opens.
    frmRespuesta(GameContext &ctx, const Kind &kind, int msHastaAceptar);
    const Kind &kind() const { return m_kind; }
    ~frmRespuesta() override;
    void Form_Load() override;
    // Closing the window from its frame counts as "Aceptar".
    void Form_QueryUnload() override { cmdAceptar_Click(); }

    void Timer2_Timer();
    // Runs the window's OK exactly once, whoever presses it.
    void cmdAceptar_Click();
    // While a box is up the window stands still: it does not accept itself meanwhile.
    void pausar() { Timer2.stop(); }
    void reanudar()
    {
        if (!m_accepted && isLoaded())
            Timer2.start();
    }

    qint16 intCuadro = 0;
    qint16 intCuenta = 0;

    ImageBox *imgImagen;
    ImageBox *picfoto;
    GraphicButton *cmdAceptar;
    // The window's word in large letters: right and wrong are never told by colour alone.
    QLabel *lblResultado;
    QTimer Timer2{this};  // a child, so that unloading stops it at once
    std::unique_ptr<SoundPlayer> MMSonido;
    PictureList imlAni;

signals:
    void aceptado();

protected:
    // Enter and Space press "Aceptar".
    void keyPressEvent(QKeyEvent *e) override;

private:
    GameContext &m_ctx;
    const Kind &m_kind;
    const int m_ticksHastaAceptar;
    bool m_accepted = false;
};
