// The group game in the real program on a virtual screen, played with keys through
// xdotool as three people at one keyboard would: three join with their keys, one question
// is opened with the arrows and Enter, a buzzer key wins it, the winner answers with "1",
// and the question runs to its end whichever way the answer went; a winner who holds the
// buzzer through "Terminar juego"'s question keeps it, and letting the time run out is told.
#include "support/RealPlayer.h"
#include "support/VirtualScreen.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kRuntime = QStringLiteral(TRIBULON_RUNTIME_DIR);
const QColor kResaltado(150, 110, 20);
// A point of player i's panel on the board (right of its total), and of answer slot s of
// the question window (right of its text).
QPoint panel(int i) { return {784, 55 + 61 * i}; }
QPoint respuesta(int s) { return {450, 189 + 40 * s}; }
const QStringList kTeclas = {QStringLiteral("q"), QStringLiteral("p"), QStringLiteral("z")};

// The player whose panel is lit (choosing or answering); -1 when none is, -2 when more are.
int lit(const RealPlayer &p)
{
    int found = -1;
    for (int i = 0; i < 3; ++i) {
        const QColor c = p.pixel(panel(i));
        if (near(c, kResaltado.red(), kResaltado.green(), kResaltado.blue()))
            found = found == -1 ? i : -2;
    }
    return found;
}

bool waitLit(const RealPlayer &p, int who, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (lit(p) == who)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// The question window's big line ("¡Contesta …!", "Se acabó el tiempo de …"), in the play
// area's logical pixels: how many of its pixels are of `color`.
int inkOfTheBigLine(const VirtualScreen &screen, const RealPlayer &p, const QColor &color)
{
    const QImage img = screen.image();
    const QRect r(p.on({166, 367}), p.on({546, 407}));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(img.pixelColor(x, y), color.red(), color.green(), color.blue()) ? 1 : 0;
    return n;
}

// The chooser's Enter opens the focused question; once its answers are up, `winner` presses
// its key: whether that player's panel lit up.
bool openAndWin(RealPlayer &p, int winner)
{
    if (!p.key(QStringLiteral("Return"))
        || !p.waitFor(respuesta(0), [](const QColor &c) { return near(c, 192, 192, 192); }))
        return false;
    pause(200);
    return p.key(kTeclas[winner]) && waitLit(p, winner, 3000);
}

// Three players join with Q, P and Z (the characters by the arrows and Enter, the names
// proposed) and "Empezar" opens the board: the drawn chooser, or -1 when no panel lit.
int joinThreeAndStart(RealPlayer &p)
{
    if (!p.menu(menu::kGrupo))
        return -1;
    pause(800);
    for (int i = 0; i < 3; ++i) {
        p.key(kTeclas[i]);
        pause(300);
        for (int d = 0; d < i; ++d)
            p.key(QStringLiteral("Down"));
        p.key(QStringLiteral("Return"));  // the character
        pause(200);
        p.key(QStringLiteral("Return"));  // the name as proposed
        pause(300);
    }
    p.key(QStringLiteral("alt+e"));
    if (!p.boardShown())
        return -1;
    // The board reveals itself; then the drawn chooser's panel lights up.
    QElapsedTimer t;
    t.start();
    int chooser = -1;
    while (t.elapsed() < 15000 && (chooser = lit(p)) < 0)
        QThread::msleep(100);
    return chooser;
}

} // namespace

class TestRealGrupo : public QObject {
    Q_OBJECT
private slots:
    void threePlayersPlayAQuestionWithKeys();
    void endingPausesAndTimeOutIsTold();
};

