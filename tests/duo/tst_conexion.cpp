// The connection window and the set-up of a two-player game between two games in one
// process over the in-memory cable: who becomes master, the board both sides share, the
// players crossing, and every way the connection can fail.
#include "support/Cable.h"
#include "support/TwoPlayers.h"

#include "link/Protocolo.h"
#include "platform/Windows1252.h"
#include "setup/frmPersonajes.h"

#include <QMdiArea>
#include <QPointer>
#include <QMdiSubWindow>
#include <QtTest>

class TestConexion : public QObject {
    Q_OBJECT
private slots:
    void connectionWindow();
    void setUp_data();
    void setUp();
    void firstSelectionIsMirrored();
    void missingPort();
    void portThatCannotBeOpened();
    void silentPeer();
    void cancelWhileWaiting();
    void timeOutAfterTheSetUpCompletedDoesNothing();
    void masterBoxDoesNotHoldTheSetUp();
    void databasesDiffer();
    void bothBecomeMaster();
    void selectionDuringTheReveal();
    void closingTheBoardClosesThePort();
    void cablePulled_data();
    void cablePulled();
    void singlePlayerMenuEndsTheTwoPlayerGame();
};

// A peer that is only the other end of the cable: the test writes its bytes by hand.
static std::unique_ptr<Transport> rawPeer(Cable &cable, int side)
{
    return cable.rawEnd(side);
}

void TestConexion::connectionWindow()
{
    // The connection window: caption, place, size, texts, port list and pictures.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")));
    frmEspera *e = p.mdi(0).find<frmEspera>();
    QCOMPARE(e->windowTitle(), QStringLiteral("Estableciendo Conexión"));
    QCOMPARE(e->position(), QPoint(200, 200));
    QCOMPARE(e->subWindow()->size(), QSize(337, 139));
    QCOMPARE(e->lblMensaje->text(), QStringLiteral("Elija un puerto para la conexión"));
    QCOMPARE(e->cboPuertos->count(), 2);
    QCOMPARE(e->cboPuertos->itemText(0), QStringLiteral("Comm1"));
    QCOMPARE(e->cboPuertos->itemText(1), QStringLiteral("Comm2"));
    QCOMPARE(e->cboPuertos->currentIndex(), -1);
    QCOMPARE(e->cboPuertos->placeholderText(), QStringLiteral("Puertos"));
    QCOMPARE(e->cmdCancelar->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(e->imgRed->picture().cacheKey(), e->imlRed.pic(QStringLiteral("red")).cacheKey());
    QCOMPARE(e->imgFondo->picture().cacheKey(), e->imlRed.pic(QStringLiteral("fondo")).cacheKey());
    QVERIFY(!p.sesion(0)->esMaestro());
    // The board is open behind it, grid hidden, nothing written on the status bar.
    frmJuegoRed *b = p.board(0);
    QVERIFY(b);
    QCOMPARE(b->windowTitle(), QStringLiteral("Juego!"));
    QCOMPARE(b->position(), QPoint(0, 0));
    QVERIFY(!b->cmdpregunta[0]->isVisibleTo(b));
    QCOMPARE(p.mdi(0).workArea()->activeSubWindow(), e->subWindow());
    QCOMPARE(b->txtNombre[0]->text(), QStringLiteral("Ana"));
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 0000.00"));
    QCOMPARE(b->lblPunt2->text(), QStringLiteral("$ 0000.00"));
}

void TestConexion::setUp_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("split");
    QTest::newRow("game 0 picks first") << 0 << false;
    QTest::newRow("game 1 picks first") << 1 << false;
    QTest::newRow("split into pieces") << 0 << true;
}

