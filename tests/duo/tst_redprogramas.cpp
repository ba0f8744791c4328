// Two real programs, each on a virtual screen of its own, play over "Red local" on the
// loopback network: the first to pick it waits and leads, the second finds it without an
// address; a question goes to the player who presses first; the other program leaving in
// the middle of the game is told at once.
#include "support/Loopback.h"
#include "support/RealPlayer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestRedProgramas : public QObject {
    Q_OBJECT
private slots:
    void playOverTheNetwork_data();
    void playOverTheNetwork();
};

void TestRedProgramas::playOverTheNetwork_data()
{
    QTest::addColumn<int>("first");
    QTest::newRow("the first program picks first") << 0;
    QTest::newRow("the second program picks first") << 1;
}

void TestRedProgramas::playOverTheNetwork()
{
    QFETCH(int, first);
    const int second = 1 - first;
    // Only the loopback network is ever asked, on a port of this test's own.
    const QMap<QString, QString> env = {{QStringLiteral("TRIBULON_RED_DIFUSION"), QStringLiteral("127.255.255.255")},
                                        {QStringLiteral("TRIBULON_RED_PUERTO"), QString::number(freePort())}};
    VirtualScreen screens[2];
    QTemporaryDir dirs[2];
    std::unique_ptr<RealPlayer> players[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(screens[i].ok(), "Xvfb could not start a virtual screen");
        QVERIFY(copyRuntime(dirs[i].path()));
        players[i] = std::make_unique<RealPlayer>(screens[i], dirs[i].path(), env);
        QVERIFY2(players[i]->up(), "the game did not show its main window");
    }
    RealPlayer &leader = *players[first], &joining = *players[second];
    QVERIFY(leader.connectionWindow(2, 2));
    pause(800);  // it asks for half a second, hears nobody and waits
    QVERIFY(joining.connectionWindow(5, 2));
    QVERIFY(leader.box());  // "Se estableció la comunicación"
    QVERIFY(!joining.box(true, 300));
    QVERIFY(leader.key(QStringLiteral("Return")));
    QVERIFY(leader.box(false));
    QVERIFY(leader.boardRevealed());  // the set-up, then the reveal
    QVERIFY(joining.boardRevealed());

    // The leader chooses; the question opens on both screens; the other player presses
    // first and answers; the leader's question closes.
    QVERIFY(leader.click(at::pregunta(6)));
    QVERIFY(leader.questionUp());
    QVERIFY(joining.questionUp());
    QVERIFY(joining.key(QStringLiteral("a")));
    QVERIFY(joining.box());  // "Gano la contestación"
    QVERIFY(leader.questionUp(false));
    QVERIFY(joining.key(QStringLiteral("Return")));
    QVERIFY(joining.box(false));
    QVERIFY(joining.click(at::respuesta(1)));
    QVERIFY(joining.answerUp());
    QVERIFY(!leader.box(true, 300));

    // The other program ends: the leader is told.
    QCOMPARE(::kill(pid_t(joining.game.processId()), SIGTERM), 0);
    QVERIFY(joining.game.waitForFinished(10000));
    QVERIFY(leader.box(true, 5000));  // "Se perdió la conexión con el otro equipo …"
}

QTEST_MAIN(TestRedProgramas)
#include "tst_redprogramas.moc"
