// The two-player session on its own, without a window: two sessions joined by the
// in-memory cable find out who leads, share the board and the players, and play their
// matches by the rules of the turn, the buzzer (a tie goes to the master, and nothing more
// travels) and the one answer per question. What the other computer sends is checked
// against the match before anything changes: repeats are ignored, what a lost message left
// out is inferred, and what cannot be ends the game on both computers, told to both
// players. A lost line is told once, and not at all after the game.
#include "support/BuiltGame.h"
#include "support/Cable.h"
#include "support/VirtualClock.h"

#include "data/GameDatabase.h"
#include "data/TablasDelJuego.h"
#include "link/Protocolo.h"
#include "link/SesionRed.h"
#include "model/Partida.h"
#include "platform/Random.h"
#include "platform/Windows1252.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <array>

namespace {

// One computer: its own copy of the database, its random generator, its player and its
// session; what the session and its match signal is written down in order.
struct Lado {
    CopiedDatabase copia;
    TablasDelJuego &tablas = *copia.tablas;
    Random random;
    JugadorLocal jugador;
    std::unique_ptr<SesionRed> s;
    QStringList log;

    Lado(Transports &line, VirtualClock &clock, std::uint64_t seed, const Perfil &perfil)
        : random(seed)
        , jugador(perfil)
    {
        s = std::make_unique<SesionRed>(jugador, tablas, &line, random, clock);
        SesionRed *x = s.get();
        QObject::connect(x, &SesionRed::maestro, x, [this] { log << QStringLiteral("maestro"); });
        QObject::connect(x, &SesionRed::preparado, x, [this] {
            log << QStringLiteral("preparado ") + s->perfil().nombre;
            Partida *p = s->partida();
            QObject::connect(p, &Partida::preguntaAbierta, p, [this](int k) { log << QStringLiteral("seleccion %1").arg(k); });
            QObject::connect(p, &Partida::timbre, p, [this](int j) { log << QStringLiteral("timbre %1").arg(j); });
            QObject::connect(p, &Partida::respuesta, p, [this, p](int j) {
                log << QStringLiteral("total %1 %2").arg(j).arg(p->total(j));
            });
            QObject::connect(p, &Partida::preguntaCerrada, p, [this](int j, bool c) {
                log << QStringLiteral("cerrada %1 %2").arg(j).arg(c ? QStringLiteral("bien") : QStringLiteral("mal"));
            });
            QObject::connect(p, &Partida::finDelJuego, p, [this] { log << QStringLiteral("fin"); });
        });
        QObject::connect(x, &SesionRed::sinRespuesta, x, [this] { log << QStringLiteral("sin respuesta"); });
        QObject::connect(x, &SesionRed::fallo, x, [this](const QString &m, bool enJuego) {
            log << QStringLiteral("fallo%1 %2").arg(enJuego ? QStringLiteral(" en juego") : QString(), m);
        });
    }
    Partida &p() { return *s->partida(); }
    // This player answers the open question, right or wrong.
    void contestar(bool right)
    {
        const int correcta = p().abierta()->ranuraCorrecta;
        jugador.contestar(right ? correcta : (correcta + 1) % 4);
    }
};

// Two computers on one cable; computer 0 is Ana (character 3), computer 1 Bruno (6).
struct Par {
    Cable cable;
    VirtualClock clock;
    std::array<std::unique_ptr<Lado>, 2> lado;
    // Computer 1's name may be another (as another program may send it).
    explicit Par(const QString &nombre1 = QStringLiteral("Bruno"))
    {
        lado[0] = std::make_unique<Lado>(cable.side(0), clock, 11, Perfil{3, QStringLiteral("Ana")});
        lado[1] = std::make_unique<Lado>(cable.side(1), clock, 22, Perfil{6, nombre1});
    }
    SesionRed &s(int i) { return *lado[size_t(i)]->s; }
    Partida &p(int i) { return lado[size_t(i)]->p(); }
    JugadorLocal &j(int i) { return lado[size_t(i)]->jugador; }
    QStringList &log(int i) { return lado[size_t(i)]->log; }
    QByteArray sent(int i) { return cable.side(i).sent; }