void TestConexion::setUp()
{
    // The first to pick a port is master and the only one told "Se estableció la
    // comunicación"; both boards show the same categories and questions; the players cross.
    QFETCH(int, first);
    QFETCH(bool, split);
    Cable cable;
    if (split)
        cable.splitWrites(77);
    TwoPlayers p(cable);
    QVERIFY(p.connect(first));
    const int second = 1 - first;
    QVERIFY(p.sesion(first)->esMaestro());
    QVERIFY(!p.sesion(second)->esMaestro());
    QCOMPARE(p.game(first).dialogs.texts(), QStringList{QStringLiteral("Se estableció la comunicación")});
    QCOMPARE(p.game(first).dialogs.messages.front().icon, MsgIcon::Exclamation);
    QVERIFY(p.game(second).dialogs.messages.empty());

    frmJuegoRed *m = p.board(first), *j = p.board(second);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(j->cmdCategoria[size_t(c)]->text(), m->cmdCategoria[size_t(c)]->text());
        QVERIFY(!m->cmdCategoria[size_t(c)]->text().isEmpty());
    }
    for (int k = 0; k < 30; ++k)
        QCOMPARE(p.partida(second)->tablero().preguntas[size_t(k)].clave, p.partida(first)->tablero().preguntas[size_t(k)].clave);

    // Characters and names crossed: game 0 is Ana (character 3), game 1 Bruno (character 6).
    QCOMPARE(p.board(0)->txtNombre[1]->text(), QStringLiteral("Bruno"));
    QCOMPARE(p.board(1)->txtNombre[1]->text(), QStringLiteral("Ana_____"));
    QCOMPARE(p.board(0)->imgParticipante[1]->picture().cacheKey(), p.mdi(0).context().imlPersonajes().pic(6).cacheKey());
    QCOMPARE(p.board(1)->imgParticipante[1]->picture().cacheKey(), p.mdi(1).context().imlPersonajes().pic(3).cacheKey());
    QCOMPARE(p.board(1)->imgParticipante[0]->picture().cacheKey(), p.mdi(1).context().imlPersonajes().pic(6).cacheKey());

    for (int i = 0; i < 2; ++i) {
        QVERIFY(!p.mdi(i).find<frmEspera>());
        QCOMPARE(p.mdi(i).panel(QStringLiteral("Estado")), QStringLiteral("Juego"));
        QCOMPARE(p.mdi(i).panel(QStringLiteral("Jugador")),
                 QStringLiteral("Jugador ") + (i == 0 ? QStringLiteral("Ana") : QStringLiteral("Bruno")));
        QVERIFY(p.sesion(i)->enJuego());
        for (GraphicButton *b : p.board(i)->cmdpregunta)
            QVERIFY(b->isVisibleTo(p.board(i)) && b->isEnabled());
    }
    QCOMPARE(p.chooser(), first);
    QCOMPARE(p.mdi(first).panel(QStringLiteral("Otros")), QStringLiteral("Seleccione una categoria"));
    QCOMPARE(p.mdi(second).panel(QStringLiteral("Otros")), QStringLiteral("Espere a que se seleccione una pregunta"));

    // What crossed the line, as the other machine expects it.
    const QByteArray fromJoining = cable.side(second).sent;
    QCOMPARE(fromJoining, QByteArray("Con") + (second == 0 ? QByteArray("003Ana_____") : QByteArray("006Bruno")));
    QCOMPARE(cable.side(first).sent.size(), 3 + 108 + 3 + (first == 0 ? 8 : 5));
}

void TestConexion::firstSelectionIsMirrored()
{
    // The joining machine's clicks do nothing until it has the choice; the master's choice
    // empties the same button on both boards, disables both and opens the same question.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    p.board(1)->cmdpregunta[4]->click();
    p.settle();
    QVERIFY(!p.question(0) && !p.question(1));
    QVERIFY(cable.side(1).sent.endsWith("Bruno"));

    // The joining machine's buttons still turn green under the mouse.
    p.board(1)->cmdpregunta_GotFocus(4);
    QCOMPARE(p.board(1)->cmdpregunta[4]->background(), BoardWindow::kColorFoco);

    QVERIFY(p.choose(0, 23));
    QVERIFY(cable.side(0).sent.endsWith("000023"));
    for (int i = 0; i < 2; ++i) {
        frmJuegoRed *b = p.board(i);
        QVERIFY(b->cmdpregunta[23]->text().isEmpty());
        QVERIFY(!b->cmdpregunta[23]->isEnabled());
        QVERIFY(!b->isWindowEnabled());
        QCOMPARE(p.question(i)->lblPregunta->text(), p.partida(i)->tablero().preguntas[23].pregunta);
        QCOMPARE(p.question(i)->lblPregunta->text(), p.question(0)->lblPregunta->text());
    }
    // The receiver did not send the selection back.
    QVERIFY(!cable.side(1).sent.endsWith("000023"));
}

