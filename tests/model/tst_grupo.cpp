// The match as a group game, without any window: two to eight players at one computer, a
// buzzer each; the race by time stamp, the lock-out, the rebound after a wrong answer,
// nobody pressing, everybody wrong, the turn, the ranking and the honour roll left alone.
#include "support/BuiltGame.h"
#include "support/TableroDeTextos.h"
#include "support/VirtualClock.h"

#include "data/TablasDelJuego.h"
#include "model/Partida.h"
#include "platform/Random.h"

#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr int kTick = Partida::kTickMs;
constexpr int kCinco = 5000;
constexpr int kTres = 3000;

// N players around one board of texts; the first one chooses.
struct Grupo {
    Random random;
    VirtualClock clock;
    std::vector<std::unique_ptr<JugadorLocal>> sentados;
    std::unique_ptr<Partida> p;
    explicit Grupo(int n, TablasDelJuego *tablas = nullptr, std::uint64_t seed = 11) : random(seed)
    {
        std::vector<Jugador *> js;
        for (int i = 0; i < n; ++i) {
            sentados.push_back(std::make_unique<JugadorLocal>(Perfil{i + 1, QStringLiteral("Jugador %1").arg(i)}));
            js.push_back(sentados.back().get());
        }
        p = std::make_unique<Partida>(Partida::Reglas::enGrupo(n), tableroDeTextos(), js, random, clock, tablas);
        p->empezar(0);
    }
    int n() const { return p->jugadores(); }
    int right() const { return p->abierta()->ranuraCorrecta; }
    int wrong() const { return (right() + 1) % 4; }
    // The chooser opens question k and the question is shown: the buzzers are live.
    void open(int k)
    {
        QVERIFY(p->elegir(p->quienElige(), k));
        clock.advance(700);  // the question window takes its time to show the answers
        p->armarTimbres();
    }
    // Lets the clock run for `ms` (the rules' timers time out on the way).
    void wait(int ms) { clock.advance(ms); }
    // Nobody answered right: no buzzer counts any more, the right answer stays on show
    // three seconds, then the question closes for nobody and `chooser` chooses again.
    void rightAnswerOnShow(int chooser)
    {
        QSignalSpy closed(p.get(), &Partida::preguntaCerrada);
        QCOMPARE(p->fase(), Partida::Fase::Contestada);
        for (int j = 0; j < n(); ++j)
            QVERIFY(!p->pulsar(j, clock.now()));
        wait(kTres);
        QCOMPARE(closed.size(), 0);
        wait(kTick);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().at(0).toInt(), -1);
        QCOMPARE(p->fase(), Partida::Fase::Eligiendo);
        QCOMPARE(p->quienElige(), chooser);
    }
};

// The rows of a table for every size of a group, in a column "n".
void porJugadores()
{
    QTest::addColumn<int>("n");
    for (int n = Partida::kMinGrupo; n <= Partida::kMaxGrupo; ++n)
        QTest::addRow("%d players", n) << n;
}

} // namespace

class TestGrupo : public QObject {
    Q_OBJECT
private slots:
    void rulesOfTheGroup_data();
    void rulesOfTheGroup();
    void raceGoesToTheEarliestStamp_data();
    void raceGoesToTheEarliestStamp();
    void tiesBySameStampAreSettledByLot_data();
    void tiesBySameStampAreSettledByLot();
    void pauseStopsEverything();
    void pressesDuringAPauseCountForNothing();
    void earlierPressHandledLaterTakesTheBuzzer();
    void pressBeforeTheBuzzersAreLiveLocksOut_data();
    void pressBeforeTheBuzzersAreLiveLocksOut();
    void reboundAfterAWrongAnswer_data();
    void reboundAfterAWrongAnswer();
    void winnersTimeRunningOutIsAWrongAnswer();
    void nobodyPressingCostsNothing_data();
    void nobodyPressingCostsNothing();
    void everybodyWrong_data();
    void everybodyWrong();
    void firstChooserIsDrawn_data();
    void firstChooserIsDrawn();
    void ranking_data();
    void ranking();
    void wholeGameLeavesTheHonourRollAlone();
};

void TestGrupo::rulesOfTheGroup_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("players");
    for (int n = 2; n <= 8; ++n)
        QTest::addRow("%d players", n) << n << n;
    QTest::newRow("1 is 2") << 1 << 2;
    QTest::newRow("9 is 8") << 9 << 8;
}

