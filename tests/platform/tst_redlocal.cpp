// "Red local": two ends on this computer find each other over the loopback network (asking
// by UDP, waiting on TCP) and then behave like the two ends of a null-modem cable; what a
// stranger sends (datagrams, connections) is ignored or dropped without harm, and a lost
// connection is told once. Everything here is sent to 127.0.0.0/8 only.
#include "platform/RedLocal.h"
#include "support/Loopback.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace {

// An end, opened, with what it received kept.
struct End {
    std::unique_ptr<Transport> t;
    QByteArray got;
    QStringList failures;
    bool opened = false;
    explicit End(RedLocal &red)
        : t(red.create(RedLocal::nombre()))
    {
        QObject::connect(t.get(), &Transport::bytesReceived, t.get(), [this] { got += t->readAll(); });
        QObject::connect(t.get(), &Transport::failed, t.get(), [this](const QString &m) { failures << m; });
        QObject::connect(t.get(), &Transport::opened, t.get(), [this] { opened = true; });
        QString why;
        const auto r = t->open(&why);
        opened = r == Transport::OpenResult::Opened;
    }
};

// Waits, with the event loop running, until `done` holds.
bool until(const std::function<bool()> &done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

// An end that waits: it asked, nobody answered, it listens.
std::unique_ptr<End> waitingEnd(RedLocal &red)
{
    auto e = std::make_unique<End>(red);
    if (!until([&] { return e->opened; }))
        return nullptr;
    return e;
}

// What a UDP socket hears from the waiting end after sending `datagram` to it.
QList<QByteArray> ask(quint16 port, const QByteArray &datagram, int waitMs = 200)
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    s.writeDatagram(datagram, QHostAddress::LocalHost, port);
    QList<QByteArray> answers;
    QTest::qWaitFor([&] {
        while (s.hasPendingDatagrams()) {
            QByteArray d(int(s.pendingDatagramSize()), '\0');
            s.readDatagram(d.data(), d.size());
            answers << d;
        }
        return false;
    }, waitMs);
    return answers;
}

} // namespace

class TestRedLocal : public QObject {
    Q_OBJECT
private slots:
    void datagrams_data();
    void datagrams();
    void settingsFromTheEnvironment_data();
    void settingsFromTheEnvironment();
    void askingFindsTheWaitingEnd();
    void bytesWhileNobodyIsThereAreLost();
    void connectionsOnTrial_data();
    void connectionsOnTrial();
    void oneGameAtATime();
    void strangeDatagramsAreIgnored();
    void givenAddress();
    void contentVersions_data();
    void contentVersions();
    void aWaitingGameAnswersInKind();
    void aGameThatTellsNoVersionIsFound_data();
    void aGameThatTellsNoVersionIsFound();
    void lostConnectionIsToldOnce_data();
    void lostConnectionIsToldOnce();
    void fuzzThenAGame();
};

