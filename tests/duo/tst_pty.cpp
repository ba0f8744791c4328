// The two-player game over real pseudo-terminals through QSerialPort, with the boards'
// own timers running in real time: the set-up, a whole game, and a cable pulled out.
#include "support/PtyPair.h"
#include "support/TwoPlayers.h"

#include "platform/SerialPort.h"

#include <QtTest>

class TestPty : public QObject {
    Q_OBJECT
private slots:
    void setUpAndWholeGame();
    void missingDevice();
    void cablePulled();
};

void TestPty::setUpAndWholeGame()
{
    // Two games on the two ends of a socat pair agree on the board, play thirty questions
    // and end on the same final window.
    PtyPair pty;
    QVERIFY2(pty.ok(), "socat could not make a pair of terminals");
    QtSerialPorts side0(pty.end(0), QString()), side1(pty.end(1), QString());
    TwoPlayers p(side0, side1);
    QVERIFY(p.connect(0));
    const QString apart = p.sameGameOnBoth(0);
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
    int totals[2];
    const QString fault = p.playWholeGame(totals);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestPty::missingDevice()
{
    // A device that does not exist is a port this computer does not have; the list holds
    // "Comm1" and "Comm2" and nothing else.
    QtSerialPorts ports(QStringLiteral("/dev/tribulon-no-such-port"), QString());
    QCOMPARE(ports.names(), QStringList({QStringLiteral("Comm1"), QStringLiteral("Comm2")}));
    QVERIFY(!ports.create(QStringLiteral("Comm3")));
    for (const QString &name : ports.names()) {
        auto port = ports.create(name);
        QVERIFY(port);
        QString why;
        QCOMPARE(port->open(&why), Transport::OpenResult::NoSuchPort);
        QVERIFY(!port->isOpen());
        QVERIFY(!port->send("Con"));
    }
}

void TestPty::cablePulled()
{
    // When the other side of the terminal goes away the port reports it once, in Spanish
    // only (the system's own words go to standard error), and closes; the program does not
    // spin on the error.
    PtyPair pty;
    QVERIFY(pty.ok());
    QtSerialPorts ports(pty.end(0), QString());
    auto port = ports.create(QStringLiteral("Comm1"));
    QCOMPARE(port->open(nullptr), Transport::OpenResult::Opened);
    QCOMPARE(port->description(), QStringLiteral("el puerto serie ") + pty.end(0));
    QSignalSpy failed(port.get(), &Transport::failed);
    pty.close();
    QVERIFY(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 5000));
    QTest::qWait(200);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("Se perdió la conexión con el otro equipo: el puerto serie %1 dejó de responder.").arg(pty.end(0)));
    QVERIFY(!port->isOpen());
}

QTEST_MAIN(TestPty)
#include "tst_pty.moc"