void TestGrupo::rulesOfTheGroup()
{
    // A group has two to eight players, five seconds to press and to answer, three of the
    // right answer on show, buzzers by time stamp and no honour roll.
    QFETCH(int, asked);
    QFETCH(int, players);
    const Partida::Reglas r = Partida::Reglas::enGrupo(asked);
    QCOMPARE(r.jugadores, players);
    QCOMPARE(r.ticksParaContestar * kTick, kCinco);
    QCOMPARE(r.ticksParaPulsar * kTick, kCinco);
    QCOMPARE(r.ticksSinRespuesta * kTick, kTres);
    QVERIFY(r.timbresConSello);
    QVERIFY(!r.cuadroDeHonor);
    QCOMPARE(r.contesta, Partida::Reglas::Contesta::PrimeroEnElTimbre);
}

void TestGrupo::raceGoesToTheEarliestStamp_data()
{
    porJugadores();
}

void TestGrupo::raceGoesToTheEarliestStamp()
{
    // Every player presses, one millisecond apart, handled latest first: the earliest
    // stamp answers, whatever the order of handling; nobody else gets the buzzer.
    QFETCH(int, n);
    for (int first = 0; first < n; ++first) {
        Grupo g(n);
        g.open(0);
        QSignalSpy won(g.p.get(), &Partida::timbre);
        const qint64 t0 = g.clock.now() + 200;
        // Player (first + i) % n pressed at t0 + i; the presses come as the players' moves.
        for (int i = n - 1; i >= 0; --i)
            g.sentados[size_t((first + i) % n)]->pulsarEn(t0 + i);
        QCOMPARE(g.p->abierta()->timbre, first);
        QCOMPARE(won.last().first().toInt(), first);
        // The others' later presses change nothing.
        for (int j = 0; j < n; ++j)
            if (j != first)
                QVERIFY(!g.p->pulsar(j, t0 + 5));
        QCOMPARE(g.p->abierta()->timbre, first);
    }
}

void TestGrupo::tiesBySameStampAreSettledByLot_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("pressing");  // handled in this order, all on one stamp
    QTest::newRow("2: 1 then 0") << 2 << QList<int>{1, 0};
    QTest::newRow("3: 2, 1, 0") << 3 << QList<int>{2, 1, 0};
    QTest::newRow("5: 4, 2, 3") << 5 << QList<int>{4, 2, 3};
    QTest::newRow("8: 7 down to 0") << 8 << QList<int>{7, 6, 5, 4, 3, 2, 1, 0};
}

void TestGrupo::tiesBySameStampAreSettledByLot()
{
    // Presses that carry the same time stamp go to one of them drawn by lot, each as likely
    // as the others whatever the order they were handled in: never always the lower
    // player number, never always the first handled.
    QFETCH(int, n);
    QFETCH(QList<int>, pressing);
    std::map<int, int> wins;
    int races = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Grupo g(n, nullptr, seed);
        for (int k = 0; k < Partida::kPreguntas; ++k) {
            g.open(k);
            const qint64 t = g.clock.now() + 40;
            for (int j : pressing)
                g.p->pulsar(j, t);
            const int w = g.p->abierta()->timbre;
            QVERIFY(pressing.contains(w));
            ++wins[w];
            ++races;
            QVERIFY(g.p->contestar(w, g.right()));
            QVERIFY(g.p->terminar(w));
        }
    }
    // 1200 races: each of m tied players wins 1200/m times give or take five standard
    // deviations.
    const double m = pressing.size();
    const double expected = races / m;
    const double sd = std::sqrt(races * (1 / m) * (1 - 1 / m));
    for (int j : pressing)
        QVERIFY2(std::abs(wins[j] - expected) < 5 * sd,
                 qPrintable(QStringLiteral("player %1 won %2 of %3").arg(j).arg(wins[j]).arg(races)));
}

