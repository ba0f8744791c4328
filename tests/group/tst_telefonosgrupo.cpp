// Phones in the group game (the program's windows offscreen, the rules' clock moved by
// hand, the phones' server on the loopback network with pages as WebSocket clients):
// phones join beside keys, a phone's press locks out, wins and answers, the rebound, a
// phone away keeps its seat and times out as usual, presses during a box count for nothing,
// a ninth player is refused, and the end of the group game ends every page.
#include "support/PaginaDePrueba.h"
#include "support/TestGame.h"

#include "game/ScoreText.h"
#include "game/frmRespuesta.h"
#include "group/ControladorGrupo.h"
#include "group/frmJuegoGrupo.h"
#include "group/frmPreguntaGrupo.h"
#include "group/frmUnirse.h"
#include "platform/Clock.h"
#include "platform/ServidorDeTelefonos.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QtTest>

namespace {

struct Grupo {
    TestGame g;
    ControladorGrupo *c = nullptr;
    Grupo()
    {
        g.telefonos = true;
        g.mdi().mnuJuegoGrupo->trigger();
        c = g.mdi().juegoEnGrupo();
    }
    frmUnirse *unirse() { return g.mdi().find<frmUnirse>(); }
    frmJuegoGrupo *tablero() { return g.mdi().find<frmJuegoGrupo>(); }
    frmPreguntaGrupo *pregunta() { return g.mdi().find<frmPreguntaGrupo>(); }
    Telefonos &servidor() { return *c->telefonos(); }
    void key(int k)
    {
        QWidget *to = pregunta() ? static_cast<QWidget *>(pregunta()) : tablero() ? static_cast<QWidget *>(tablero()) : static_cast<QWidget *>(unirse());
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    void joinKey(int k)
    {
        key(k);
        unirse()->cmdAceptar_Click();
    }
    // A page joins with this name and character (0: the first free one); its seat's token.
    QString joinPhone(PaginaDePrueba &p, const QString &nombre, int personaje = 0)
    {
        if (!p.conectar(servidor().puerto()))
            return {};
        p.hola(servidor().codigo());
        const QJsonObject elegir = p.esperar(QStringLiteral("elegir"));
        if (elegir.isEmpty())
            return {};
        if (personaje == 0)
            personaje = elegir.value(QStringLiteral("libres")).toArray().first().toObject().value(QStringLiteral("id")).toInt();
        p.alta(nombre, personaje);
        return p.esperar(QStringLiteral("asiento")).value(QStringLiteral("asiento")).toString();
    }
    void start()
    {
        c->empezarJuego();
        for (int i = 0; i < BoardWindow::kPasosDelReparto; ++i)
            tablero()->tmrmuestra_Timer();
    }
    void open(int k)
    {
        tablero()->cmdpregunta_Click(k);
        pregunta()->tmrRespuestas_Timer();
    }
    QString estado(int j) { return tablero()->lblEstado[size_t(j)]->text(); }
    int correcta() { return c->partida()->abierta()->ranuraCorrecta; }
};

QStringList textos(const QJsonObject &estado)
{
    QStringList r;
    for (const QJsonValue &v : estado.value(QStringLiteral("respuestas")).toArray())
        r << v.toString();
    return r;
}

} // namespace

class TestTelefonosGrupo : public QObject {
    Q_OBJECT
private slots:
    void phonesJoinBesideKeys();
    void aPhonePressesAndAnswers();
    void aPhoneAwayKeepsItsSeat();
    void pressesDuringABoxCountForNothing();
    void aNinthPlayerIsRefused();
    void leavingEndsEveryPage();
};

// The joining screen shows the page's QR code and address; a phone joins with a free
// character and its name, listed like a key's player; the page is told it is in; while a
// player chooses at the keyboard a phone waits its turn; a press before the game does nothing.
void TestTelefonosGrupo::phonesJoinBesideKeys()
{
    Grupo t;
    frmUnirse *u = t.unirse();
    QVERIFY(u->imgQr->isVisibleTo(u));
    QCOMPARE(u->lblDireccion->text(), t.servidor().direccion());
    QCOMPARE(QAccessible::queryAccessibleInterface(u->lblDireccion)->text(QAccessible::Name), t.servidor().direccion());
    QVERIFY(!QAccessible::queryAccessibleInterface(u->imgQr)->text(QAccessible::Name).isEmpty());

    t.joinKey(Qt::Key_Q);
    PaginaDePrueba luis;
    QVERIFY(luis.conectar(t.servidor().puerto()));
    luis.hola(t.servidor().codigo());
    const QJsonArray libres = luis.esperar(QStringLiteral("elegir")).value(QStringLiteral("libres")).toArray();
    QCOMPARE(libres.size(), 23);  // the key's player has one
    // Somebody chooses at the keyboard: the phone is asked to wait.
    t.key(Qt::Key_W);
    QVERIFY(u->eligiendo());
    luis.alta(QStringLiteral("Luis"), libres[3].toObject().value(QStringLiteral("id")).toInt());
    QVERIFY(luis.esperar(QStringLiteral("elegir")).value(QStringLiteral("aviso")).toString().startsWith(QStringLiteral("Un momento")));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(u->cboPersonajes, &esc);
    QVERIFY(!u->eligiendo());
    luis.alta(QStringLiteral("Luis"), libres[3].toObject().value(QStringLiteral("id")).toInt());
    QVERIFY(!luis.esperar(QStringLiteral("asiento")).isEmpty());
    QCOMPARE(u->lblJugador[1]->text(), QStringLiteral("2. Luis (su teléfono)"));
    QCOMPARE(luis.esperarEstado(QStringLiteral("unido")).value(QStringLiteral("texto")).toString(),
             QStringLiteral("Ya está en el juego: espere a que empiece"));
    QVERIFY(u->cmdEmpezar->isEnabled());
    // A key's player chooses among the characters the phone left.
    t.key(Qt::Key_E);
    for (int i = 0; i < u->cboPersonajes->count(); ++i)
        QVERIFY(u->cboPersonajes->itemText(i) != libres[3].toObject().value(QStringLiteral("nombre")).toString());
    u->cmdAceptar_Click();
    // A page's press while joining does nothing.
    luis.pulso(1);
    PaginaDePrueba testigo;
    QVERIFY(!t.joinPhone(testigo, QStringLiteral("Eva"), libres[5].toObject().value(QStringLiteral("id")).toInt()).isEmpty());
    QCOMPARE(t.c->jugadores(), 4);
    QCOMPARE(u->lblJugador[3]->text(), QStringLiteral("4. Eva (su teléfono)"));
}

// A phone's press before the answers show locks it out; once they show the pages say
// "¡Pulse!"; the first phone to press answers on its page with the question's answers,
// the others read who answers; a wrong answer puts it out and lets the others press again;
// a right one scores, and the others' pages say who got it.
void TestTelefonosGrupo::aPhonePressesAndAnswers()
{
    Grupo t;
    t.joinKey(Qt::Key_Q);
    PaginaDePrueba luis, eva;
    QVERIFY(!t.joinPhone(luis, QStringLiteral("Luis"), 3).isEmpty());
    QVERIFY(!t.joinPhone(eva, QStringLiteral("Eva"), 4).isEmpty());
    t.start();
    t.tablero()->cmdpregunta_Click(0);
    QVERIFY(!luis.esperarEstado(QStringLiteral("espere")).isEmpty());
    // Eva presses too early.
    eva.pulso(0);
    QCOMPARE(eva.esperarEstado(QStringLiteral("bloqueado")).value(QStringLiteral("texto")).toString(),
             QStringLiteral("Bloqueado: pulsó antes de tiempo"));
    QCOMPARE(t.estado(2), QStringLiteral("Bloqueado: pulsó antes de tiempo"));
    t.pregunta()->tmrRespuestas_Timer();
    QCOMPARE(luis.esperarEstado(QStringLiteral("pulse")).value(QStringLiteral("texto")).toString(), QStringLiteral("¡Pulse!"));
    t.g.clock()->advance(300);
    luis.pulso(0);
    const QJsonObject conteste = luis.esperarEstado(QStringLiteral("conteste"));
    QCOMPARE(conteste.value(QStringLiteral("texto")).toString(), QStringLiteral("¡Conteste!"));
    const auto &a = *t.c->partida()->abierta();
    QCOMPARE(textos(conteste), QStringList(a.respuestas.begin(), a.respuestas.end()));
    QCOMPARE(t.pregunta()->lblContesta->text(), QStringLiteral("¡Contesta Luis!"));
    // The others: a key's player in the panel; Eva, locked out, stays so.
    QCOMPARE(eva.ultimoEstado().value(QStringLiteral("estado")).toString(), QStringLiteral("bloqueado"));
    // A wrong answer from the page.
    const int mala = (t.correcta() + 1) % 4;
    luis.respuesta(mala);
    QCOMPARE(luis.esperarEstado(QStringLiteral("fuera")).value(QStringLiteral("total")).toInt(), -100);
    QCOMPARE(t.tablero()->lblTotal[1]->text(), puntos::tablero(-100));
    // Ana (the key) presses on the rebound and answers right.
    t.g.clock()->advance(200);
    t.key(Qt::Key_Q);
    QCOMPARE(luis.esperarEstado(QStringLiteral("fuera")).value(QStringLiteral("texto")).toString(), QStringLiteral("Fuera de esta pregunta"));
    t.key(Qt::Key_1 + t.correcta());
    QTRY_VERIFY(t.g.mdi().find<frmRespuesta>());
    QCOMPARE(luis.esperarEstado(QStringLiteral("otro")).value(QStringLiteral("texto")).toString(),
             QStringLiteral("%1 contestó bien").arg(t.c->perfil(0).nombre));
}

// A phone that goes away with the buzzer: its panel says so, its time runs out as anybody's;
// when the page comes back with its token it has the same seat, name and total, and the
// panel is as before; when nobody gets the question, the page reads the right answer.
void TestTelefonosGrupo::aPhoneAwayKeepsItsSeat()
{
    Grupo t;
    t.joinKey(Qt::Key_Q);
    PaginaDePrueba luis;
    const QString token = t.joinPhone(luis, QStringLiteral("Luis"), 3);
    QVERIFY(!token.isEmpty());
    t.start();
    t.open(0);
    t.g.clock()->advance(300);
    luis.pulso(0);
    QVERIFY(!luis.esperarEstado(QStringLiteral("conteste")).isEmpty());
    luis.cerrar();
    QTRY_COMPARE(t.estado(1), QStringLiteral("Teléfono desconectado"));
    const int valor = t.c->partida()->abierta()->valor;
    // Its time runs out as anybody's.
    for (int ms = 0; ms < 20000 && t.c->partida()->total(1) == 0; ms += 100)
        t.g.clock()->advance(100);
    QCOMPARE(t.c->partida()->total(1), -valor);
    QVERIFY(t.pregunta());
    QCOMPARE(t.pregunta()->lblContesta->text(), QStringLiteral("Se acabó el tiempo de Luis."));

    PaginaDePrueba vuelve;
    QVERIFY(vuelve.conectar(t.servidor().puerto()));
    vuelve.hola(t.servidor().codigo(), token);
    const QJsonObject asiento = vuelve.esperar(QStringLiteral("asiento"));
    QCOMPARE(asiento.value(QStringLiteral("nombre")).toString(), QStringLiteral("Luis"));
    QVERIFY(vuelve.esperar(QStringLiteral("elegir"), 0).isEmpty());
    QTRY_COMPARE(vuelve.ultimoEstado().value(QStringLiteral("total")).toInt(), -valor);
    QTRY_VERIFY(t.estado(1) != QStringLiteral("Teléfono desconectado"));
    QCOMPARE(t.c->jugadores(), 2);
    // Nobody else presses: every page reads the right answer.
    const auto &a = *t.c->partida()->abierta();
    const QString correcta = a.respuestas[size_t(a.ranuraCorrecta)];
    for (int ms = 0; ms < 20000 && t.c->partida()->fase() == Partida::Fase::Pregunta; ms += 100)
        t.g.clock()->advance(100);
    QCOMPARE(vuelve.esperarEstado(QStringLiteral("espere")).value(QStringLiteral("texto")).toString(),
             QStringLiteral("La respuesta correcta es: %1").arg(correcta));
}

// While a box is up (the game asks whether to end), a phone's press and answer count for
// nothing; after "No" the game is where it was.
void TestTelefonosGrupo::pressesDuringABoxCountForNothing()
{
    Grupo t;
    t.joinKey(Qt::Key_Q);
    PaginaDePrueba luis;
    QVERIFY(!t.joinPhone(luis, QStringLiteral("Luis"), 3).isEmpty());
    t.start();
    t.open(0);
    t.g.clock()->advance(300);
    t.c->pausar();
    luis.pulso(0);
    luis.respuesta(t.correcta());
    // The page answers a round trip after them: once the server has its offset, it has read
    // the press and the answer before it.
    t.g.clock()->advance(100);
    const QJsonObject ping = luis.esperar(QStringLiteral("ping"));
    QVERIFY(!ping.isEmpty());
    luis.enviar({{QStringLiteral("t"), QStringLiteral("eco")}, {QStringLiteral("n"), ping.value(QStringLiteral("n"))},
                 {QStringLiteral("hora"), double(t.g.clock()->now()) + 777}});
    auto *servidor = dynamic_cast<ServidorDeTelefonos *>(&t.servidor());
    QVERIFY(servidor);
    QTRY_VERIFY(servidor->desfase(0).has_value());
    QCOMPARE(t.c->partida()->abierta()->timbre, -1);
    QCOMPARE(t.c->partida()->total(1), 0);
    t.c->reanudar();
    QCOMPARE(luis.ultimoEstado().value(QStringLiteral("estado")).toString(), QStringLiteral("pulse"));
    luis.pulso(0);
    QVERIFY(!luis.esperarEstado(QStringLiteral("conteste")).isEmpty());
}

// Eight players at most: the eighth, a phone, gets its seat; a ninth phone is told "Ya hay
// ocho jugadores" and never joins.
void TestTelefonosGrupo::aNinthPlayerIsRefused()
{
    Grupo t;
    const int teclas[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_F, Qt::Key_G};
    for (int k : teclas)
        t.joinKey(k);
    PaginaDePrueba octava, novena;
    QVERIFY(!t.joinPhone(octava, QStringLiteral("Ocho")).isEmpty());
    QCOMPARE(t.c->jugadores(), 8);
    QVERIFY(novena.conectar(t.servidor().puerto()));
    novena.hola(t.servidor().codigo());
    QVERIFY(novena.esperar(QStringLiteral("error")).value(QStringLiteral("texto")).toString().startsWith(QStringLiteral("Ya hay ocho jugadores")));
    QVERIFY(novena.esperarCierre());
    QCOMPARE(t.c->jugadores(), 8);
}

// Leaving the group game tells every page that it ended and stops listening.
void TestTelefonosGrupo::leavingEndsEveryPage()
{
    Grupo t;
    PaginaDePrueba luis;
    QVERIFY(!t.joinPhone(luis, QStringLiteral("Luis"), 3).isEmpty());
    const quint16 puerto = t.servidor().puerto();
    t.g.dialogs.answers.push_back(MsgResult::Yes);
    t.g.mdi().mnuJuegoTerminar->trigger();
    QCOMPARE(luis.esperar(QStringLiteral("fin")).value(QStringLiteral("texto")).toString(), QStringLiteral("El juego en grupo terminó."));
    QVERIFY(luis.esperarCierre());
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, puerto);
    QVERIFY(!s.waitForConnected(2000));
}

QTEST_MAIN(TestTelefonosGrupo)
#include "tst_telefonosgrupo.moc"
