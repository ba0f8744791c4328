// The match without any window: the single-player configuration (its clock, the honour
// roll) and the two-computer one (the buzzer and its tie rule, the turn, the winner), on
// boards drawn from a real copy of the game database or made of texts alone.
#include "support/BuiltGame.h"
#include "support/VirtualClock.h"

#include "data/GameDatabase.h"
#include "data/TablasDelJuego.h"
#include "model/Partida.h"
#include "platform/Random.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>

namespace {

// A copy of the game database with its rows, a seeded generator, a virtual clock.
struct Mesa {
    CopiedDatabase copia;
    TablasDelJuego *tablas = copia.tablas.get();
    Random random{7};
    VirtualClock clock;
    QString path() const { return copia.path(); }
};

// A board of texts only: question k asks "Pregunta k" and is answered "Bien k".
Tablero tableroDeTextos()
{
    Tablero t;
    for (int c = 0; c < 6; ++c)
        t.categorias[size_t(c)] = {std::nullopt, QStringLiteral("Categoría %1").arg(c)};
    for (int k = 0; k < 30; ++k)
        t.preguntas[size_t(k)] = {std::nullopt, QStringLiteral("Pregunta %1").arg(k),
                                  {QStringLiteral("Bien %1").arg(k), QStringLiteral("Mal a"), QStringLiteral("Mal b"),
                                   QStringLiteral("Mal c")}};
    return t;
}

struct Solo {
    Mesa mesa;
    JugadorLocal ana{{3, QStringLiteral("Ana")}};
    std::unique_ptr<Partida> p;
    explicit Solo(int segundos = 5)
    {
        p = std::make_unique<Partida>(Partida::Reglas::unJugador(segundos), sortearTablero(*mesa.tablas, mesa.random),
                                      std::vector<Jugador *>{&ana}, mesa.random, mesa.clock, mesa.tablas);
        p->empezar(0);
    }
    int wrongSlot() const { return (p->abierta()->ranuraCorrecta + 1) % 4; }
    // Plays question k with a right or wrong answer to its end.
    void play(int k, bool right)
    {
        QVERIFY(p->elegir(0, k));
        QVERIFY(p->contestar(0, right ? p->abierta()->ranuraCorrecta : wrongSlot()));
        QVERIFY(p->terminar(0));
    }
};

// The two-computer game as computer "here" sees it: player 0 here, player 1 there.
struct Duo {
    Mesa mesa;
    JugadorLocal aqui{{3, QStringLiteral("Ana")}};
    JugadorLocal alla{{6, QStringLiteral("Bruno")}};
    std::unique_ptr<Partida> p;
    explicit Duo(bool aquiDirige = true)
    {
        p = std::make_unique<Partida>(Partida::Reglas::dosEquipos(aquiDirige), tableroDeTextos(),
                                      std::vector<Jugador *>{&aqui, &alla}, mesa.random, mesa.clock);
        p->empezar(aquiDirige ? 0 : 1);
    }
};

} // namespace

class TestPartida : public QObject {
    Q_OBJECT
private slots:
    void questionOpensWithItsTexts();
    void answerChangesTheTotal_data();
    void answerChangesTheTotal();
    void answersAreShuffledOnceAndUniformly();
    void movesOutOfPlaceAreRefused();
    void clockRunsOut_data();
    void clockRunsOut();
    void clockRunsOnWhateverHappens();
    void endAfterThirtyAndTheHonourRoll_data();
    void endAfterThirtyAndTheHonourRoll();
    void honourRollThatCannotBeWritten();
    void turnFollowsTheAnswer_data();
    void turnFollowsTheAnswer();
    void firstPressAnswers();
    void crossedPressesGoToTheLeader_data();
    void crossedPressesGoToTheLeader();
    void answerFromTheOtherComputer();
    void winner_data();
    void winner();
    void interruptedMatchTakesNoMove();
};

void TestPartida::questionOpensWithItsTexts()
{
    // A chosen question opens with its texts and its four answers in some order, one of
    // them the right one, worth 100 to 500 by row; its button is played from then on.
    Solo s;
    QSignalSpy opened(s.p.get(), &Partida::preguntaAbierta);
    QVERIFY(s.p->elegir(0, 13));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toInt(), 13);
    const Partida::PreguntaAbierta &a = *s.p->abierta();
    const PreguntaDelTablero &q = s.p->tablero().preguntas[13];
    const auto stored = s.mesa.tablas->pregunta(*q.clave);
    QVERIFY(stored);
    QCOMPARE(a.pregunta, stored->pregunta);
    QCOMPARE(a.valor, 400);
    QCOMPARE(a.respuestas[size_t(a.ranuraCorrecta)], stored->respuestas[0]);
    QStringList shown(a.respuestas.begin(), a.respuestas.end()), kept(stored->respuestas.begin(), stored->respuestas.end());
    shown.sort();
    kept.sort();
    QCOMPARE(shown, kept);
    QVERIFY(s.p->jugada(13));
    QCOMPARE(s.p->jugadas(), 1);
    QCOMPARE(a.timbre, 0);  // alone, the player who chose answers
}