    // Delivers what is on the line, then lets the line be quiet for a moment.
    void settle()
    {
        for (int round = 0; round < 100; ++round) {
            QCoreApplication::sendPostedEvents();
            if (cable.inFlight() == 0)
                break;
        }
        clock.advance(SesionRed::kSilencioMs);
        QCoreApplication::sendPostedEvents();
    }
    // Lets `ms` pass, the line delivering as it goes.
    void pass(int ms)
    {
        for (int t = 0; t < ms; t += SesionRed::kSilencioMs)
            settle();
    }
    // Both pick their port, `first` before the other; the set-up completes by itself; both
    // boards appear.
    bool connect(int first = 0)
    {
        if (s(first).conectar(QStringLiteral("Comm1")) != SesionRed::Conexion::Saludo)
            return false;
        settle();
        if (s(1 - first).conectar(QStringLiteral("Comm1")) != SesionRed::Conexion::Saludo)
            return false;
        pass(2000);
        if (!s(0).enJuego() || !s(1).enJuego())
            return false;
        s(0).revelado();
        s(1).revelado();
        settle();
        return true;
    }
    // Who holds the choice.
    int chooser()
    {
        for (int i = 0; i < 2; ++i)
            if (p(i).fase() == Partida::Fase::Eligiendo && p(i).quienElige() == 0)
                return i;
        return -1;
    }
    // One question to its end: i chooses k, w presses and answers.
    bool play(int i, int k, int w, bool right)
    {
        j(i).elegir(k);
        settle();
        j(w).pulsar();
        settle();
        if (p(w).abierta()->timbre != 0)
            return false;
        lado[size_t(w)]->contestar(right);
        settle();
        j(w).terminar();
        settle();
        return true;
    }
    // Both sides agree on the game: the same played questions, each other's totals, the
    // chooser, and both are still in it.
    bool agree()
    {
        for (int k = 0; k < 30; ++k)
            if (p(0).jugada(k) != p(1).jugada(k))
                return false;
        return p(0).total(0) == p(1).total(1) && p(0).total(1) == p(1).total(0) && !s(0).fallida() && !s(1).fallida()
            && p(0).fase() == p(1).fase();
    }
};

} // namespace

class TestSesion : public QObject {
    Q_OBJECT
private slots:
    void setUp_data();
    void setUp();
    void masterSendsWhileItsPlayerIsTold();
    void turnFollowsTheAnswer_data();
    void turnFollowsTheAnswer();
    void tieGoesToTheMaster_data();
    void tieGoesToTheMaster();
    void oneAnswerPerQuestion();
    void messagesDuringTheRevealWait();
    void repeatsAreIgnored_data();
    void repeatsAreIgnored();
    void lostMessagesAreInferred_data();
    void lostMessagesAreInferred();
    void twoLostMessagesAreTold();
    void whatCannotBeEndsTheGame_data();
    void whatCannotBeEndsTheGame();
    void failureNotice();
    void damagedBytesMidGame_data();
    void damagedBytesMidGame();
    void otherPlayersName_data();
    void otherPlayersName();
    void damagedSetUp_data();
    void damagedSetUp();
    void lostLine_data();
    void lostLine();
};

void TestSesion::setUp_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("split");
    QTest::newRow("computer 0 picks first") << 0 << false;
    QTest::newRow("computer 1 picks first") << 1 << false;
    QTest::newRow("in pieces") << 1 << true;
}

void TestSesion::setUp()
{
    // The first to pick leads: it alone hears the greeting, draws the board and sends it;
    // both end with the same board, the other's player, and the master's choice.
    QFETCH(int, first);
    QFETCH(bool, split);
    Par p;
    if (split)
        p.cable.splitWrites(5);
    QVERIFY(p.connect(first));
    const int second = 1 - first;
    QVERIFY(p.s(first).esMaestro());
    QVERIFY(!p.s(second).esMaestro());
    QCOMPARE(p.log(first).first(), QStringLiteral("maestro"));
    QVERIFY(!p.log(second).contains(QStringLiteral("maestro")));
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(p.p(second).tablero().categorias[size_t(c)].clave, p.p(first).tablero().categorias[size_t(c)].clave);
        QCOMPARE(p.p(second).tablero().categorias[size_t(c)].nombre, p.p(first).tablero().categorias[size_t(c)].nombre);
    }
    for (int k = 0; k < 30; ++k) {
        const PreguntaDelTablero &a = p.p(first).tablero().preguntas[size_t(k)], &b = p.p(second).tablero().preguntas[size_t(k)];
        QCOMPARE(b.clave, a.clave);
        QCOMPARE(b.pregunta, a.pregunta);
        QCOMPARE(b.respuestas, a.respuestas);
        QVERIFY(p.lado[0]->tablas.hayPregunta(*a.clave));
    }
    QCOMPARE(p.s(0).perfil().personaje, 6);
    QCOMPARE(p.s(1).perfil().personaje, 3);
    QCOMPARE(p.s(0).perfil().nombre, QStringLiteral("Bruno"));
    QCOMPARE(p.s(1).perfil().nombre, QStringLiteral("Ana_____"));
    QVERIFY(p.log(0).contains(QStringLiteral("preparado Bruno")));
    QCOMPARE(p.chooser(), first);
    // What crossed the line: the second's greeting, character and name; the first's lost
    // greeting, the board's 36 keys, character and name.
    QCOMPARE(p.sent(second), QByteArray("Con") + (second == 0 ? QByteArray("003Ana_____") : QByteArray("006Bruno")));
    QCOMPARE(p.sent(first).size(), 3 + 108 + 3 + (first == 0 ? 8 : 5));
    // The one who waits cannot choose: nothing happens, nothing is sent.
    const QByteArray before = p.sent(second);
    p.j(second).elegir(0);
    p.settle();
    QCOMPARE(p.sent(second), before);
    QCOMPARE(p.p(second).fase(), Partida::Fase::Eligiendo);
}