void TestGrupo::pauseStopsEverything()
{
    // While the match is paused its clock stands still and every move is refused (a press,
    // an answer, choosing, accepting); it goes on from where it stood: the holder of the
    // buzzer keeps it with the time it had left, and loses nothing for the pause.
    Grupo g(3);
    g.open(0);
    QVERIFY(g.p->pulsar(1, g.clock.now()));
    g.wait(2000);
    const int ticks = g.p->abierta()->ticks;
    g.p->pausar();
    g.p->pausar();  // a box over a box
    g.wait(7000);
    QCOMPARE(g.p->abierta()->ticks, ticks);
    QCOMPARE(g.p->abierta()->timbre, 1);
    QCOMPARE(g.p->total(1), 0);
    QVERIFY(!g.p->contestar(1, g.right()));
    QVERIFY(!g.p->pulsar(2, g.clock.now() - 6000));
    g.p->reanudar();
    g.wait(7000);
    QCOMPARE(g.p->abierta()->ticks, ticks);  // still one pause
    QVERIFY(g.p->pausada());
    g.p->reanudar();
    QVERIFY(!g.p->pausada());
    // Three seconds were left: the time runs out three seconds later, not before.
    g.wait(2900);
    QCOMPARE(g.p->abierta()->timbre, 1);
    QSignalSpy out(g.p.get(), &Partida::tiempoAgotado);
    g.wait(200);
    QCOMPARE(out.size(), 1);
    QCOMPARE(g.p->total(1), -100);
    // Paused after a right answer, the answer cannot be accepted until it goes on.
    Grupo h(2);
    h.open(0);
    QVERIFY(h.p->pulsar(0, h.clock.now()));
    QVERIFY(h.p->contestar(0, h.right()));
    h.p->pausar();
    QVERIFY(!h.p->terminar(0));
    h.p->reanudar();
    QVERIFY(h.p->terminar(0));
    h.p->pausar();
    QVERIFY(!h.p->elegir(0, 1));
    h.p->reanudar();
    QVERIFY(h.p->elegir(0, 1));
}

void TestGrupo::pressesDuringAPauseCountForNothing()
{
    // A press stamped while the match stood still neither wins the buzzer nor locks its
    // player out, even when it is handled after the pause; a press stamped before the pause
    // and handled after it still counts.
    Grupo g(3);
    g.open(0);
    const qint64 antes = g.clock.now() + 10;
    g.wait(20);
    g.p->pausar();
    const qint64 durante = g.clock.now() + 500;
    g.wait(2000);
    g.p->reanudar();
    g.wait(30);
    QVERIFY(!g.p->pulsar(2, durante));
    QVERIFY(!g.p->abierta()->bloqueados[2]);
    QCOMPARE(g.p->abierta()->timbre, -1);
    QVERIFY(g.p->pulsar(1, antes));
    QCOMPARE(g.p->abierta()->timbre, 1);
    QVERIFY(!g.p->pulsar(2, durante));
    QVERIFY(g.p->pulsar(2, antes - 1));
    QCOMPARE(g.p->abierta()->timbre, 2);
}

void TestGrupo::earlierPressHandledLaterTakesTheBuzzer()
{
    // A press stamped earlier than the holder's takes the buzzer while the holder has not
    // answered; once the holder has answered right, it changes nothing.
    Grupo g(3);
    g.open(0);
    const qint64 t = g.clock.now();
    QVERIFY(g.p->pulsar(2, t + 10));
    QVERIFY(g.p->pulsar(1, t + 9));
    QCOMPARE(g.p->abierta()->timbre, 1);
    QVERIFY(g.p->contestar(1, g.right()));
    QVERIFY(!g.p->pulsar(0, t + 1));
    QCOMPARE(g.p->abierta()->timbre, 1);
    QCOMPARE(g.p->total(1), 100);
    QVERIFY(g.p->terminar(1));
    QCOMPARE(g.p->quienElige(), 1);
}

void TestGrupo::pressBeforeTheBuzzersAreLiveLocksOut_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("stampedEarlyHandledLate");
    for (int n = 2; n <= 8; ++n) {
        QTest::addRow("%d players, pressed while the question opens", n) << n << false;
        QTest::addRow("%d players, an early press handled after", n) << n << true;
    }
}