void TestConexion::missingPort()
{
    // A port the computer does not have: the message once, the label, nothing sent, no wait.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")));
    QVERIFY(p.pickPort(0, 2));
    frmEspera *e = p.mdi(0).find<frmEspera>();
    QVERIFY(e);
    QCOMPARE(p.game(0).dialogs.texts(), QStringList{QStringLiteral("Puerto no válido en su ordenador")});
    QCOMPARE(p.game(0).dialogs.messages.front().icon, MsgIcon::Critical);
    QCOMPARE(e->lblMensaje->text(), QStringLiteral("No se pudo establecer conexión"));
    QVERIFY(e->cboPuertos->isHidden());
    QVERIFY(cable.side(0).sent.isEmpty());
    QVERIFY(!cable.side(0).current()->isOpen());
    QCOMPARE(cable.side(0).currentPort(), 2);
    p.pass(SesionRed::kEsperaMs + 1000);  // no wait runs out
    QCOMPARE(p.game(0).dialogs.messages.size(), size_t(1));
    e->cmdCancelar->click();
    QVERIFY(!p.mdi(0).find<frmEspera>() && !p.board(0));
}

void TestConexion::portThatCannotBeOpened()
{
    // A port that exists but cannot be opened: the player is told why, and the label says
    // that no connection could be made.
    Cable cable;
    cable.side(0).openFailure = QStringLiteral("No tiene permiso para usar el puerto /dev/ttyS0.");
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")));
    QVERIFY(p.pickPort(0, 1));
    frmEspera *e = p.mdi(0).find<frmEspera>();
    QCOMPARE(p.game(0).dialogs.texts(), QStringList{cable.side(0).openFailure});
    QCOMPARE(e->lblMensaje->text(), QStringLiteral("No se pudo establecer conexión"));
    QVERIFY(cable.side(0).sent.isEmpty());
    p.pass(SesionRed::kEsperaMs + 1000);
    QCOMPARE(p.game(0).dialogs.messages.size(), size_t(1));
}

void TestConexion::silentPeer()
{
    // Nobody answers: 24 s after the greeting the message, then both windows close and the
    // port with them.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")));
    QVERIFY(p.pickPort(0));
    frmEspera *e = p.mdi(0).find<frmEspera>();
    QCOMPARE(e->lblMensaje->text(), QStringLiteral("Espere a que se establezca la conexión"));
    QVERIFY(e->cboPuertos->isHidden());
    QCOMPARE(cable.side(0).sent, QByteArray("Con"));
    QPointer<Transport> port = cable.side(0).current();
    QVERIFY(port->isOpen());
    p.pass(SesionRed::kEsperaMs - 100);
    QVERIFY(p.game(0).dialogs.messages.empty());
    QVERIFY(p.mdi(0).find<frmEspera>());
    p.pass(200);
    QCOMPARE(p.game(0).dialogs.texts(), QStringList{QStringLiteral("No se estableció comunicación con un equipo remoto")});
    QCOMPARE(p.game(0).dialogs.messages.front().icon, MsgIcon::Exclamation);
    QVERIFY(!p.mdi(0).find<frmEspera>());
    QVERIFY(!p.board(0));
    QVERIFY(!port || !port->isOpen());
}

void TestConexion::cancelWhileWaiting()
{
    // Cancel closes both windows at once; no time-out message follows.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")));
    QVERIFY(p.pickPort(0));
    frmEspera *e = p.mdi(0).find<frmEspera>();
    QPointer<Transport> port = cable.side(0).current();
    e->cmdCancelar->click();
    p.settle();
    QVERIFY(!p.mdi(0).find<frmEspera>() && !p.board(0));
    QVERIFY(!port || !port->isOpen());
    p.pass(SesionRed::kEsperaMs + 1000);
    QVERIFY(p.game(0).dialogs.messages.empty());
}