void TestSesion::masterSendsWhileItsPlayerIsTold()
{
    // The greeting that makes a computer master sets the board going at once: its keys,
    // character and name go at 0.5, 1 and 1.5 s without anything from its player (who is
    // being told "Se estableció la comunicación" meanwhile), and the set-up completes.
    Par p;
    QVERIFY(p.s(0).conectar(QStringLiteral("Comm1")) == SesionRed::Conexion::Saludo);
    p.settle();
    QVERIFY(p.s(1).conectar(QStringLiteral("Comm1")) == SesionRed::Conexion::Saludo);
    p.settle();
    QVERIFY(p.s(0).esMaestro());
    QCOMPARE(p.sent(0), QByteArray("Con"));
    p.pass(500);
    QCOMPARE(p.sent(0).size(), 3 + 108);
    p.pass(1500);
    QVERIFY(p.s(0).enJuego() && p.s(1).enJuego());
    // The wait of 24 s is over for both: it never runs out.
    p.pass(SesionRed::kEsperaMs);
    QVERIFY(!p.log(0).contains(QStringLiteral("sin respuesta")) && !p.log(1).contains(QStringLiteral("sin respuesta")));
}

void TestSesion::turnFollowsTheAnswer_data()
{
    QTest::addColumn<int>("winner");  // the computer whose player answers
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("next");    // who chooses next
    QTest::newRow("chooser right") << 0 << true << 0;
    QTest::newRow("chooser wrong") << 0 << false << 1;
    QTest::newRow("other right") << 1 << true << 1;
    QTest::newRow("other wrong") << 1 << false << 0;
}

void TestSesion::turnFollowsTheAnswer()
{
    // A right answer keeps the choice, a wrong one passes it, whoever chose the question;
    // the answering total changes on both computers; the messages are those of the line.
    QFETCH(int, winner);
    QFETCH(bool, right);
    QFETCH(int, next);
    Par p;
    QVERIFY(p.connect(0));
    p.log(0).clear();
    p.log(1).clear();
    const QByteArray before[2] = {p.sent(0), p.sent(1)};
    QVERIFY(p.play(0, 8, winner, right));  // $400
    const QString total = QString::number(right ? 400 : -400);
    QCOMPARE(p.p(winner).total(0), total.toInt());
    QCOMPARE(p.p(1 - winner).total(1), total.toInt());
    QCOMPARE(p.chooser(), next);
    QVERIFY(p.agree());
    const QString mal = right ? QStringLiteral("bien") : QStringLiteral("mal");
    QCOMPARE(p.log(winner), QStringList({QStringLiteral("seleccion 8"), QStringLiteral("timbre 0"), "total 0 " + total,
                                         "cerrada 0 " + mal}));
    QCOMPARE(p.log(1 - winner), QStringList({QStringLiteral("seleccion 8"), QStringLiteral("timbre 1"), "total 1 " + total,
                                             "cerrada 1 " + mal}));
    const QByteArray score = windows1252::aBytes(*enlace::puntaje(total.toInt()));
    const QByteArray turn = right ? "T20000" : "T10000";
    QCOMPARE(p.sent(winner).mid(before[winner].size()), (winner == 0 ? QByteArray("000008") : QByteArray()) + "Contes" + score + turn);
    if (winner == 1)
        QCOMPARE(p.sent(0).mid(before[0].size()), QByteArray("000008"));
}

void TestSesion::tieGoesToTheMaster_data()
{
    QTest::addColumn<int>("master");
    QTest::newRow("computer 0 leads") << 0;
    QTest::newRow("computer 1 leads") << 1;
}