void TestRedLocal::datagrams_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("port");     // 0: not an answer
    QTest::addColumn<bool>("question");
    QTest::addColumn<int>("version");  // the content version it carries; -1: none
    QTest::newRow("answer") << QByteArray("TRIBULON 1 ESPERA 47810") << 47810 << false << -1;
    QTest::newRow("lowest port") << QByteArray("TRIBULON 1 ESPERA 1") << 1 << false << -1;
    QTest::newRow("highest port") << QByteArray("TRIBULON 1 ESPERA 65535") << 65535 << false << -1;
    QTest::newRow("port too high") << QByteArray("TRIBULON 1 ESPERA 65536") << 0 << false << -1;
    QTest::newRow("port zero") << QByteArray("TRIBULON 1 ESPERA 0") << 0 << false << -1;
    QTest::newRow("leading zero") << QByteArray("TRIBULON 1 ESPERA 0801") << 0 << false << -1;
    QTest::newRow("sign") << QByteArray("TRIBULON 1 ESPERA +80") << 0 << false << -1;
    QTest::newRow("trailing space") << QByteArray("TRIBULON 1 ESPERA 80 ") << 0 << false << -1;
    QTest::newRow("newline") << QByteArray("TRIBULON 1 ESPERA 80\n") << 0 << false << -1;
    QTest::newRow("other version") << QByteArray("TRIBULON 2 ESPERA 80") << 0 << false << -1;
    QTest::newRow("lower case") << QByteArray("tribulon 1 espera 80") << 0 << false << -1;
    QTest::newRow("question") << QByteArray("TRIBULON 1 BUSCA") << 0 << true << -1;
    QTest::newRow("no port") << QByteArray("TRIBULON 1 ESPERA ") << 0 << false << -1;
    // The content version after a space, in plain digits, in either datagram.
    QTest::newRow("answer with version") << QByteArray("TRIBULON 1 ESPERA 47810 3") << 47810 << false << 3;
    QTest::newRow("answer with version 0") << QByteArray("TRIBULON 1 ESPERA 80 0") << 80 << false << 0;
    QTest::newRow("largest version") << QByteArray("TRIBULON 1 ESPERA 80 2147483647") << 80 << false << 2147483647;
    QTest::newRow("version too large") << QByteArray("TRIBULON 1 ESPERA 80 2147483648") << 0 << false << -1;
    QTest::newRow("version with leading zero") << QByteArray("TRIBULON 1 ESPERA 80 03") << 0 << false << -1;
    QTest::newRow("version not a number") << QByteArray("TRIBULON 1 ESPERA 80 v3") << 0 << false << -1;
    QTest::newRow("negative version") << QByteArray("TRIBULON 1 ESPERA 80 -3") << 0 << false << -1;
    QTest::newRow("two spaces") << QByteArray("TRIBULON 1 ESPERA 80  3") << 0 << false << -1;
    QTest::newRow("a field more") << QByteArray("TRIBULON 1 ESPERA 80 3 4") << 0 << false << -1;
    QTest::newRow("question with version") << QByteArray("TRIBULON 1 BUSCA 12") << 0 << true << 12;
    QTest::newRow("question, version 0") << QByteArray("TRIBULON 1 BUSCA 0") << 0 << true << 0;
    QTest::newRow("question, trailing space") << QByteArray("TRIBULON 1 BUSCA ") << 0 << false << -1;
    QTest::newRow("question, leading zero") << QByteArray("TRIBULON 1 BUSCA 012") << 0 << false << -1;
    QTest::newRow("question, a field more") << QByteArray("TRIBULON 1 BUSCA 1 2") << 0 << false << -1;
    QTest::newRow("question, newline") << QByteArray("TRIBULON 1 BUSCA 1\n") << 0 << false << -1;
}

void TestRedLocal::datagrams()
{
    // The finding's datagrams are exactly these; an answer names a port from 1 to 65535
    // in plain digits, either may carry a content version, and anything else is neither.
    QFETCH(QByteArray, datagram);
    QFETCH(int, port);
    QFETCH(bool, question);
    QFETCH(int, version);
    QCOMPARE(RedLocal::busca(), QByteArray("TRIBULON 1 BUSCA"));
    QCOMPARE(RedLocal::busca(7), QByteArray("TRIBULON 1 BUSCA 7"));
    QCOMPARE(RedLocal::espera(47810), QByteArray("TRIBULON 1 ESPERA 47810"));
    QCOMPARE(RedLocal::espera(47810, 7), QByteArray("TRIBULON 1 ESPERA 47810 7"));
    QCOMPARE(RedLocal::puertoDeEspera(datagram).value_or(0), quint16(port));
    const auto answer = RedLocal::leerEspera(datagram);
    const auto ask = RedLocal::leerBusca(datagram);
    QCOMPARE(bool(answer), port != 0);
    QCOMPARE(bool(ask), question);
    std::optional<int> carried;
    if (answer)
        carried = answer->contenido;
    if (ask)
        carried = ask->contenido;
    QCOMPARE(carried.value_or(-1), version);
}

void TestRedLocal::settingsFromTheEnvironment_data()
{
    QTest::addColumn<QString>("puerto");
    QTest::addColumn<QString>("difusion");
    QTest::addColumn<QString>("otro");
    QTest::addColumn<int>("udp");
    QTest::addColumn<QString>("toAsk");     // empty: the interfaces' broadcasts
    QTest::addColumn<QString>("host");      // empty: asking
    QTest::addColumn<int>("tcp");
    QTest::newRow("nothing set") << "" << "" << "" << 47810 << "" << "" << 47810;
    QTest::newRow("loopback broadcast") << "" << "127.255.255.255" << "" << 47810 << "127.255.255.255" << "" << 47810;
    QTest::newRow("another port") << "50123" << "" << "" << 50123 << "" << "" << 50123;
    QTest::newRow("port not a number") << "abc" << "" << "" << 47810 << "" << "" << 47810;
    QTest::newRow("given host") << "" << "" << "127.0.0.1" << 47810 << "" << "127.0.0.1" << 47810;
    QTest::newRow("given host and port") << "" << "" << "127.0.0.1:50000" << 47810 << "" << "127.0.0.1" << 50000;
    QTest::newRow("given name") << "" << "" << "localhost:4000" << 47810 << "" << "localhost" << 4000;
    QTest::newRow("given IPv6 and port") << "" << "" << "[::1]:4000" << 47810 << "" << "::1" << 4000;
    QTest::newRow("not an address") << "" << "no-es-una-direccion" << "" << 47810 << "" << "" << 47810;
}