void TestConexion::timeOutAfterTheSetUpCompletedDoesNothing()
{
    // A time-out whose message is still up when the set-up completes cancels nothing: the
    // game goes on.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(1, 1, QStringLiteral("Bruno")));
    auto peer = cable.rawEnd(0);  // a master that sends nothing for 24 s
    QVERIFY(p.pickPort(1));
    p.game(1).dialogs.whileShown = [&] {
        p.game(1).dialogs.whileShown = nullptr;
        QByteArray board;
        for (int c = 1; c <= 6; ++c)
            board += windows1252::aBytes(enlace::clave(c));
        for (int k = 0; k < 30; ++k)
            board += windows1252::aBytes(enlace::clave(1 + k % 10 + 12 * (k / 5)));
        peer->send(board);
        p.settle();
        peer->send("004");
        p.settle();
        peer->send("Zoe__");
        p.settle();
    };
    p.pass(SesionRed::kEsperaMs + 100);
    QCOMPARE(p.game(1).dialogs.texts(), QStringList{QStringLiteral("No se estableció comunicación con un equipo remoto")});
    QVERIFY(p.board(1));
    QVERIFY(p.sesion(1)->enJuego());
    QVERIFY(p.sesion(1)->transporte()->isOpen());
    QCOMPARE(p.board(1)->txtNombre[1]->text(), QStringLiteral("Zoe__"));
}

void TestConexion::masterBoxDoesNotHoldTheSetUp()
{
    // The master's "Se estableció la comunicación" stays up 23 s: meanwhile the board is
    // drawn and sent, the players cross and both boards appear; the other computer's wait
    // never runs out.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 2, QStringLiteral("Ana")) && p.openConnection(1, 5, QStringLiteral("Bruno")));
    QVERIFY(p.pickPort(0));
    p.settle();
    bool inGameWhileUp = false;
    QString headingWhileUp;
    p.game(0).dialogs.whileShown = [&] {
        p.game(0).dialogs.whileShown = nullptr;
        p.pass(23000);
        inGameWhileUp = p.sesion(0)->enJuego() && p.sesion(1)->enJuego();
        headingWhileUp = p.board(1) ? p.board(1)->cmdCategoria[0]->text() : QString();
    };
    QVERIFY(p.pickPort(1));
    p.settle();
    QCOMPARE(p.game(0).dialogs.texts(), QStringList{QStringLiteral("Se estableció la comunicación")});
    QVERIFY(inGameWhileUp);
    QCOMPARE(headingWhileUp, p.board(0)->cmdCategoria[0]->text());
    QVERIFY(p.game(1).dialogs.messages.empty());
    p.pass(5000);
    QVERIFY(p.game(1).dialogs.messages.empty());
    p.reveal(0);
    p.reveal(1);
    QCOMPARE(p.chooser(), 0);
}

void TestConexion::databasesDiffer()
{
    // A category or question the joining machine does not have: a clear message, and the
    // two-player game ends cleanly on that machine.
    for (const QByteArray &board : {QByteArray("999"), QByteArray("001002003004005006998")}) {
        Cable cable;
        TwoPlayers p(cable);
        QVERIFY(p.openConnection(1, 0, QStringLiteral("Ana")));
        auto peer = rawPeer(cable, 0);
        QVERIFY(p.pickPort(1));
        QVERIFY(cable.side(1).sent == "Con");
        peer->send(board);
        p.settle();
        QCOMPARE(p.game(1).dialogs.messages.size(), size_t(1));
        QVERIFY2(p.game(1).dialogs.texts().first().contains(QStringLiteral("bases de datos son distintas")),
                 qPrintable(p.game(1).dialogs.texts().first()));
        QVERIFY(!p.board(1) && !p.mdi(1).find<frmEspera>());
    }
}

