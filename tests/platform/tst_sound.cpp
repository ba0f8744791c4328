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
    void deviceLetGoInSilenceOnly();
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

void TestSound::deviceLetGoInSilenceOnly()
{
    // The audio device is let go only while nothing sounds and no music is loaded, and the next sound takes it back and plays.
    SdlSoundSystem sound;
    auto effect = sound.createPlayer();
    effect->setFileName(QStringLiteral(TRIBULON_RUNTIME_DIR "\\Musica\\Aplauso.wav"));
    effect->command(QStringLiteral("Open"));
    QVERIFY(sound.deviceOpen());
    sound.letGoOfTheDeviceIfSilent();
    QVERIFY(!sound.deviceOpen());  // loaded but silent

    effect->command(QStringLiteral("Play"));  // the effect loaded before plays
    QVERIFY(sound.deviceOpen());
    QCOMPARE(sound.playingEffects(), 1);
    sound.letGoOfTheDeviceIfSilent();
    QVERIFY(sound.deviceOpen());
    QCOMPARE(sound.playingEffects(), 1);
    effect->command(QStringLiteral("Close"));

    auto music = sound.createPlayer();
    music->setFileName(QStringLiteral(TRIBULON_RUNTIME_DIR "\\Musica\\Presentacion.mid"));
    music->command(QStringLiteral("open"));
    sound.letGoOfTheDeviceIfSilent();
    QVERIFY(sound.deviceOpen());  // music loaded, not playing
    music->command(QStringLiteral("play"));
    music->command(QStringLiteral("close"));
    sound.letGoOfTheDeviceIfSilent();
    QVERIFY(!sound.deviceOpen());

    // Opening a sound takes the device back too; a second player plays beside the first.
    music->command(QStringLiteral("open"));
    music->command(QStringLiteral("play"));
    effect->command(QStringLiteral("Open"));
    effect->command(QStringLiteral("Play"));
    QVERIFY(sound.deviceOpen());
    QCOMPARE(sound.playingEffects(), 1);
    QVERIFY2(sound.lastError().isEmpty(), qPrintable(sound.lastError()));
    music->command(QStringLiteral("close"));
    effect->command(QStringLiteral("close"));

    // With the device let go, effects are closed and players go away safely, and an effect
    // left to play out by a player that went away is let go with the device.
    auto tick = sound.createPlayer();
    tick->setFileName(QStringLiteral(TRIBULON_RUNTIME_DIR "\\Musica\\Panel.Wav"));
    tick->command(QStringLiteral("open"));
    tick->command(QStringLiteral("play"));
    QCOMPARE(sound.playingEffects(), 1);
    tick.reset();  // plays out (80 ms) on SDL's own clock
    QTest::qSleep(400);
    sound.letGoOfTheDeviceIfSilent();
    QVERIFY(!sound.deviceOpen());
    effect->command(QStringLiteral("Open"));
    sound.letGoOfTheDeviceIfSilent();
    effect->command(QStringLiteral("Close"));
    effect.reset();
    QCOMPARE(sound.playingEffects(), 0);
    QVERIFY(!sound.deviceOpen());
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