void TestPartida::answerChangesTheTotal_data()
{
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QList<bool>>("right");
    QTest::addColumn<int>("total");
    QTest::newRow("$300 right") << QList<int>{2} << QList<bool>{true} << 300;
    QTest::newRow("$300 wrong") << QList<int>{2} << QList<bool>{false} << -300;
    QTest::newRow("500 right, 100 wrong, 200 wrong") << QList<int>{4, 5, 11} << QList<bool>{true, false, false} << 200;
}

void TestPartida::answerChangesTheTotal()
{
    // A right answer adds the question's value to the total, a wrong one takes it off.
    QFETCH(QList<int>, buttons);
    QFETCH(QList<bool>, right);
    QFETCH(int, total);
    Solo s;
    QSignalSpy answered(s.p.get(), &Partida::respuesta);
    for (int i = 0; i < buttons.size(); ++i)
        s.play(buttons[i], right[i]);
    QCOMPARE(s.p->total(0), total);
    QCOMPARE(answered.size(), buttons.size());
    QCOMPARE(answered.last().at(1).toBool(), right.last());
}

void TestPartida::answersAreShuffledOnceAndUniformly()
{
    // Each answer lands in each slot about as often and all 24 orders come up evenly; an
    // open question keeps its order however long it stays open.
    std::array<std::array<int, 4>, 4> count{};  // [answer][slot]
    std::map<QString, int> orders;
    Mesa mesa;
    JugadorLocal ana({1, QStringLiteral("Ana")});
    const int kGames = 100;
    for (int game = 0; game < kGames; ++game) {
        Partida p(Partida::Reglas::unJugador(), tableroDeTextos(), {&ana}, mesa.random, mesa.clock);
        p.empezar(0);
        for (int k = 0; k < 30; ++k) {
            QVERIFY(p.elegir(0, k));
            const auto shown = p.abierta()->respuestas;
            const QStringList answers = {QStringLiteral("Bien %1").arg(k), QStringLiteral("Mal a"), QStringLiteral("Mal b"),
                                         QStringLiteral("Mal c")};
            QString order;
            for (int slot = 0; slot < 4; ++slot) {
                const int a = int(answers.indexOf(shown[size_t(slot)]));
                QVERIFY(a >= 0);
                ++count[size_t(a)][size_t(slot)];
                order += QString::number(a);
            }
            ++orders[order];
            QCOMPARE(shown[size_t(p.abierta()->ranuraCorrecta)], answers[0]);
            mesa.clock.advance(2000);
            QCOMPARE(p.abierta()->respuestas, shown);
            QVERIFY(p.contestar(0, 0));
            QVERIFY(p.terminar(0));
        }
    }
    // Chi-square against the uniform spread, 3 degrees of freedom per answer: 16.27 is the
    // 0.1 % critical value; 24 orders, 23 degrees of freedom: 49.73.
    const double expected = kGames * 30 / 4.0;
    for (int a = 0; a < 4; ++a) {
        double chi2 = 0;
        for (int slot = 0; slot < 4; ++slot)
            chi2 += (count[size_t(a)][size_t(slot)] - expected) * (count[size_t(a)][size_t(slot)] - expected) / expected;
        QVERIFY2(chi2 < 16.27, qPrintable(QStringLiteral("answer %1: chi2 %2").arg(a).arg(chi2)));
    }
    QCOMPARE(int(orders.size()), 24);
    double chi2 = 0;
    const double perOrder = kGames * 30 / 24.0;
    for (const auto &[order, n] : orders)
        chi2 += (n - perOrder) * (n - perOrder) / perOrder;
    QVERIFY2(chi2 < 49.73, qPrintable(QString::number(chi2)));
}