void TestSesion::tieGoesToTheMaster()
{
    // Both press before either hears of the other: the master's player answers, the other
    // computer gives way as if it had lost, and nothing but the two "Contes" travels.
    QFETCH(int, master);
    const int other = 1 - master;
    Par p;
    QVERIFY(p.connect(master));
    p.j(master).elegir(3);
    p.settle();
    const QByteArray before[2] = {p.sent(0), p.sent(1)};
    p.log(0).clear();
    p.log(1).clear();
    p.cable.hold();
    p.j(0).pulsar();
    p.j(1).pulsar();
    p.cable.release();
    p.settle();
    QCOMPARE(p.p(master).abierta()->timbre, 0);
    QCOMPARE(p.p(other).abierta()->timbre, 1);
    p.j(other).pulsar();  // pressing again wins nothing
    p.lado[size_t(other)]->contestar(true);
    QCOMPARE(p.log(master), QStringList{QStringLiteral("timbre 0")});
    QCOMPARE(p.log(other), QStringList({QStringLiteral("timbre 0"), QStringLiteral("timbre 1")}));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(p.sent(i).mid(before[i].size()), QByteArray("Contes"));
    p.lado[size_t(master)]->contestar(true);
    p.settle();
    p.j(master).terminar();
    p.settle();
    QCOMPARE(p.p(other).total(1), 400);
    QCOMPARE(p.chooser(), master);
    QVERIFY(p.agree());
}

void TestSesion::oneAnswerPerQuestion()
{
    // The first answer counts; later answers and a second end of the turn send nothing.
    Par p;
    QVERIFY(p.connect(0));
    p.j(0).elegir(2);
    p.settle();
    p.j(1).pulsar();
    p.settle();
    const QByteArray before = p.sent(1);
    p.lado[1]->contestar(true);
    p.lado[1]->contestar(false);
    p.j(1).pulsar();
    p.j(1).terminar();
    p.j(1).terminar();
    p.settle();
    QCOMPARE(p.sent(1).mid(before.size()), QByteArray("300///T20000"));
    QCOMPARE(p.p(1).total(0), 300);
    QCOMPARE(p.p(0).total(1), 300);
    QCOMPARE(p.chooser(), 1);
    // A played question cannot be chosen again.
    const QByteArray after = p.sent(1);
    p.j(1).elegir(2);
    p.settle();
    QCOMPARE(p.sent(1), after);
}

void TestSesion::messagesDuringTheRevealWait()
{
    // What arrives before this computer's board has appeared is carried out, in order, once
    // it has.
    Par p;
    QVERIFY(p.s(0).conectar(QStringLiteral("Comm1")) == SesionRed::Conexion::Saludo);
    p.settle();
    QVERIFY(p.s(1).conectar(QStringLiteral("Comm1")) == SesionRed::Conexion::Saludo);
    p.pass(2000);
    QVERIFY(p.s(0).enJuego() && p.s(1).enJuego());
    p.s(0).revelado();
    p.j(0).elegir(12);
    p.settle();
    p.j(0).pulsar();
    p.settle();
    p.log(1).clear();
    QCOMPARE(p.p(1).fase(), Partida::Fase::Preparada);
    p.s(1).revelado();
    QCOMPARE(p.log(1), QStringList({QStringLiteral("seleccion 12"), QStringLiteral("timbre 1")}));
    QCOMPARE(p.p(1).abierta()->timbre, 1);
}

void TestSesion::repeatsAreIgnored_data()
{
    QTest::addColumn<QString>("when");    // the point of the question when the repeat comes
    QTest::addColumn<QByteArray>("repeat");
    QTest::newRow("the selection of the open question") << "open" << QByteArray("000008");
    QTest::newRow("a further Contes") << "buzzer" << QByteArray("Contes");
    QTest::newRow("the same total") << "answered" << QByteArray("400///");
    QTest::newRow("the same turn") << "closed" << QByteArray("T20000");
    QTest::newRow("the same total after the turn") << "closed" << QByteArray("400///");
}

