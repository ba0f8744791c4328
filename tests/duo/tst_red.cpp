// Two games in one process playing over "Red local" on the loopback network, as two
// computers of one home network would: "Red local" is the third entry of the connection
// window's list; the first to pick it waits and leads, the second finds it; a whole game,
// a buzzer tie, and a connection that goes away.
#include "support/Loopback.h"
#include "support/TwoPlayers.h"

#include "platform/SerialPort.h"

#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace {

// What one computer offers: its two serial ports (none of them there) and the network.
struct Computer {
    QtSerialPorts serial{QStringLiteral("/dev/tribulon-no-such-port"), QStringLiteral("/dev/tribulon-no-such-port")};
    RedLocal red;
    TransportList all{&serial, &red};
    explicit Computer(quint16 port) : red(loopbackRed(port)) {}
    explicit Computer(const RedLocalConfig &config) : red(config) {}
};

constexpr int kRedLocal = 3;  // its place in the list

} // namespace

class TestRed : public QObject {
    Q_OBJECT
private slots:
    void listOffersRedLocal();
    void setUpAndWholeGame_data();
    void setUpAndWholeGame();
    void tie();
    void lostConnection();
    void strangersThenAWholeGame();
    void leavingClosesEverything();
    void differentQuestionsAreToldOnBothComputers_data();
    void differentQuestionsAreToldOnBothComputers();
};

void TestRed::listOffersRedLocal()
{
    // The connection window lists "Comm1", "Comm2" and "Red local", in that order.
    const quint16 port = freePort();
    Computer a(port), b(port);
    TwoPlayers p(a.all, b.all, 1, 2, kRedLocal);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")));
    QComboBox *list = p.mdi(0).find<frmEspera>()->cboPuertos;
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemText(0), QStringLiteral("Comm1"));
    QCOMPARE(list->itemText(1), QStringLiteral("Comm2"));
    QCOMPARE(list->itemText(2), QStringLiteral("Red local"));
}

void TestRed::setUpAndWholeGame_data()
{
    QTest::addColumn<int>("first");
    QTest::newRow("game 0 picks first") << 0;
    QTest::newRow("game 1 picks first") << 1;
}

void TestRed::setUpAndWholeGame()
{
    // The first to pick leads and alone is told "Se estableció la comunicación"; both show
    // the same board and each other; thirty questions later both final windows agree.
    QFETCH(int, first);
    const quint16 port = freePort();
    Computer a(port), b(port);
    TwoPlayers p(a.all, b.all, 11, 22, kRedLocal);
    QVERIFY(p.connect(first));
    const QString apart = p.sameGameOnBoth(first);
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
    QCOMPARE(p.game(first).dialogs.texts(), QStringList{QStringLiteral("Se estableció la comunicación")});
    QVERIFY(p.game(1 - first).dialogs.messages.empty());
    int totals[2];
    const QString fault = p.playWholeGame(totals);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The game is over: the other computer leaving is no news.
    const size_t before = p.game(0).dialogs.messages.size();
    p.mdi(1).mnuJuegoIniciar->trigger();
    QTest::qWait(300);
    QCOMPARE(p.game(0).dialogs.messages.size(), before);
}

void TestRed::tie()
{
    // Both press before either hears of the other: the master's player answers; the other
    // machine's question window closes, its message with it.
    const quint16 port = freePort();
    Computer a(port), b(port);
    TwoPlayers p(a.all, b.all, 3, 4, kRedLocal);
    QVERIFY(p.connect(0));
    QVERIFY(p.choose(0, 4));
    QPointer<frmPreguntaRed> q1 = p.question(1);
    bool closedWhileUp = false;
    // Both keys are pressed before this process reads either "Contes"; the joining
    // machine's message is up while the master's "Contes" arrives.
    p.game(1).dialogs.whileShown = [&] {
        p.game(1).dialogs.whileShown = nullptr;
        closedWhileUp = QTest::qWaitFor([&] { return !p.question(1); }, 3000);
    };
    p.question(0)->Form_KeyDown(Qt::Key_A);
    q1->Form_KeyDown(Qt::Key_B);
    QVERIFY(QTest::qWaitFor([&] { return closedWhileUp; }, 5000));
    QVERIFY(p.game(1).dialogs.messages.back().closedWithOwner);
    QCOMPARE(p.partida(0)->abierta()->timbre, 0);
    QCOMPARE(p.partida(1)->abierta()->timbre, 1);
    QVERIFY(p.answer(0, true) && p.accept(0));
    QCOMPARE(p.chooser(), 0);
}

void TestRed::lostConnection()
{
    // The other program leaving in the middle of a game is told at once, once, in Spanish.
    const quint16 port = freePort();
    Computer a(port), b(port);
    TwoPlayers p(a.all, b.all, 5, 6, kRedLocal);
    QVERIFY(p.connect(1));
    const size_t before = p.game(1).dialogs.messages.size();
    p.mdi(0).mnuJuegoIniciar->trigger();  // the other player starts a single-player game
    QVERIFY(p.settle([&] { return p.game(1).dialogs.messages.size() > before; }));
    QTest::qWait(200);
    QCOMPARE(p.game(1).dialogs.messages.size(), before + 1);
    QCOMPARE(p.game(1).dialogs.texts().last(),
             QStringLiteral("Se perdió la conexión con el otro equipo por la red local. El juego en red terminó; puede "
                            "empezar otro desde el menú Juego."));
    QVERIFY(p.board(1));  // the board stays, its line closed
    QVERIFY(p.sesion(1)->cerrada());
    QCOMPARE(p.partida(1)->fase(), Partida::Fase::Interrumpida);
}