void TestPartida::movesOutOfPlaceAreRefused()
{
    // Nothing is chosen before the board is on the screen; a played question, a second
    // question, a second answer, an answer or an end before their time are refused and
    // change nothing.
    Mesa mesa;
    JugadorLocal ana({1, QStringLiteral("Ana")});
    Partida p(Partida::Reglas::unJugador(), tableroDeTextos(), {&ana}, mesa.random, mesa.clock);
    QVERIFY(!p.elegir(0, 0));
    QVERIFY(!p.contestar(0, 0));
    p.empezar(0);
    QVERIFY(!p.terminar(0));
    QVERIFY(!p.elegir(0, 30) && !p.elegir(0, -1));
    QVERIFY(p.elegir(0, 7));
    QVERIFY(!p.elegir(0, 8));  // one question at a time
    QVERIFY(!p.terminar(0));   // not answered yet
    QVERIFY(!p.contestar(0, 4));
    QVERIFY(p.contestar(0, p.abierta()->ranuraCorrecta));
    QVERIFY(!p.contestar(0, 0));
    QCOMPARE(p.total(0), 300);
    QVERIFY(p.terminar(0));
    QVERIFY(!p.terminar(0));
    QVERIFY(!p.elegir(0, 7));  // played
    QCOMPARE(p.jugadas(), 1);
    // The moves also come as the player's signals.
    QSignalSpy opened(&p, &Partida::preguntaAbierta);
    ana.elegir(8);
    QCOMPARE(opened.size(), 1);
    ana.contestar(p.abierta()->ranuraCorrecta);
    ana.terminar();
    QCOMPARE(p.total(0), 700);
    QCOMPARE(p.fase(), Partida::Fase::Eligiendo);
}

void TestPartida::clockRunsOut_data()
{
    QTest::addColumn<int>("segundos");
    QTest::newRow("five seconds, the game's") << 5;
    QTest::newRow("ten seconds") << 10;
}

void TestPartida::clockRunsOut()
{
    // A question's clock ticks every 50 ms; the bar is full at the last tick of its time
    // and the time is up at the next one: it costs the value as a wrong answer does, once,
    // and the question takes no answer any more. An answer just before is scored.
    QFETCH(int, segundos);
    const int ticks = segundos * 20;
    Solo s(segundos);
    QSignalSpy clock(s.p.get(), &Partida::reloj), timeOut(s.p.get(), &Partida::tiempoAgotado);
    QVERIFY(s.p->elegir(0, 4));
    s.mesa.clock.advance(qint64(ticks) * 50);
    QCOMPARE(clock.size(), ticks);
    QCOMPARE(clock.last().first().toInt(), ticks);
    QVERIFY(timeOut.isEmpty());
    QCOMPARE(s.p->total(0), 0);
    s.mesa.clock.advance(50);
    QCOMPARE(timeOut.size(), 1);
    QCOMPARE(s.p->total(0), -500);
    QVERIFY(s.p->abierta()->sinTiempo);
    QVERIFY(!s.p->contestar(0, s.p->abierta()->ranuraCorrecta));
    s.mesa.clock.advance(1000);
    QCOMPARE(timeOut.size(), 1);
    QCOMPARE(clock.size(), ticks);
    QSignalSpy closed(s.p.get(), &Partida::preguntaCerrada);
    QVERIFY(s.p->terminar(0));
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().at(1).toBool(), false);
    QCOMPARE(s.p->total(0), -500);

    // The next question: answered at the last tick, no time-out follows.
    QVERIFY(s.p->elegir(0, 0));
    for (int t = 0; t < ticks; ++t)
        s.p->tick();
    QVERIFY(s.p->contestar(0, s.p->abierta()->ranuraCorrecta));
    s.mesa.clock.advance(5000);
    QCOMPARE(timeOut.size(), 1);
    QCOMPARE(s.p->total(0), -400);
}

void TestPartida::clockRunsOnWhateverHappens()
{
    // The clock runs from the question's opening to its end: nothing but an answer or the
    // time running out stops it, and nothing starts it over.
    Solo s;
    QVERIFY(s.p->elegir(0, 9));
    s.mesa.clock.advance(2550);
    QCOMPARE(s.p->abierta()->ticks, 51);
    QVERIFY(!s.p->elegir(0, 10));  // another choice changes nothing
    s.mesa.clock.advance(500);
    QCOMPARE(s.p->abierta()->ticks, 61);
}

void TestPartida::endAfterThirtyAndTheHonourRoll_data()
{
    QTest::addColumn<QList<int>>("rightFrom");  // the buttons answered right; the rest wrong
    QTest::addColumn<bool>("enters");
    QList<int> all;
    for (int k = 0; k < 30; ++k)
        all << k;
    QTest::newRow("every answer right: 9000") << all << true;
    QTest::newRow("none right: -9000") << QList<int>{} << false;
}