void TestSesion::repeatsAreIgnored()
{
    // A message repeated on the line that agrees with the game changes nothing and sends
    // nothing: the game goes on, both sides agreeing.
    QFETCH(QString, when);
    QFETCH(QByteArray, repeat);
    Par p;
    QVERIFY(p.connect(1));  // computer 1 leads and chooses; computer 0 takes the repeats
    p.j(1).elegir(8);
    p.settle();
    auto again = [&](const QString &at) {
        if (when == at) {
            const Partida &m = p.p(0);
            const auto fase = m.fase();
            const int holder = m.abierta() ? m.abierta()->timbre : -2;
            const int totals[2] = {m.total(0), m.total(1)};
            const QByteArray before = p.sent(0);
            p.s(1).transporte()->send(repeat);
            p.settle();
            QCOMPARE(m.fase(), fase);
            QCOMPARE(m.abierta() ? m.abierta()->timbre : -2, holder);
            QCOMPARE(m.total(0), totals[0]);
            QCOMPARE(m.total(1), totals[1]);
            QCOMPARE(p.sent(0), before);
            QVERIFY(!p.s(0).fallida());
        }
    };
    again(QStringLiteral("open"));
    p.j(1).pulsar();
    p.settle();
    again(QStringLiteral("buzzer"));
    p.lado[1]->contestar(true);
    p.settle();
    again(QStringLiteral("answered"));
    p.j(1).terminar();
    p.settle();
    again(QStringLiteral("closed"));
    QVERIFY(p.agree());
    QVERIFY(p.play(1, 9, 0, true));
    QVERIFY(p.agree());
}

void TestSesion::lostMessagesAreInferred_data()
{
    QTest::addColumn<QByteArray>("lost");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("waits");  // for the turn, nothing more coming after the answer
    QTest::newRow("Contes lost") << QByteArray("Contes") << true << false;
    QTest::newRow("the total lost, right") << QByteArray("500///") << true << false;
    QTest::newRow("the total lost, wrong") << QByteArray("-500%%") << false << false;
    QTest::newRow("the turn lost after a wrong answer") << QByteArray("T10000") << false << true;
    QTest::newRow("the turn lost after a right answer") << QByteArray("T20000") << true << false;
}

void TestSesion::lostMessagesAreInferred()
{
    // What a lost message left out follows from the next one (a total from a player who
    // never pressed, a turn without a total, a selection after a right answer whose turn
    // never came) or, for a turn, from the total once the answer window must have closed:
    // both sides agree and the game goes on.
    QFETCH(QByteArray, lost);
    QFETCH(bool, right);
    QFETCH(bool, waits);
    Par p;
    QVERIFY(p.connect(0));
    const QList<QByteArray> dropped = lost.split('|');
    int hits = 0;
    p.cable.damage = [&](int from, const QByteArray &bytes) {
        const bool hit = from == 1 && dropped.contains(bytes);
        hits += hit;
        return hit ? QByteArray() : bytes;
    };
    QVERIFY(p.play(0, 4, 1, right));  // $500, answered on computer 1
    p.cable.damage = nullptr;
    QCOMPARE(hits, dropped.size());
    if (waits) {
        QCOMPARE(p.p(0).fase(), Partida::Fase::Contestada);  // still waiting for the turn
        // Not while the other player's answer window may still be up, as the match's rules say.
        const int ventana = p.p(0).reglas().msVentanaDeRespuesta;
        QVERIFY(p.s(0).esperaDelTurnoMs() > ventana);
        p.pass(ventana);
        QCOMPARE(p.p(0).fase(), Partida::Fase::Contestada);
        p.pass(p.s(0).esperaDelTurnoMs() - ventana);
    }
    if (lost == "T20000") {
        // Computer 1 chooses next: its selection says that its turn message was lost.
        QCOMPARE(p.p(0).fase(), Partida::Fase::Contestada);
        p.j(1).elegir(0);
        p.settle();
        QCOMPARE(p.p(0).abierta()->boton, 0);
        QCOMPARE(p.p(0).abierta()->eligio, 1);
    } else {
        QVERIFY(p.agree());
        QCOMPARE(p.chooser(), right ? 1 : 0);
    }
    QCOMPARE(p.p(0).total(1), right ? 500 : -500);
    QVERIFY(!p.s(0).fallida() && !p.s(1).fallida());
}

void TestSesion::twoLostMessagesAreTold()
{
    // A turn from a player who never pressed, with no total before it, is taken for a turn
    // repeated on the line and ignored; had its "Contes" and its total both been lost, the
    // next move finds the two computers apart, and both players are told.
    Par p;
    QVERIFY(p.connect(0));
    p.cable.damage = [](int from, const QByteArray &bytes) {
        return from == 1 && (bytes == "Contes" || bytes == "-500%%") ? QByteArray() : bytes;
    };
    QVERIFY(p.play(0, 4, 1, false));
    p.cable.damage = nullptr;
    QCOMPARE(p.p(0).fase(), Partida::Fase::Pregunta);  // the turn changed nothing here
    QCOMPARE(p.p(0).abierta()->timbre, -1);
    p.j(0).pulsar();
    p.settle();
    for (int i = 0; i < 2; ++i)
        QVERIFY2(p.s(i).fallida(), qPrintable(p.log(i).join(QLatin1Char(','))));
}

