// The real program on virtual screens of two sizes: the play area fills the screen,
// centred, with nothing cut off; F11 and Esc switch full screen; the time option, the
// board's Enter, the answer keys and Enter in the answer window all work as a player
// presses them.
#include "support/RealPlayer.h"
#include "support/VirtualScreen.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestRealScreens : public QObject {
    Q_OBJECT
private slots:
    void playWithKeys_data();
    void playWithKeys();
};

namespace {
QString ajuste(const QString &folder, const QString &key)
{
    QSettings s(folder + QStringLiteral("/config/Tribulon/Tribulon.conf"), QSettings::IniFormat);
    return s.value(key).toString();
}

} // namespace

void TestRealScreens::playWithKeys_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

void TestRealScreens::playWithKeys()
{
    // The play area takes the screen's limiting side, centred; then a game is set up and played with keys only.
    QFETCH(QSize, screen);
    QVERIFY2(QFileInfo::exists(QStringLiteral(TRIBULON_RUNTIME_DIR "/tribulon")), "build the game program first");
    VirtualScreen vs(screen);
    QVERIFY2(vs.ok(), "Xvfb could not start a virtual screen");
    QTemporaryDir dir;
    QVERIFY(copyRuntime(dir.path()));
    RealPlayer p(vs, dir.path());
    QVERIFY2(p.up(), "the game did not show its main window");

    // Full screen and back: F11, Esc; the settings follow.
    QVERIFY(p.key(QStringLiteral("F11")));
    QVERIFY(esperar([&] { return ajuste(dir.path(), QStringLiteral("ventana/estado")) == QLatin1String("completa"); }, 5000));
    const QRect area = p.playArea();
    QVERIFY2(QRect(QPoint(0, 0), screen).contains(area), "the play area is cut off");
    // The layout is wider than 4:3 and narrower than 16:9: width decides on the first screen, height on the second.
    const bool ancho = screen.width() * 554 < screen.height() * 800;
    const double parte = ancho ? double(area.width()) / screen.width() : double(area.height()) / screen.height();
    QVERIFY2(parte >= 0.9, qPrintable(QStringLiteral("the play area takes %1 of the screen").arg(parte)));
    QVERIFY(qAbs(area.center().x() - screen.width() / 2) <= screen.width() / 50);
    QVERIFY(qAbs(area.center().y() - screen.height() / 2) <= screen.height() / 50 + 20);  // the menu bar above it
    vs.save(QStringLiteral(TRIBULON_RUNTIME_DIR "/../tests/pantalla-%1x%2.png").arg(screen.width()).arg(screen.height()));
    QVERIFY(p.key(QStringLiteral("Escape")));
    QVERIFY(esperar([&] { return ajuste(dir.path(), QStringLiteral("ventana/estado")) == QLatin1String("maximizada"); }));

    // "Opciones…": 10 seconds, by the arrows and Enter.
    QVERIFY(p.menu(menu::kOpciones));
    pause(500);
    QVERIFY(p.key(QStringLiteral("Down")));
    QVERIFY(p.key(QStringLiteral("Return")));
    QVERIFY(esperar([&] { return ajuste(dir.path(), QStringLiteral("juego/segundosParaContestar")) == QLatin1String("10"); }));

    // A game: the board's Enter opens the focused question, which waits longer than 5 s.
    QVERIFY(p.menu(menu::kPrimero));
    QVERIFY(p.pickCharacter(4));
    QVERIFY(p.namePrompt());
    QVERIFY(p.acceptName());
    QVERIFY(p.boardShown());
    QVERIFY(p.boardRevealed());
    pause(300);
    QVERIFY(p.key(QStringLiteral("Return")));
    QVERIFY(p.questionUp());
    QThread::msleep(6000);
    QVERIFY2(!p.box(true, 100), "the question ran out of time at 5 s");
    QVERIFY(p.questionUp());
    // "2" answers with the second button; Enter leaves the answer window.
    QVERIFY(p.key(QStringLiteral("2")));
    QVERIFY(p.answerUp());
    QVERIFY(p.key(QStringLiteral("Return")));
    QVERIFY(p.answerUp(false));
    QVERIFY(p.questionUp(false));
}

QTEST_MAIN(TestRealScreens)
#include "tst_realscreens.moc"