void TestConexion::bothBecomeMaster()
{
    // Both greetings cross: both machines become master and draw a board. Each finds out
    // when the other's board arrives where a name should be, says so and cancels.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")) && p.openConnection(1, 1, QStringLiteral("Bruno")));
    cable.hold();
    p.pickPort(0);
    p.pickPort(1);
    cable.release();
    p.settle();
    QVERIFY(p.sesion(0)->esMaestro() && p.sesion(1)->esMaestro());
    p.pass(3000);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(p.game(i).dialogs.texts().size(), 2);
        QVERIFY(p.game(i).dialogs.texts().at(1).contains(QStringLiteral("al mismo tiempo")));
        QVERIFY(!p.board(i) && !p.mdi(i).find<frmEspera>());
    }
}

void TestConexion::selectionDuringTheReveal()
{
    // A selection, and the buzzer after it, that arrive while this board is still appearing
    // are carried out in order when the reveal ends.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.setUp(0));
    p.reveal(0);
    p.board(0)->cmdpregunta[12]->click();
    p.settle();
    QVERIFY(p.question(0));
    p.question(0)->Form_KeyDown(Qt::Key_Space);
    p.settle();
    frmJuegoRed *j = p.board(1);
    QVERIFY(!p.question(1));
    QVERIFY(!j->cmdpregunta[12]->text().isEmpty());
    p.reveal(1);
    QVERIFY(j->cmdpregunta[12]->text().isEmpty());
    QVERIFY(!j->isWindowEnabled());
    // The buzzer came after the selection: the question window opened and closed again.
    QVERIFY(!p.question(1));
    QCOMPARE(p.mdi(1).panel(QStringLiteral("Otros")), QStringLiteral("Espere unos momentos"));
}

void TestConexion::closingTheBoardClosesThePort()
{
    // The board's close box during a game closes the port; the main window stays usable.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    QPointer<Transport> port = cable.side(0).current();
    p.board(0)->subWindow()->close();
    p.settle();
    QVERIFY(!p.board(0));
    QVERIFY(!port || !port->isOpen());
    p.mdi(0).mnuJuegoIniciar->trigger();
    QVERIFY(p.mdi(0).find<frmPersonajes>());
}

void TestConexion::cablePulled_data()
{
    QTest::addColumn<bool>("inGame");
    QTest::newRow("while connecting") << false;
    QTest::newRow("during the game") << true;
}

void TestConexion::cablePulled()
{
    // A port that vanishes is told once, closed, and leaves the menu to start again.
    QFETCH(bool, inGame);
    Cable cable;
    TwoPlayers p(cable);
    if (inGame) {
        QVERIFY(p.connect(0));
    } else {
        QVERIFY(p.openConnection(0, 0, QStringLiteral("Ana")));
        QVERIFY(p.pickPort(0));
    }
    const size_t before = p.game(0).dialogs.messages.size();
    QPointer<Transport> port = cable.side(0).current();
    cable.unplug();
    cable.unplug();
    p.settle();
    QCOMPARE(p.game(0).dialogs.messages.size(), before + 1);
    QVERIFY(p.game(0).dialogs.texts().last().contains(QStringLiteral("Se perdió la conexión")));
    QCOMPARE(p.board(0) != nullptr, inGame);
    QVERIFY(!port || !port->isOpen());
    QVERIFY(!p.mdi(0).find<frmEspera>());
    p.mdi(0).mnuJuegoRed->trigger();
    QVERIFY(p.mdi(0).find<frmPersonajes>());
}

void TestConexion::singlePlayerMenuEndsTheTwoPlayerGame()
{
    // "Iniciar Juego" during a two-player game closes the board, its port and the final window.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    QPointer<Transport> port = cable.side(0).current();
    p.mdi(0).mnuJuegoIniciar->trigger();
    QVERIFY(!p.board(0));
    QVERIFY(!port || !port->isOpen());
    QVERIFY(p.mdi(0).find<frmPersonajes>());
    QVERIFY(!p.mdi(0).bolRed());
    QVERIFY(!p.mdi(0).juegoEnRed());
}

QTEST_MAIN(TestConexion)
#include "tst_conexion.moc"