void TestSesion::whatCannotBeEndsTheGame_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a selection while this player chooses") << "choosing" << QByteArray("000003");
    QTest::newRow("a selection of a played question") << "after" << QByteArray("000008");
    QTest::newRow("a selection while another is open") << "open" << QByteArray("000009");
    QTest::newRow("Contes with no question open") << "choosing" << QByteArray("Contes");
    QTest::newRow("a total that is not the value off or on") << "open" << QByteArray("300///");
    QTest::newRow("a total with no question open") << "choosing" << QByteArray("1500%%");
    QTest::newRow("a turn that contradicts the total") << "answered" << QByteArray("T10000");
    QTest::newRow("a turn with no question open") << "choosing" << QByteArray("T10000");
    QTest::newRow("a total after the last question") << "over" << QByteArray("1500%%");
    QTest::newRow("a selection after the last question") << "over" << QByteArray("000003");
}

void TestSesion::whatCannotBeEndsTheGame()
{
    // A message that cannot be, checked before anything changes: the game ends on this
    // computer, its player is told in Spanish that the connection failed, the other
    // computer is told by the notice, repeated a few times and whenever it sends more; the
    // other computer's player is told too; nothing is left to wait for.
    QFETCH(QString, when);
    QFETCH(QByteArray, message);
    Par p;
    QVERIFY(p.connect(0));  // computer 0 chooses
    if (when == QLatin1String("after"))
        QVERIFY(p.play(0, 8, 0, true));
    if (when == QLatin1String("over")) {
        for (int k = 0; k < 30; ++k)
            QVERIFY(p.play(0, k, 0, true));
        QCOMPARE(p.p(0).fase(), Partida::Fase::Terminada);
    }
    if (when == QLatin1String("open") || when == QLatin1String("answered")) {
        p.j(0).elegir(8);
        p.settle();
    }
    if (when == QLatin1String("answered")) {
        p.j(1).pulsar();
        p.settle();
        p.lado[1]->contestar(true);
        p.settle();
    }
    p.log(0).clear();
    p.log(1).clear();
    const QByteArray sentBefore = p.sent(0);
    const int totalBefore = p.p(0).total(1);
    // Computer 1 does not hear the notices for a while: they are repeated.
    p.cable.damage = [](int from, const QByteArray &bytes) { return from == 0 ? QByteArray() : bytes; };
    p.s(1).transporte()->send(message);  // as if its player had done it
    p.settle();
    QCOMPARE(p.log(0).size(), 1);
    QVERIFY2(p.log(0).first().startsWith(QStringLiteral("fallo en juego La comunicación con el otro equipo falló")),
             qPrintable(p.log(0).first()));
    QCOMPARE(p.p(0).fase(), when == QLatin1String("over") ? Partida::Fase::Terminada : Partida::Fase::Interrumpida);
    QCOMPARE(p.p(0).total(1), totalBefore);  // nothing changed before the check
    p.pass(SesionRed::kAvisoMs * (SesionRed::kAvisos + 1));
    const QByteArray notice = windows1252::aBytes(enlace::kAvisoDeFallo);
    QCOMPARE(p.sent(0).mid(sentBefore.size()), notice.repeated(1 + SesionRed::kAvisos));
    QVERIFY(p.log(1).isEmpty());
    // Whatever computer 1 sends later is answered with the notice, which it now hears.
    p.cable.damage = nullptr;
    p.s(1).transporte()->send("Contes");
    p.settle();
    QCOMPARE(p.sent(0).mid(sentBefore.size()), notice.repeated(2 + SesionRed::kAvisos));
    QCOMPARE(p.log(1).size(), 1);
    QVERIFY2(p.log(1).first().startsWith(QStringLiteral("fallo en juego El otro equipo avisa")), qPrintable(p.log(1).first()));
    // Neither waits for anything: no timer runs, nothing is on the line, the notice is not
    // answered with a notice.
    p.pass(SesionRed::kAvisoMs * (SesionRed::kAvisos + 1));
    QCOMPARE(p.clock.running(), 0);
    QCOMPARE(p.sent(1).count(notice), 0);
    QCOMPARE(p.log(0).size(), 1);
}