void TestGrupo::pressBeforeTheBuzzersAreLiveLocksOut()
{
    // A press before the question and its answers are on the screen locks its player out of
    // that question (and is said); the others race as usual; the next question lets the
    // player press again.
    QFETCH(int, n);
    QFETCH(bool, stampedEarlyHandledLate);
    Grupo g(n);
    QSignalSpy locked(g.p.get(), &Partida::bloqueado);
    const int early = n - 1;
    QVERIFY(g.p->elegir(0, 3));
    g.clock.advance(300);
    const qint64 pressedAt = g.clock.now();
    if (!stampedEarlyHandledLate)
        QVERIFY(!g.p->pulsar(early, pressedAt));
    g.clock.advance(400);
    g.p->armarTimbres();
    if (stampedEarlyHandledLate)
        QVERIFY(!g.p->pulsar(early, pressedAt));
    QCOMPARE(locked.size(), 1);
    QCOMPARE(locked.first().first().toInt(), early);
    QVERIFY(g.p->abierta()->bloqueados[size_t(early)]);
    QVERIFY(!g.p->pulsar(early, g.clock.now() + 1));
    QCOMPARE(g.p->abierta()->timbre, -1);
    QVERIFY(g.p->pulsar(0, g.clock.now() + 2));
    QVERIFY(g.p->contestar(0, g.right()));
    QVERIFY(g.p->terminar(0));
    g.open(4);
    QVERIFY(g.p->pulsar(early, g.clock.now()));
    QCOMPARE(g.p->abierta()->timbre, early);
    QCOMPARE(locked.size(), 1);
}

void TestGrupo::reboundAfterAWrongAnswer_data()
{
    porJugadores();
}

void TestGrupo::reboundAfterAWrongAnswer()
{
    // A wrong answer costs its player the value and leaves the player out of the question;
    // the others may press again (presses made while it was being answered do not count);
    // the second one answers right, scores and chooses next.
    QFETCH(int, n);
    Grupo g(n);
    QSignalSpy rebound(g.p.get(), &Partida::rebote);
    QSignalSpy closed(g.p.get(), &Partida::preguntaCerrada);
    g.open(7);  // $300
    const int a = n - 1;
    const int b = n / 2 - 1;  // another player, never a
    const qint64 pressed = g.clock.now() + 50;
    QVERIFY(g.p->pulsar(a, pressed));
    g.wait(1000);
    QVERIFY(g.p->contestar(a, g.wrong()));
    QCOMPARE(g.p->total(a), -300);
    QCOMPARE(rebound.size(), 1);
    QCOMPARE(g.p->fase(), Partida::Fase::Pregunta);
    QCOMPARE(g.p->abierta()->timbre, -1);
    QVERIFY(!g.p->pulsar(a, g.clock.now()));                 // out of this question
    QVERIFY(!g.p->pulsar(b, pressed + 500));                 // pressed while a was answering
    g.wait(4000);                                            // within the 5 s to press again
    QVERIFY(g.p->pulsar(b, g.clock.now()));
    QCOMPARE(g.p->abierta()->timbre, b);
    QVERIFY(g.p->contestar(b, g.right()));
    QCOMPARE(g.p->total(b), 300);
    QVERIFY(g.p->terminar(b));
    QCOMPARE(closed.last().at(0).toInt(), b);
    QCOMPARE(g.p->quienElige(), b);
    for (int j = 0; j < n; ++j)
        if (j != a && j != b)
            QCOMPARE(g.p->total(j), 0);
}

void TestGrupo::winnersTimeRunningOutIsAWrongAnswer()
{
    // The winner of the buzzer has five seconds to answer: on the last tick it still may;
    // after it, it loses the value as for a wrong answer and the others may press again.
    Grupo g(3);
    QSignalSpy timeUp(g.p.get(), &Partida::tiempoAgotado);
    QSignalSpy rebound(g.p.get(), &Partida::rebote);
    g.open(1);  // $200
    QVERIFY(g.p->pulsar(2, g.clock.now()));
    g.wait(kCinco);
    QCOMPARE(timeUp.size(), 0);
    QCOMPARE(g.p->abierta()->timbre, 2);
    g.wait(kTick);
    QCOMPARE(timeUp.size(), 1);
    QCOMPARE(g.p->total(2), -200);
    QCOMPARE(rebound.size(), 1);
    QVERIFY(!g.p->contestar(2, g.right()));
    QVERIFY(g.p->pulsar(0, g.clock.now()));
}

void TestGrupo::nobodyPressingCostsNothing_data()
{
    porJugadores();
}