void TestRedLocal::settingsFromTheEnvironment()
{
    // TRIBULON_RED_PUERTO, TRIBULON_RED_DIFUSION and TRIBULON_RED_OTRO, as the README tells.
    QFETCH(QString, puerto);
    QFETCH(QString, difusion);
    QFETCH(QString, otro);
    QFETCH(int, udp);
    QFETCH(QString, toAsk);
    QFETCH(QString, host);
    QFETCH(int, tcp);
    const QByteArray vars[] = {"TRIBULON_RED_PUERTO", "TRIBULON_RED_DIFUSION", "TRIBULON_RED_OTRO"};
    const QString values[] = {puerto, difusion, otro};
    for (int i = 0; i < 3; ++i)
        qputenv(vars[i], values[i].toUtf8());
    const RedLocalConfig c = RedLocalConfig::fromEnvironment();
    for (const QByteArray &v : vars)
        qunsetenv(v);
    QCOMPARE(int(c.puerto), udp);
    QCOMPARE(c.difusion ? c.difusion->toString() : QString(), toAsk);
    QCOMPARE(c.otro.value_or(QString()), host);
    QCOMPARE(int(c.puertoOtro), tcp);
}

void TestRedLocal::askingFindsTheWaitingEnd()
{
    // The first end asks, hears nothing and waits (open at once); the second asks, is
    // answered and connects; its "Con" passes the trial; bytes then go both ways, in order.
    RedLocal red(loopbackRed(freePort()));
    auto first = waitingEnd(red);
    QVERIFY(first);
    QVERIFY(first->t->isOpen());
    End second(red);
    QVERIFY(!second.opened);  // asking first
    QElapsedTimer found;
    found.start();
    QVERIFY(until([&] { return second.opened; }));
    QVERIFY(found.elapsed() < 400);  // an answer came; no waiting out the 500 ms
    QVERIFY(second.t->send("Con"));
    QVERIFY(second.t->send("000007Contes"));
    QVERIFY(until([&] { return first->got == "Con000007Contes"; }));
    QVERIFY(first->t->send("300///"));
    QVERIFY(first->t->send("T20000"));
    QVERIFY(until([&] { return second.got == "300///T20000"; }));
    QVERIFY(first->failures.isEmpty() && second.failures.isEmpty());
    QCOMPARE(first->t->description(), QStringLiteral("la red local"));
}

void TestRedLocal::bytesWhileNobodyIsThereAreLost()
{
    // A waiting end takes what it is given and loses it, as a cable whose other end is not
    // there: the greeting sent on waiting never arrives.
    RedLocal red(loopbackRed(freePort()));
    auto first = waitingEnd(red);
    QVERIFY(first);
    QVERIFY(first->t->send("Con"));
    End second(red);
    QVERIFY(until([&] { return second.opened; }));
    QVERIFY(second.t->send("Con"));
    QVERIFY(until([&] { return !first->got.isEmpty(); }));
    QTest::qWait(100);
    QCOMPARE(first->got, QByteArray("Con"));
    QVERIFY(second.got.isEmpty());
}

void TestRedLocal::connectionsOnTrial_data()
{
    QTest::addColumn<QByteArray>("sends");
    QTest::addColumn<bool>("closes");
    QTest::newRow("garbage") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false;
    QTest::newRow("almost the greeting") << QByteArray("Cow") << false;
    QTest::newRow("nothing") << QByteArray() << false;
    QTest::newRow("opens and closes") << QByteArray() << true;
    QTest::newRow("half the greeting, then closes") << QByteArray("Co") << true;
}