void TestSesion::failureNotice()
{
    // The notice a game sends when the conversation broke is recognised: the player is told
    // once, nothing is sent back, and the match takes no more moves.
    Par p;
    QVERIFY(p.connect(0));
    p.log(0).clear();
    const QByteArray before = p.sent(0);
    p.s(1).transporte()->send(windows1252::aBytes(enlace::kAvisoDeFallo));
    p.settle();
    QCOMPARE(p.log(0).size(), 1);
    QVERIFY2(p.log(0).first().startsWith(QStringLiteral("fallo en juego El otro equipo avisa")), qPrintable(p.log(0).first()));
    QCOMPARE(p.sent(0), before);
    p.j(0).elegir(0);
    p.settle();
    QCOMPARE(p.sent(0), before);
    QCOMPARE(p.p(0).fase(), Partida::Fase::Interrumpida);
}

void TestSesion::damagedBytesMidGame_data()
{
    QTest::addColumn<QByteArray>("original");  // a message of computer 1
    QTest::addColumn<QByteArray>("damaged");   // as the line delivers it
    QTest::addColumn<bool>("recovers");        // otherwise both players are told
    QTest::newRow("score lost a byte") << QByteArray("500///") << QByteArray("50///") << true;
    QTest::newRow("score gained a byte") << QByteArray("500///") << QByteArray("5000///") << true;
    QTest::newRow("Contes gained a byte") << QByteArray("Contes") << QByteArray("Contess") << true;
    QTest::newRow("turn lost a byte") << QByteArray("T20000") << QByteArray("T2000") << true;
    QTest::newRow("selection gained a byte in front") << QByteArray("000009") << QByteArray("x000009") << false;
    QTest::newRow("selection lost a byte") << QByteArray("000009") << QByteArray("00009") << false;
}

void TestSesion::damagedBytesMidGame()
{
    // A byte lost or added on the line: the rest of that message is thrown away when the
    // line goes quiet, the next one is read right, and the game recovers within a few
    // messages, or both players are told that the connection failed. It never waits in
    // silence.
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    QFETCH(bool, recovers);
    Par p;
    QVERIFY(p.connect(1));  // computer 1 chooses
    int hits = 0;
    p.cable.damage = [&](int from, const QByteArray &bytes) {
        const bool hit = from == 1 && bytes == original;
        hits += hit;
        return hit ? damaged : bytes;
    };
    QVERIFY(p.play(1, original == "000009" ? 9 : 4, 1, true));
    p.cable.damage = nullptr;
    QCOMPARE(hits, 1);
    p.pass(p.s(0).esperaDelTurnoMs());
    if (recovers) {
        QVERIFY(p.agree());
        QVERIFY(p.play(p.chooser(), 20, 0, false));
        QVERIFY(p.agree());
        return;
    }
    // The selection never arrived: the other computer's press (or anything it sends next)
    // finds this one with no question open.
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(p.s(i).fallida(), qPrintable(QStringLiteral("side %1: %2").arg(i).arg(p.log(i).join(QLatin1Char(',')))));
        QCOMPARE(p.log(i).filter(QStringLiteral("fallo en juego")).size(), 1);
    }
}

void TestSesion::otherPlayersName_data()
{
    QTest::addColumn<QString>("sent");   // the name computer 1 sends, as long as it likes
    QTest::addColumn<QString>("shown");  // the name computer 0 takes; empty: the set-up is not taken
    QTest::newRow("40 characters") << QStringLiteral("Ñoño Íñigo Núñez-Ibáñez de la Peña Güell") << QStringLiteral("Ñoño Íñigo Núñe");
    QTest::newRow("16 characters") << QStringLiteral("Bartolomé Ibarra") << QStringLiteral("Bartolomé Ibarr");
    QTest::newRow("control characters among the letters") << QStringLiteral("Ana\u0001 Be\u007Flén") << QStringLiteral("Ana Belén");
    QTest::newRow("short, with its underscores") << QStringLiteral("Eva") << QStringLiteral("Eva_____");
    QTest::newRow("no printable character") << QStringLiteral("\u0001\u0002\u0003\u0004\u0005\u0006") << QString();
    QTest::newRow("four printable characters among controls") << QStringLiteral("\u0001Eva\u0002\u0003z") << QStringLiteral("Evaz");
}