void TestGrupo::nobodyPressingCostsNothing()
{
    // Nobody presses within five seconds of the buzzers going live: the right answer is on
    // show for three seconds, nobody's total changes and the player who chose chooses
    // again.
    QFETCH(int, n);
    Grupo g(n);
    // The last player wins a question first, so that the one who chooses is not player 0.
    g.open(0);
    QVERIFY(g.p->pulsar(n - 1, g.clock.now()));
    QVERIFY(g.p->contestar(n - 1, g.right()));
    QVERIFY(g.p->terminar(n - 1));
    QCOMPARE(g.p->quienElige(), n - 1);
    QSignalSpy none(g.p.get(), &Partida::sinRespuesta);
    g.open(9);
    g.wait(kCinco);
    QCOMPARE(none.size(), 0);
    QCOMPARE(g.p->fase(), Partida::Fase::Pregunta);
    g.wait(kTick);
    QCOMPARE(none.size(), 1);
    g.rightAnswerOnShow(n - 1);
    if (QTest::currentTestFailed())
        return;
    for (int j = 0; j < n; ++j)
        QCOMPARE(g.p->total(j), j == n - 1 ? 100 : 0);
}

void TestGrupo::everybodyWrong_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("lockedOut");  // players locked out before the buzzers went live
    for (int n = Partida::kMinGrupo; n <= Partida::kMaxGrupo; ++n) {
        QTest::addRow("%d players, all wrong", n) << n << 0;
        QTest::addRow("%d players, one locked out, the others wrong", n) << n << 1;
    }
}

void TestGrupo::everybodyWrong()
{
    // When everyone who may answer has answered wrong, each loses the value once, nobody
    // may press any more, the right answer stays on show three seconds and the chooser
    // chooses again.
    QFETCH(int, n);
    QFETCH(int, lockedOut);
    Grupo g(n);
    QSignalSpy none(g.p.get(), &Partida::sinRespuesta);
    QVERIFY(g.p->elegir(0, 4));  // $500
    for (int j = 0; j < lockedOut; ++j)
        g.p->pulsar(j, g.clock.now());
    g.wait(500);
    g.p->armarTimbres();
    for (int j = lockedOut; j < n; ++j) {
        QCOMPARE(none.size(), 0);
        g.wait(1000);
        QVERIFY(g.p->pulsar(j, g.clock.now()));
        QVERIFY(g.p->contestar(j, g.wrong()));
    }
    QCOMPARE(none.size(), 1);
    for (int j = 0; j < n; ++j)
        QCOMPARE(g.p->total(j), j < lockedOut ? 0 : -500);
    g.rightAnswerOnShow(0);
}

void TestGrupo::firstChooserIsDrawn_data()
{
    porJugadores();
}

void TestGrupo::firstChooserIsDrawn()
{
    // The first chooser is drawn: every player comes up, about evenly, and the same seed
    // draws the same player.
    QFETCH(int, n);
    std::vector<int> count(size_t(n), 0);
    const int kDraws = 400 * n;
    VirtualClock clock;
    std::vector<std::unique_ptr<JugadorLocal>> sentados;
    std::vector<Jugador *> js;
    for (int i = 0; i < n; ++i) {
        sentados.push_back(std::make_unique<JugadorLocal>(Perfil{i + 1, QStringLiteral("J%1").arg(i)}));
        js.push_back(sentados.back().get());
    }
    for (int seed = 0; seed < kDraws; ++seed) {
        Random r(std::uint64_t(seed) * 7919), again(std::uint64_t(seed) * 7919);
        Partida p(Partida::Reglas::enGrupo(n), tableroDeTextos(), js, r, clock);
        Partida q(Partida::Reglas::enGrupo(n), tableroDeTextos(), js, again, clock);
        const int first = p.empezarAlAzar();
        QCOMPARE(q.empezarAlAzar(), first);
        QCOMPARE(p.quienElige(), first);
        QCOMPARE(p.fase(), Partida::Fase::Eligiendo);
        ++count[size_t(first)];
    }
    // Chi-square, n - 1 degrees of freedom; 24.32 is the 0.1 % critical value for 7.
    double chi2 = 0;
    for (int c : count)
        chi2 += (c - 400.0) * (c - 400.0) / 400.0;
    QVERIFY2(chi2 < 24.32, qPrintable(QString::number(chi2)));
}