void TestPartida::endAfterThirtyAndTheHonourRoll()
{
    // The game ends when the thirtieth question closes, once; its total enters the honour
    // roll when it beats the lowest kept, in the database, before the end is signalled.
    QFETCH(QList<int>, rightFrom);
    QFETCH(bool, enters);
    Solo s;
    QSignalSpy end(s.p.get(), &Partida::finDelJuego);
    bool rollWrittenBeforeTheEnd = false;
    connect(s.p.get(), &Partida::finDelJuego, this, [&] {
        const auto roll = s.mesa.tablas->cuadroDeHonor();
        rollWrittenBeforeTheEnd = !roll.empty() && roll.front().jugador == QStringLiteral("Ana");
    });
    for (int k = 0; k < 30; ++k) {
        QCOMPARE(end.size(), 0);
        s.play(k, rightFrom.contains(k));
    }
    QCOMPARE(end.size(), 1);
    QCOMPARE(s.p->fase(), Partida::Fase::Terminada);
    QVERIFY(!s.p->elegir(0, 0));
    QCOMPARE(s.p->entradaAlCuadro(), enters ? Partida::Entrada::Entro : Partida::Entrada::NoEntro);
    QCOMPARE(rollWrittenBeforeTheEnd, enters);
    const auto roll = s.mesa.tablas->cuadroDeHonor();
    const bool found = std::any_of(roll.begin(), roll.end(), [](const Puesto &p) { return p.jugador == QStringLiteral("Ana"); });
    QCOMPARE(found, enters);
    if (enters)
        QCOMPARE(roll.front().puntaje, 9000.0);
}

