#include "shell/TitleScreen.h"

#include "platform/Sound.h"

TitleScreen::TitleScreen(QWidget *parent, SoundPlayer &music)
    : QWidget(parent)
    , m_music(music)
{
    setObjectName(QStringLiteral("picPresentacion"));
    setBackground(this, QColor(64, 64, 64));

    imgPrincipal = new ImageBox(this, QRect(40, 24, 713, 473));
    imgPrincipal->setAccessibleName(QStringLiteral("Tribulon"));
    for (int n = 0; n < kLamps; ++n) {
        const QPoint at = lampPosition(n);
        shpLuz[size_t(n)] = new Lamp(this, at.x(), at.y());
        shpLuz[size_t(n)]->setBackdrop(QColor(64, 64, 64));  // the panel's grey
    }
    shpLuz[0]->setFill(Lamp::kOn);
    imgLuz2[0] = new ImageBox(this, QRect(48, 32, 16, 16), ImageBox::Mode::Natural);
    imgLuz2[1] = new ImageBox(this, QRect(720, 32, 16, 16), ImageBox::Mode::Natural);
    cmdSonido = new GraphicButton(this, QRect(720, 456, 25, 25));
    cmdSonido->setBackground(QColor(64, 64, 64));
    cmdSonido->setFocusPolicy(Qt::TabFocus);
    connect(cmdSonido, &QAbstractButton::clicked, this, &TitleScreen::cmdSonido_Click);

    setUpTimer(tmrLuz, 10, this, &TitleScreen::tmrLuz_Timer);
    setUpTimer(tmrLuz2, 50, this, &TitleScreen::tmrLuz2_Timer);
}

void TitleScreen::startShow()
{
    imgPrincipal->setPicture(imlbase.pic(QStringLiteral("presentacion"), imgPrincipal->size()));
    setSwitchFace(true);
    imgLuz2[0]->setPicture(imlLuz2.pic(1));
    imgLuz2[1]->setPicture(imlLuz2.pic(1));
    tmrLuz.start();
    tmrLuz2.start();
}

QPoint TitleScreen::lampPosition(int n)
{
    if (n <= 31)
        return {16 + 24 * n, 0};
    if (n <= 52)
        return {760, 24 * (n - 31)};
    if (n <= 82)
        return {760 - 24 * (n - 52), 504};
    if (n == 83)
        return {16, 480};
    if (n == 84)
        return {16, 504};
    return {16, 504 - 24 * (n - 83)};
}

void TitleScreen::tmrLuz_Timer()
{
    stepLampRing(shpLuz.data(), kLamps);
}

int TitleScreen::litLamp() const
{
    for (int n = 0; n < kLamps; ++n)
        if (shpLuz[size_t(n)]->isLit())
            return n;
    return -1;
}

void TitleScreen::tmrLuz2_Timer()
{
    const int k = imlLuz2.numberOf(imgLuz2[0]->picture(), 1, 4);
    const int next = (k == 4) ? 1 : k + 1;
    imgLuz2[0]->setPicture(imlLuz2.pic(next));
    imgLuz2[1]->setPicture(imlLuz2.pic(next));
}

bool TitleScreen::musicOn() const
{
    return cmdSonido->picture().cacheKey() == imlbase.pic(QStringLiteral("sinmusica")).cacheKey();
}

void TitleScreen::setSwitchFace(bool on)
{
    cmdSonido->setPicture(imlbase.pic(on ? QStringLiteral("sinmusica") : QStringLiteral("musica")));
    const QString tip = on ? QStringLiteral("Apagar Música") : QStringLiteral("Prender Música");
    cmdSonido->setToolTip(tip);
    cmdSonido->setAccessibleName(tip);
}

void TitleScreen::cmdSonido_Click()
{
    if (musicOn()) {
        setSwitchFace(false);
        m_music.command(QStringLiteral("Close"));
    } else {
        setSwitchFace(true);
        m_music.command(QStringLiteral("open"));
        m_music.command(QStringLiteral("Play"));
    }
}

void TitleScreen::endShow()
{
    m_music.command(QStringLiteral("close"));
    cmdSonido->setEnabled(false);
    cmdSonido->hide();
    tmrLuz.stop();
    tmrLuz2.stop();
    hide();
}