void TestRealGrupo::threePlayersPlayAQuestionWithKeys()
{
    // Three players join with the keys Q, P and Z (characters by the arrows and Enter, the
    // names proposed), "Empezar" opens the board with three panels and the drawn chooser
    // lit; the chooser's Enter opens a question; a press once the answers are up lights the
    // presser's panel; "1" answers; after a right answer the winner chooses, after a wrong
    // one nobody else presses, the right answer is lit, and the chooser chooses again.
    QVERIFY2(QFileInfo::exists(kRuntime + QStringLiteral("/tribulon")), "build the game program first");
    VirtualScreen screen;
    QVERIFY2(screen.ok(), "Xvfb could not start a virtual screen");
    QTemporaryDir dir;
    QVERIFY(copyRuntime(dir.path()));
    RealPlayer p(screen, dir.path());
    QVERIFY2(p.up(), "the game did not show its main window");
    const int chooser = joinThreeAndStart(p);
    QVERIFY2(chooser >= 0, "the board did not open with a chooser's panel lit");

    const int winner = (chooser + 1) % 3;
    QVERIFY2(openAndWin(p, winner), "the question did not open or its winner's panel did not light up");
    QVERIFY(p.key(QStringLiteral("1")));

    // To the end of the question: a right answer (the answer window, then the winner
    // chooses) or a wrong one (the others do not press; the right one is lit, not slot 0).
    int green = -1;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
        for (int s = 0; s < 4; ++s) {
            if (near(p.pixel(respuesta(s)), 125, 255, 125))
                green = s;
        }
        const QColor first = p.pixel(respuesta(0));
        const bool gone = !near(first, 192, 192, 192) && !near(first, 125, 255, 125);
        if (gone && lit(p) >= 0)
            break;
        QThread::msleep(50);
    }
    const int after = lit(p);
    if (green >= 0) {
        QVERIFY2(green != 0, "slot 0 was answered wrong, yet it is lit as the right one");
        QCOMPARE(after, chooser);
    } else {
        QCOMPARE(after, winner);
    }
    QCOMPARE(p.game.state(), QProcess::Running);
}

void TestRealGrupo::endingPausesAndTimeOutIsTold()
{
    // A player holds the buzzer while "¿Desea terminar el juego en grupo?" stays up seven
    // seconds; after "No" that player still holds it (the clock stood still), then lets the
    // time run out: "Se acabó el tiempo de …" shows on the question's big line within eight
    // seconds and stays while the others may press.
    QVERIFY2(QFileInfo::exists(kRuntime + QStringLiteral("/tribulon")), "build the game program first");
    VirtualScreen screen;
    QVERIFY2(screen.ok(), "Xvfb could not start a virtual screen");
    QTemporaryDir dir;
    QVERIFY(copyRuntime(dir.path()));
    RealPlayer p(screen, dir.path());
    QVERIFY2(p.up(), "the game did not show its main window");
    const int chooser = joinThreeAndStart(p);
    QVERIFY2(chooser >= 0, "the board did not open with a chooser's panel lit");
    const int winner = (chooser + 2) % 3;
    QVERIFY2(openAndWin(p, winner), "the question did not open or its winner's panel did not light up");
    QVERIFY(inkOfTheBigLine(screen, p, QColor(255, 255, 128)) > 20);  // "¡Contesta …!"
    // Juego → Terminar juego (the fourth item while a group plays); the box stays up 7 s.
    QVERIFY(p.key(QStringLiteral("alt+j")));
    pause(300);
    for (int i = 0; i < 3; ++i)
        QVERIFY(p.key(QStringLiteral("Down")));
    QVERIFY(p.key(QStringLiteral("Return")));
    QVERIFY2(screen.waitForWindow(QStringLiteral("Tribulon"), true), "the question did not come up");
    QThread::msleep(7000);
    QVERIFY(p.key(QStringLiteral("Escape")));  // No
    QVERIFY2(screen.waitForWindow(QStringLiteral("Tribulon"), false), "the question did not go");
    QVERIFY2(waitLit(p, winner, 1000), "after No the winner no longer holds the buzzer");
    // The winner lets the time run out.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 8000 && inkOfTheBigLine(screen, p, QColor(255, 160, 128)) < 20)
        QThread::msleep(100);
    QVERIFY2(inkOfTheBigLine(screen, p, QColor(255, 160, 128)) >= 20, "the time-out was not told within 8 s");
    QVERIFY(lit(p) != winner);
    QThread::msleep(1500);
    QVERIFY2(inkOfTheBigLine(screen, p, QColor(255, 160, 128)) >= 20, "the time-out was not told for long");
    QCOMPARE(p.game.state(), QProcess::Running);
}

QTEST_MAIN(TestRealGrupo)
#include "tst_realgrupo.moc"
