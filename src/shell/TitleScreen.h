#pragma once
// The title screen on the main window: the title picture inside a ring of 104 lamps with
// one running light, two corner lights stepping through four frames, and the switch that
// turns the title music off and on.
#include "platform/Controls.h"
#include "data/PictureList.h"

#include <QWidget>
#include <array>

class SoundPlayer;

class TitleScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLamps = 104;

    TitleScreen(QWidget *parent, SoundPlayer &music);

    // Position (top-left corner) of lamp n on the panel.
    static QPoint lampPosition(int n);

    // Start-up: title picture, switch face "music on", corner lights at frame 1, timers on.
    void startShow();

    void tmrLuz_Timer();
    void tmrLuz2_Timer();
    void cmdSonido_Click();
    // Stops the lights and the music for good and hides the panel.
    void endShow();

    int litLamp() const;
    bool musicOn() const;

    ImageBox *imgPrincipal;
    std::array<Lamp *, kLamps> shpLuz{};
    std::array<ImageBox *, 2> imgLuz2{};
    GraphicButton *cmdSonido;
    AnimationTimer tmrLuz;
    AnimationTimer tmrLuz2;
    PictureList imlbase{media::List::Base};
    PictureList imlLuz2{media::List::Luz2};

private:
    void setSwitchFace(bool musicOn);
    SoundPlayer &m_music;
};