void TestSesion::otherPlayersName()
{
    // The other computer's name is taken however long it is, even arriving in pieces: its
    // printable characters, the first fifteen shown; a name with none is refused.
    QFETCH(QString, sent);
    QFETCH(QString, shown);
    Par p(sent);
    p.cable.splitWrites(7);
    if (shown.isEmpty()) {
        QVERIFY(!p.connect(0));
        p.pass(SesionRed::kEsperaMs);
        QVERIFY(!p.s(0).enJuego());
        QCOMPARE(p.log(0).filter(QStringLiteral("sin respuesta")).size(), 1);
        return;
    }
    QVERIFY2(p.connect(0), qPrintable(p.log(0).join(QLatin1Char(','))));
    QVERIFY(p.sent(1).endsWith(windows1252::aBytes(enlace::nombre(sent))));  // it went whole
    QCOMPARE(p.s(0).perfil().nombre, shown);
    QCOMPARE(p.p(0).perfil(1).nombre, shown);
    QCOMPARE(p.s(1).perfil().nombre, QStringLiteral("Ana_____"));
    // Both games play.
    QVERIFY(p.play(0, 4, 1, true));
    QVERIFY(p.agree());
    QCOMPARE(p.p(0).total(1), 500);
    QVERIFY(!p.log(0).contains(QStringLiteral("sin respuesta")) && !p.log(1).contains(QStringLiteral("sin respuesta")));
}

void TestSesion::damagedSetUp_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("damaged");
    QTest::newRow("the master's character lost a byte") << 0 << QByteArray("003") << QByteArray("03");
    QTest::newRow("the joining character gained a byte") << 1 << QByteArray("006") << QByteArray("0066");
    QTest::newRow("the master's name came as control characters only") << 0 << QByteArray("Ana_____") << QByteArray("\x01\x02\x03\x04\x05");
}

void TestSesion::damagedSetUp()
{
    // A set-up damaged on the line is not taken: the 24-second wait tells both players that
    // no connection was made (the side that had sent all its own tells the other one too,
    // in case it went into its game).
    QFETCH(int, from);
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, damaged);
    Par p;
    int hits = 0;
    p.cable.damage = [&](int f, const QByteArray &bytes) {
        const bool hit = f == from && bytes == original;
        hits += hit;
        return hit ? damaged : bytes;
    };
    QVERIFY(p.s(0).conectar(QStringLiteral("Comm1")) == SesionRed::Conexion::Saludo);
    p.settle();
    QVERIFY(p.s(1).conectar(QStringLiteral("Comm1")) == SesionRed::Conexion::Saludo);
    p.pass(SesionRed::kEsperaMs + 1000);
    QCOMPARE(hits, 1);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(p.log(i).filter(QStringLiteral("sin respuesta")).size() + p.log(i).filter(QStringLiteral("fallo en juego")).size() == 1,
                 qPrintable(QStringLiteral("side %1: %2").arg(i).arg(p.log(i).join(QLatin1Char(',')))));
}

void TestSesion::lostLine_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("while connecting") << "setup";
    QTest::newRow("during the game") << "game";
    QTest::newRow("after the last question") << "over";
}

void TestSesion::lostLine()
{
    // A line that fails is told once, in Spanish; once the game is over it is no news.
    QFETCH(QString, when);
    Par p;
    if (when == QLatin1String("setup")) {
        QVERIFY(p.s(0).conectar(QStringLiteral("Comm1")) == SesionRed::Conexion::Saludo);
    } else {
        QVERIFY(p.connect(0));
    }
    if (when == QLatin1String("over")) {
        // Thirty questions, each answered right by the master.
        for (int k = 0; k < 30; ++k)
            QVERIFY(p.play(0, k, 0, true));
        QCOMPARE(p.p(0).fase(), Partida::Fase::Terminada);
        QCOMPARE(p.p(1).fase(), Partida::Fase::Terminada);
        QCOMPARE(p.log(0).last(), QStringLiteral("fin"));
        QCOMPARE(p.log(1).last(), QStringLiteral("fin"));
    }
    p.log(0).clear();
    p.cable.unplug();
    p.cable.unplug();
    p.settle();
    QVERIFY(p.s(0).cerrada());
    QVERIFY(!p.s(0).transporte()->isOpen());
    if (when == QLatin1String("over")) {
        QVERIFY(p.log(0).isEmpty());
        return;
    }
    QCOMPARE(p.log(0).size(), 1);
    QVERIFY2(p.log(0).first().startsWith(when == QLatin1String("game") ? QStringLiteral("fallo en juego Se perdió la conexión")
                                                                       : QStringLiteral("fallo Se perdió la conexión")),
             qPrintable(p.log(0).first()));
    // Nothing more comes of it.
    if (when == QLatin1String("game")) {
        p.j(0).elegir(0);
        QCOMPARE(p.p(0).fase(), Partida::Fase::Interrumpida);
    }
    p.pass(SesionRed::kEsperaMs);
    QCOMPARE(p.log(0).size(), 1);
}

QTEST_GUILESS_MAIN(TestSesion)
#include "tst_sesion.moc"