void TestRedLocal::connectionsOnTrial()
{
    // A connection that does not start with "Con" is dropped without a word, and the end
    // goes on waiting: a game that comes next connects and plays.
    QFETCH(QByteArray, sends);
    QFETCH(bool, closes);
    const quint16 port = freePort();
    RedLocal red(loopbackRed(port));
    auto first = waitingEnd(red);
    QVERIFY(first);
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(stranger.waitForConnected(3000));
    if (!sends.isEmpty())
        stranger.write(sends);
    stranger.flush();
    if (closes)
        stranger.disconnectFromHost();
    else if (!sends.isEmpty())
        QVERIFY(until([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    QTest::qWait(100);
    QVERIFY(first->got.isEmpty());
    QVERIFY(first->failures.isEmpty());
    QVERIFY(first->t->isOpen());
    End game(red);
    QVERIFY(until([&] { return game.opened; }));
    QVERIFY(game.t->send("Con"));
    QVERIFY(until([&] { return first->got == "Con"; }));
    // A silent stranger still on trial is dropped once the game is in.
    if (sends.isEmpty() && !closes)
        QVERIFY(until([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
}

void TestRedLocal::oneGameAtATime()
{
    // Once a game is in, nobody else is answered or let in.
    const quint16 port = freePort();
    RedLocal red(loopbackRed(port));
    auto first = waitingEnd(red);
    QVERIFY(first);
    QCOMPARE(ask(port, RedLocal::busca()), QList<QByteArray>{RedLocal::espera(port)});
    End game(red);
    QVERIFY(until([&] { return game.opened; }));
    QVERIFY(game.t->send("Con"));
    QVERIFY(until([&] { return first->got == "Con"; }));
    QVERIFY(ask(port, RedLocal::busca()).isEmpty());
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    late.waitForConnected(1000);
    QVERIFY(until([&] { return late.state() == QAbstractSocket::UnconnectedState; }, 3000));
    QVERIFY(game.t->send("000003"));
    QVERIFY(until([&] { return first->got == "Con000003"; }));
    QVERIFY(first->failures.isEmpty());
}

void TestRedLocal::strangeDatagramsAreIgnored()
{
    // Only the exact question is answered, to where it came from.
    const quint16 port = freePort();
    RedLocal red(loopbackRed(port));
    auto first = waitingEnd(red);
    QVERIFY(first);
    for (const QByteArray &d : {QByteArray("TRIBULON 1 BUSCA\n"), QByteArray("tribulon 1 busca"), QByteArray("TRIBULON 1 ESPERA 80"),
                                QByteArray(), QByteArray(4096, 'x'), QByteArray("TRIBULON 2 BUSCA"), QByteArray("TRIBULON 1 BUSCA "),
                                QByteArray("TRIBULON 1 BUSCA 03"), QByteArray("TRIBULON 1 BUSCA tres")})
        QVERIFY2(ask(port, d, 100).isEmpty(), d.constData());
    QCOMPARE(ask(port, RedLocal::busca()), QList<QByteArray>{RedLocal::espera(port)});
    QVERIFY(first->t->isOpen());
    QVERIFY(first->got.isEmpty());
}

void TestRedLocal::givenAddress()
{
    // TRIBULON_RED_OTRO skips the asking: an end connects to the address given, or waits
    // when nothing answers there.
    const quint16 port = freePort();
    RedLocalConfig nobodyToAsk = loopbackRed(port);
    nobodyToAsk.difusion = QHostAddress(QStringLiteral("127.0.0.254"));  // a question nobody hears
    RedLocal asking(nobodyToAsk);
    auto first = waitingEnd(asking);
    QVERIFY(first);
    RedLocalConfig direct = loopbackRed(freePort());
    direct.otro = QStringLiteral("127.0.0.1");
    direct.puertoOtro = port;
    RedLocal given(direct);
    End second(given);
    QVERIFY(until([&] { return second.opened; }));
    QVERIFY(second.t->send("Con"));
    QVERIFY(until([&] { return first->got == "Con"; }));

    // Nothing listens there: the end waits, on its own port.
    RedLocalConfig nobody = loopbackRed(freePort());
    nobody.otro = QStringLiteral("127.0.0.1");
    nobody.puertoOtro = freePort();
    RedLocal alone(nobody);
    End third(alone);
    QVERIFY(until([&] { return third.opened; }));
    QCOMPARE(ask(nobody.puerto, RedLocal::busca()), QList<QByteArray>{RedLocal::espera(nobody.puerto)});
}

void TestRedLocal::contentVersions_data()
{
    QTest::addColumn<int>("waiting");  // each end's content version; -1: it tells none
    QTest::addColumn<int>("asking");
    QTest::addColumn<bool>("given");   // the asking end is given the other's address
    for (const bool given : {false, true}) {
        const char *how = given ? ", address given" : "";
        QTest::addRow("same version%s", how) << 4 << 4 << given;
        QTest::addRow("waiting end newer%s", how) << 4 << 3 << given;
        QTest::addRow("asking end newer%s", how) << 2 << 5 << given;
        QTest::addRow("version 0 and 1%s", how) << 0 << 1 << given;
        QTest::addRow("waiting end tells none%s", how) << -1 << 4 << given;
        QTest::addRow("asking end tells none%s", how) << 4 << -1 << given;
    }
}

void TestRedLocal::contentVersions()
{
    // Two games whose content versions differ find it out while finding each other, before
    // any byte of a game: both are told, in Spanish, naming both versions, and close. The
    // same version, or one that is not told, plays as ever.
    QFETCH(int, waiting);
    QFETCH(int, asking);
    QFETCH(bool, given);
    auto version = [](int v) { return v < 0 ? std::optional<int>() : std::optional<int>(v); };
    const quint16 port = freePort();
    RedLocalConfig first = loopbackRed(port);
    first.contenido = version(waiting);
    RedLocal waitingRed(first);
    auto w = waitingEnd(waitingRed);
    QVERIFY(w);
    RedLocalConfig second = loopbackRed(port);
    second.contenido = version(asking);
    if (given) {
        second.otro = QStringLiteral("127.0.0.1");
        second.difusion.reset();
    }
    RedLocal askingRed(second);
    End a(askingRed);
    QElapsedTimer clock;
    clock.start();
    if (waiting < 0 || asking < 0 || waiting == asking) {
        QVERIFY(until([&] { return a.opened; }));
        QVERIFY2(clock.elapsed() < 400, "an answer came: no waiting out the question");
        QVERIFY(a.t->send("Con"));
        QVERIFY(until([&] { return w->got == "Con"; }));
        QVERIFY(w->failures.isEmpty() && a.failures.isEmpty());
        return;
    }
    QVERIFY(until([&] { return !w->failures.isEmpty() && !a.failures.isEmpty(); }));
    QTest::qWait(100);
    QCOMPARE(w->failures, QStringList{RedLocal::versionesDistintas(waiting, asking)});
    QCOMPARE(a.failures, QStringList{RedLocal::versionesDistintas(asking, waiting)});
    QCOMPARE(a.failures.first(),
             QStringLiteral("Los dos equipos tienen preguntas distintas: este equipo tiene la versión %1 de las preguntas del "
                            "juego y el otro equipo la versión %2. Para jugar en red, los dos deben tener la misma versión del "
                            "juego (el mismo archivo Juego.db).").arg(asking).arg(waiting));
    QVERIFY(!a.opened);
    QVERIFY(!w->t->isOpen() && !a.t->isOpen());
    QVERIFY(w->got.isEmpty() && a.got.isEmpty());
    // Nobody waits there any more.
    QVERIFY(ask(port, RedLocal::busca(waiting)).isEmpty());
}

void TestRedLocal::aWaitingGameAnswersInKind()
{
    // A question without a version (a game that tells none) gets the answer such a game
    // understands; one with a version gets this game's version; the plain question that
    // follows it from the same place is the same question, and is not answered again.
    const quint16 port = freePort();
    RedLocalConfig c = loopbackRed(port);
    c.contenido = 9;
    RedLocal red(c);
    auto first = waitingEnd(red);
    QVERIFY(first);
    QCOMPARE(ask(port, RedLocal::busca()), QList<QByteArray>{"TRIBULON 1 ESPERA " + QByteArray::number(port)});
    QUdpSocket s;
    QVERIFY(s.bind(QHostAddress::LocalHost, 0));
    s.writeDatagram(RedLocal::busca(9), QHostAddress::LocalHost, port);
    s.writeDatagram(RedLocal::busca(), QHostAddress::LocalHost, port);
    QList<QByteArray> answers;
    QTest::qWaitFor([&] {
        while (s.hasPendingDatagrams())
            answers << s.receiveDatagram().data();
        return false;
    }, 300);
    QCOMPARE(answers, QList<QByteArray>{"TRIBULON 1 ESPERA " + QByteArray::number(port) + " 9"});
    QVERIFY(first->t->isOpen());
    QVERIFY(first->failures.isEmpty());
}

void TestRedLocal::aGameThatTellsNoVersionIsFound_data()
{
    QTest::addColumn<bool>("given");
    QTest::newRow("asking the network") << false;
    QTest::newRow("address given") << true;
}

void TestRedLocal::aGameThatTellsNoVersionIsFound()
{
    // A waiting game that answers only the plain question, exactly, and ignores every
    // other datagram (as games did before versions) is found and connected to; its version
    // is unknown, so nothing is compared. Given its address, a game that answers no
    // question at all is connected to as well, once the question has had its time.
    QFETCH(bool, given);
    const quint16 port = freePort();
    QUdpSocket old;
    QVERIFY(old.bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
    QTcpServer oldServer;
    QVERIFY(oldServer.listen(QHostAddress::LocalHost, 0));
    QList<QByteArray> heard;
    QObject::connect(&old, &QUdpSocket::readyRead, &old, [&] {
        while (old.hasPendingDatagrams()) {
            const QNetworkDatagram d = old.receiveDatagram();
            heard << d.data();
            if (d.data() == "TRIBULON 1 BUSCA")
                old.writeDatagram("TRIBULON 1 ESPERA " + QByteArray::number(oldServer.serverPort()), d.senderAddress(),
                                  quint16(d.senderPort()));
        }
    });
    RedLocalConfig c = loopbackRed(port);
    c.contenido = 6;
    if (given) {
        c.otro = QStringLiteral("127.0.0.1");
        c.puertoOtro = oldServer.serverPort();
        c.difusion.reset();
    }
    RedLocal red(c);
    End e(red);
    QVERIFY(until([&] { return e.opened; }));
    QVERIFY(e.failures.isEmpty());
    QCOMPARE(heard, (QList<QByteArray>{"TRIBULON 1 BUSCA 6", "TRIBULON 1 BUSCA"}));
    QVERIFY(until([&] { return oldServer.hasPendingConnections(); }));
    QTcpSocket *peer = oldServer.nextPendingConnection();
    QVERIFY(e.t->send("Con"));
    QVERIFY(until([&] { return peer->bytesAvailable() >= 3; }));
    QCOMPARE(peer->readAll(), QByteArray("Con"));

    if (!given)
        return;
    // A game at the address given that answers no question.
    old.close();
    RedLocal again(c);
    End late(again);
    QVERIFY(!until([&] { return late.opened; }, c.preguntaMs / 2));
    QVERIFY(until([&] { return late.opened; }));
    QVERIFY(until([&] { return oldServer.hasPendingConnections(); }));
}

void TestRedLocal::lostConnectionIsToldOnce_data()
{
    QTest::addColumn<bool>("midMessage");
    QTest::newRow("between messages") << false;
    QTest::newRow("in the middle of a message") << true;
}

void TestRedLocal::lostConnectionIsToldOnce()
{
    // The other end going away is told at once and once, in Spanish; the end is closed.
    QFETCH(bool, midMessage);
    RedLocal red(loopbackRed(freePort()));
    auto first = waitingEnd(red);
    QVERIFY(first);
    auto second = std::make_unique<End>(red);
    QVERIFY(until([&] { return second->opened; }));
    QVERIFY(second->t->send(midMessage ? "ConCon" : "Con"));
    QVERIFY(until([&] { return first->got.startsWith("Con"); }));
    second.reset();
    QVERIFY(until([&] { return !first->failures.isEmpty(); }, 3000));
    QTest::qWait(100);
    QCOMPARE(first->failures, QStringList{QStringLiteral("Se perdió la conexión con el otro equipo por la red local.")});
    QVERIFY(!first->t->isOpen());
    QVERIFY(!first->t->send("T10000"));
}

void TestRedLocal::fuzzThenAGame()
{
    // Random datagrams and connections: the end keeps waiting, answers nothing but the
    // question, lets no stranger in, and then takes the game that comes.
    const quint16 port = freePort();
    RedLocal red(loopbackRed(port));
    auto first = waitingEnd(red);
    QVERIFY(first);
    QCOMPARE(strangers(port, 10000, 20261213), 0);
    QVERIFY(first->t->isOpen());
    QVERIFY(first->got.isEmpty());
    QVERIFY(first->failures.isEmpty());
    End game(red);
    QVERIFY(until([&] { return game.opened; }));
    QVERIFY(game.t->send("Con"));
    QVERIFY(until([&] { return first->got == "Con"; }));
    QVERIFY(first->t->send("001002"));
    QVERIFY(until([&] { return game.got == "001002"; }));
}

QTEST_GUILESS_MAIN(TestRedLocal)
#include "tst_redlocal.moc"