void TestGrupo::ranking_data()
{
    QTest::addColumn<QList<int>>("totals");
    QTest::addColumn<QList<int>>("places");
    QTest::newRow("2 apart") << QList<int>{100, 200} << QList<int>{2, 1};
    QTest::newRow("2 equal") << QList<int>{-300, -300} << QList<int>{1, 1};
    QTest::newRow("3, two first") << QList<int>{300, 300, 100} << QList<int>{1, 1, 3};
    QTest::newRow("4, two second") << QList<int>{0, -200, 0, 500} << QList<int>{2, 4, 2, 1};
    QTest::newRow("5, three last") << QList<int>{400, -100, -100, 200, -100} << QList<int>{1, 3, 3, 2, 3};
    QTest::newRow("6, all apart") << QList<int>{100, 200, 300, 400, 500, -500} << QList<int>{5, 4, 3, 2, 1, 6};
    QTest::newRow("7, pairs") << QList<int>{200, 200, 0, 0, -100, -100, 300} << QList<int>{2, 2, 4, 4, 6, 6, 1};
    QTest::newRow("8, all equal") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
}

void TestGrupo::ranking()
{
    // Players rank by total; equal totals share a place and the next place counts every
    // player above it; the final window's first player is one in first place.
    QFETCH(QList<int>, totals);
    QFETCH(QList<int>, places);
    const int n = int(totals.size());
    Grupo g(n);
    std::set<int> used;
    for (int j = 0; j < n; ++j) {
        const int v = totals[j];
        if (v == 0)
            continue;
        int k = std::abs(v) / 100 - 1;
        while (used.count(k))
            k += 5;
        used.insert(k);
        g.open(k);
        QVERIFY(g.p->pulsar(j, g.clock.now()));
        QVERIFY(g.p->contestar(j, v > 0 ? g.right() : g.wrong()));
        if (v > 0) {
            QVERIFY(g.p->terminar(j));
            // Hand the choice back to player 0 through a question nobody answers.
        }
        while (g.p->fase() != Partida::Fase::Eligiendo)
            QVERIFY(g.clock.advanceToNext());
    }
    for (int j = 0; j < n; ++j)
        QCOMPARE(g.p->total(j), totals[j]);
    const std::vector<int> got = g.p->puestos();
    QCOMPARE(QList<int>(got.begin(), got.end()), places);
    QCOMPARE(places[g.p->ganador()], 1);
}

void TestGrupo::wholeGameLeavesTheHonourRollAlone()
{
    // A group game runs to its end after the thirtieth question, whoever answers or not,
    // and never writes the honour roll, even with a total that would enter it.
    CopiedDatabase copia;
    const auto rollBefore = copia.tablas->cuadroDeHonor();
    Grupo g(4, copia.tablas.get());
    QSignalSpy end(g.p.get(), &Partida::finDelJuego);
    for (int q = 0; q < Partida::kPreguntas; ++q) {
        int k = 0;
        while (g.p->jugada(k))
            ++k;
        g.open(k);
        if (q % 3 != 2) {
            // Player 1 wins the buzzer and answers right.
            QVERIFY(g.p->pulsar(1, g.clock.now()));
            QVERIFY(g.p->contestar(1, g.right()));
            QVERIFY(g.p->terminar(1));
        } else {
            while (g.p->fase() != Partida::Fase::Eligiendo && g.p->fase() != Partida::Fase::Terminada)
                QVERIFY(g.clock.advanceToNext());
        }
    }
    QCOMPARE(end.size(), 1);
    QCOMPARE(g.p->fase(), Partida::Fase::Terminada);
    QVERIFY(g.p->total(1) > 5000);
    QCOMPARE(g.p->entradaAlCuadro(), Partida::Entrada::NoSeIntento);
    const auto rollAfter = copia.tablas->cuadroDeHonor();
    QCOMPARE(rollAfter.size(), rollBefore.size());
    for (size_t i = 0; i < rollAfter.size(); ++i) {
        QCOMPARE(rollAfter[i].jugador, rollBefore[i].jugador);
        QCOMPARE(rollAfter[i].puntaje, rollBefore[i].puntaje);
    }
}

QTEST_GUILESS_MAIN(TestGrupo)
#include "tst_grupo.moc"