void TestRed::strangersThenAWholeGame()
{
    // 100,000 random datagrams and connections reach the game that waits: it keeps waiting,
    // then plays a whole game with the game that comes.
    const quint16 port = freePort();
    Computer a(port), b(port);
    TwoPlayers p(a.all, b.all, 7, 8, kRedLocal);
    QVERIFY(p.openConnection(0, 1, QStringLiteral("Ana")) && p.openConnection(1, 4, QStringLiteral("Bruno")));
    QVERIFY(p.pickPort(0, kRedLocal));
    QVERIFY(p.settle([&] { return p.sesion(0)->transporte() && p.sesion(0)->transporte()->isOpen(); }));
    // The 24 s wait would run out during so many strangers; it is not what this is about.
    QCOMPARE(strangers(port, 100000, 7), 0);
    QVERIFY(p.mdi(0).find<frmEspera>());
    QVERIFY(p.game(0).dialogs.messages.empty());
    QVERIFY(p.sesion(0)->conectando());
    QVERIFY(!p.sesion(0)->esMaestro());
    QVERIFY(p.pickPort(1, kRedLocal));
    QVERIFY(p.settle([&] { return p.sesion(0)->esMaestro(); }));
    QVERIFY(p.completeSetUp());
    p.reveal(0);
    p.reveal(1);
    int totals[2];
    const QString fault = p.playWholeGame(totals);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestRed::leavingClosesEverything()
{
    // While the connection window waits the game listens and answers; once the player
    // cancels, nothing listens or answers any more.
    const quint16 port = freePort();
    Computer a(port), b(port);
    TwoPlayers p(a.all, b.all, 9, 10, kRedLocal);
    QVERIFY(p.openConnection(0, 1, QStringLiteral("Ana")));
    QVERIFY(p.pickPort(0, kRedLocal));
    QVERIFY(p.settle([&] { return p.sesion(0)->transporte() && p.sesion(0)->transporte()->isOpen(); }));
    auto listening = [port] {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        const bool connected = s.waitForConnected(1000);
        s.abort();
        return connected;
    };
    auto answered = [port] {
        QUdpSocket s;
        s.bind(QHostAddress::LocalHost, 0);
        s.writeDatagram(RedLocal::busca(), QHostAddress::LocalHost, port);
        return QTest::qWaitFor([&] { return s.hasPendingDatagrams(); }, 300);
    };
    QVERIFY(listening());
    QVERIFY(answered());
    p.mdi(0).find<frmEspera>()->cmdCancelar->click();
    QVERIFY(!p.board(0));
    QVERIFY(!listening());
    QVERIFY(!answered());
}

void TestRed::differentQuestionsAreToldOnBothComputers_data()
{
    QTest::addColumn<bool>("given");  // the second computer is given the first one's address
    QTest::newRow("found on the network") << false;
    QTest::newRow("address given") << true;
}

void TestRed::differentQuestionsAreToldOnBothComputers()
{
    // Two computers whose databases carry different content versions: each player is told,
    // naming both versions, before any board is drawn, and neither game goes on.
    QFETCH(bool, given);
    const quint16 port = freePort();
    RedLocalConfig older = loopbackRed(port), newer = loopbackRed(port);
    older.contenido = 1;
    newer.contenido = 2;
    if (given)
        newer.otro = QStringLiteral("127.0.0.1");
    Computer a(older), b(newer);
    TwoPlayers p(a.all, b.all, 14, 15, kRedLocal);
    QVERIFY(p.openConnection(0, 1, QStringLiteral("Ana")) && p.openConnection(1, 4, QStringLiteral("Bruno")));
    QVERIFY(p.pickPort(0, kRedLocal));
    QVERIFY(p.settle([&] { return p.sesion(0)->transporte() && p.sesion(0)->transporte()->isOpen(); }));
    QVERIFY(p.pickPort(1, kRedLocal));
    QVERIFY(p.settle([&] { return !p.game(0).dialogs.messages.empty() && !p.game(1).dialogs.messages.empty(); }));
    QTest::qWait(200);
    const QString told0 = QStringLiteral("Los dos equipos tienen preguntas distintas: este equipo tiene la versión 1 de las "
                                         "preguntas del juego y el otro equipo la versión 2. Para jugar en red, los dos deben "
                                         "tener la misma versión del juego (el mismo archivo Juego.db).");
    QCOMPARE(p.game(0).dialogs.texts(), QStringList{told0});
    QCOMPARE(p.game(1).dialogs.texts(), QStringList{RedLocal::versionesDistintas(2, 1)});
    // The waiting computer's set-up is cancelled; the other one never connected: its
    // connection window says so, and only Cancel is left.
    QVERIFY(!p.board(0));
    QVERIFY(!p.mdi(0).find<frmEspera>());
    frmEspera *e = p.mdi(1).find<frmEspera>();
    QVERIFY(e);
    QCOMPARE(e->lblMensaje->text(), QStringLiteral("No se pudo establecer conexión"));
    QVERIFY(p.board(1));
    QVERIFY(p.board(1)->txtNombre[1]->text().isEmpty());
}

QTEST_MAIN(TestRed)
#include "tst_red.moc"