void TestPartida::honourRollThatCannotBeWritten()
{
    // A roll the database refuses to write leaves the roll as it was; the match says so
    // with the database's words, and the game still ends.
    Solo s;
    for (int k = 0; k < 29; ++k)
        s.play(k, true);
    const auto before = s.mesa.tablas->cuadroDeHonor();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(s.mesa.path());
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("CREATE TRIGGER CuadroCerrado BEFORE UPDATE ON Record BEGIN "
                                                     "SELECT RAISE(ABORT, 'el cuadro no admite cambios'); END")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QSignalSpy end(s.p.get(), &Partida::finDelJuego);
    s.play(29, true);
    QCOMPARE(end.size(), 1);
    QCOMPARE(s.p->entradaAlCuadro(), Partida::Entrada::Fallo);
    QVERIFY2(s.p->errorDelCuadro().contains(QStringLiteral("el cuadro no admite cambios")), qPrintable(s.p->errorDelCuadro()));
    const auto after = s.mesa.tablas->cuadroDeHonor();
    QCOMPARE(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        QCOMPARE(after[i].jugador, before[i].jugador);
}

void TestPartida::turnFollowsTheAnswer_data()
{
    QTest::addColumn<int>("answerer");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("next");
    QTest::newRow("the chooser, right") << 0 << true << 0;
    QTest::newRow("the chooser, wrong") << 0 << false << 1;
    QTest::newRow("the other, right") << 1 << true << 1;
    QTest::newRow("the other, wrong") << 1 << false << 0;
}

void TestPartida::turnFollowsTheAnswer()
{
    // Two players: a right answer keeps the choice, a wrong one passes it to the other
    // player, whoever chose the question.
    QFETCH(int, answerer);
    QFETCH(bool, right);
    QFETCH(int, next);
    Duo d;
    QCOMPARE(d.p->quienElige(), 0);
    QVERIFY(!d.p->elegir(1, 3));  // not the other's choice
    QVERIFY(d.p->elegir(0, 3));
    QVERIFY(d.p->pulsar(answerer));
    QVERIFY(d.p->anotarRespuesta(answerer, right));
    QCOMPARE(d.p->total(answerer), right ? 400 : -400);
    QCOMPARE(d.p->total(1 - answerer), 0);
    QVERIFY(!d.p->terminar(1 - answerer));
    QSignalSpy closed(d.p.get(), &Partida::preguntaCerrada);
    QVERIFY(d.p->terminar(answerer));
    QCOMPARE(closed.first().at(0).toInt(), answerer);
    QCOMPARE(d.p->quienElige(), next);
    QCOMPARE(d.p->fase(), Partida::Fase::Eligiendo);
}

void TestPartida::firstPressAnswers()
{
    // Two players: nobody may answer until a press; the first to press answers, a further
    // press of that player says so again, the other's press is refused; after the answer
    // nobody presses any more.
    Duo d;
    QVERIFY(d.p->elegir(0, 0));
    QCOMPARE(d.p->abierta()->timbre, -1);
    QVERIFY(!d.p->contestar(0, 0) && !d.p->contestar(1, 0));
    QSignalSpy buzzer(d.p.get(), &Partida::timbre);
    d.aqui.pulsar();
    QCOMPARE(d.p->abierta()->timbre, 0);
    QCOMPARE(buzzer.size(), 1);
    d.aqui.pulsar();
    QCOMPARE(buzzer.size(), 2);  // said again
    QVERIFY(!d.p->pulsar(1));    // this computer leads: the other's press goes nowhere
    QVERIFY(!d.p->anotarRespuesta(1, true));
    QCOMPARE(d.p->abierta()->timbre, 0);
    QVERIFY(d.p->contestar(0, d.p->abierta()->ranuraCorrecta));
    QVERIFY(!d.p->pulsar(0) && !d.p->pulsar(1));
    QCOMPARE(buzzer.size(), 2);
}

void TestPartida::crossedPressesGoToTheLeader_data()
{
    QTest::addColumn<bool>("aquiDirige");
    QTest::newRow("this computer leads") << true;
    QTest::newRow("the other computer leads") << false;
}

void TestPartida::crossedPressesGoToTheLeader()
{
    // Two presses that crossed on the line: the player of the computer that leads answers,
    // whichever press this computer heard of first.
    QFETCH(bool, aquiDirige);
    Duo d(aquiDirige);
    const int leader = aquiDirige ? 0 : 1;
    QVERIFY(d.p->elegir(leader, 5));
    QVERIFY(d.p->pulsar(1 - leader));
    QVERIFY(d.p->pulsar(leader));
    QCOMPARE(d.p->abierta()->timbre, leader);
    QVERIFY(!d.p->pulsar(1 - leader));
    QVERIFY(d.p->pulsar(leader));  // pressing again
    QVERIFY(d.p->anotarRespuesta(leader, true));
    QVERIFY(!d.p->pulsar(leader) && !d.p->pulsar(1 - leader));
}

void TestPartida::answerFromTheOtherComputer()
{
    // The other computer's player answers with its own slots: only whether it was right is
    // known here, and its total changes by the question's value.
    Duo d;
    QVERIFY(d.p->elegir(0, 24));
    d.alla.pulsar();
    emit d.alla.respondio(false);
    QCOMPARE(d.p->total(1), -500);
    QCOMPARE(*d.p->abierta()->correcta, false);
    d.alla.terminar();
    QCOMPARE(d.p->quienElige(), 0);
}

void TestPartida::winner_data()
{
    QTest::addColumn<int>("here");
    QTest::addColumn<int>("there");
    QTest::addColumn<int>("shown");
    QTest::newRow("2500 and 1800") << 2500 << 1800 << 0;
    QTest::newRow("1800 and 2500") << 1800 << 2500 << 1;
    QTest::newRow("equal: the other computer's player") << 1200 << 1200 << 1;
    QTest::newRow("-300 and -500") << -300 << -500 << 0;
}

void TestPartida::winner()
{
    // The final window shows the higher total; on equal totals the other computer's player.
    QFETCH(int, here);
    QFETCH(int, there);
    QFETCH(int, shown);
    Duo d;
    Partida &p = *d.p;
    // Each player in turn answers the first unplayed question worth no more than what is
    // missing, right when below its total, wrong when above.
    for (int player : {0, 1}) {
        const int goal = player == 0 ? here : there;
        while (p.total(player) != goal) {
            const int gap = goal - p.total(player);
            int k = 0;
            while (k < 30 && (p.jugada(k) || valorDe(k) > std::abs(gap)))
                ++k;
            QVERIFY(k < 30);
            QVERIFY(p.elegir(p.quienElige(), k));
            QVERIFY(p.pulsar(player));
            QVERIFY(p.anotarRespuesta(player, gap > 0));
            QVERIFY(p.terminar(player));
        }
    }
    QCOMPARE(p.ganador(), shown);
}

void TestPartida::interruptedMatchTakesNoMove()
{
    // After the line failed, the match takes no move and its clock stops.
    Solo s;
    QVERIFY(s.p->elegir(0, 1));
    s.p->interrumpir();
    QSignalSpy clock(s.p.get(), &Partida::reloj);
    s.mesa.clock.advance(10000);
    QVERIFY(clock.isEmpty());
    QVERIFY(!s.p->contestar(0, 0));
    QVERIFY(!s.p->terminar(0));
    QCOMPARE(s.p->fase(), Partida::Fase::Interrumpida);
}

QTEST_GUILESS_MAIN(TestPartida)
#include "tst_partida.moc"
