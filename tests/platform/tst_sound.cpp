// The sound seam plays the game's real files through SDL2_mixer (the dummy driver in
// tests): the MIDI title music through FluidSynth and the WAV effects, found by name
// without regard to case.
#include "platform/Sound.h"

#include <QtTest>

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void playsTheGameSounds_data();
    void playsTheGameSounds();
    void missingFileIsReportedNotFatal();
    void closeThenPlayAgain();
    void effectOutlivesItsWindow();
};

void TestSound::playsTheGameSounds_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("title music") << "\\Musica\\Presentacion.mid";
    QTest::newRow("board tick") << "\\Musica\\Panel.Wav";
    QTest::newRow("applause, one spelling") << "\\Musica\\Aplauso.wav";
    QTest::newRow("applause, the other spelling") << "\\Musica\\Aplauso.Wav";
    QTest::newRow("wrong answer") << "\\Musica\\Baño.Wav";
}

void TestSound::playsTheGameSounds()
{
    QFETCH(QString, file);
    SdlSoundSystem sound;
    auto player = sound.createPlayer();
    player->setFileName(QStringLiteral(TRIBULON_RUNTIME_DIR) + file);
    player->command(QStringLiteral("open"));
    player->command(QStringLiteral("Play"));
    sound.flush();
    QVERIFY2(sound.lastError().isEmpty(), qPrintable(sound.lastError()));
    player->command(QStringLiteral("close"));
    sound.flush();
    QVERIFY(sound.lastError().isEmpty());
}

void TestSound::missingFileIsReportedNotFatal()
{
    SdlSoundSystem sound;
    auto player = sound.createPlayer();
    player->setFileName(QStringLiteral(TRIBULON_RUNTIME_DIR "\\Musica\\NoExiste.wav"));
    player->command(QStringLiteral("Open"));
    player->command(QStringLiteral("Play"));
    sound.flush();
    QVERIFY(sound.lastError().contains(QStringLiteral("NoExiste.wav")));
}

void TestSound::closeThenPlayAgain()
{
    SdlSoundSystem sound;
    auto player = sound.createPlayer();
    player->setFileName(QStringLiteral(TRIBULON_RUNTIME_DIR "\\Musica\\Panel.Wav"));
    for (int i = 0; i < 36; ++i) {
        player->command(QStringLiteral("close"));
        player->command(QStringLiteral("open"));
        player->command(QStringLiteral("play"));
    }
    sound.flush();
    QVERIFY2(sound.lastError().isEmpty(), qPrintable(sound.lastError()));
    player.reset();  // a player going away closes its sound
    sound.flush();
}

void TestSound::effectOutlivesItsWindow()
{
    // The applause goes on while the next window opens, though the window that started it
    // has gone; "close" stops it at once.
    SdlSoundSystem sound;
    auto player = sound.createPlayer();
    player->setFileName(QStringLiteral(TRIBULON_RUNTIME_DIR "\\Musica\\Aplauso.wav"));
    player->command(QStringLiteral("Open"));
    player->command(QStringLiteral("Play"));
    QCOMPARE(sound.playingEffects(), 1);
    player.reset();
    QCOMPARE(sound.playingEffects(), 1);

    auto other = sound.createPlayer();
    other->setFileName(QStringLiteral(TRIBULON_RUNTIME_DIR "\\Musica\\Baño.Wav"));
    other->command(QStringLiteral("Open"));
    other->command(QStringLiteral("Play"));
    QCOMPARE(sound.playingEffects(), 2);
    other->command(QStringLiteral("Close"));
    QCOMPARE(sound.playingEffects(), 1);
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
