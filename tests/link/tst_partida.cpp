// Whole two-player games between two games in one process over the in-memory cable: thirty
// questions answered right and wrong by either player, the turn passing as the answers
// say, the totals on both screens, the buzzer race and its ties, and the final windows.
#include "support/Cable.h"
#include "support/TwoPlayers.h"

#include "link/Protocolo.h"
#include "setup/frmPersonajes.h"
#include "single/frmRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>
#include <map>
#include <optional>
#include <tuple>

namespace {

struct Jugada {
    int k;       // question button
    int winner;  // the game whose player buzzes and answers
    bool right;
};

// An order of play of all thirty buttons that ends with the given totals for game 0 and
// game 1, the master choosing first; many questions are answered by the player who did
// not choose them.
std::vector<Jugada> planFor(int total0, int total1)
{
    std::vector<int> order;
    for (int i = 0; i < 30; ++i)
        order.push_back((7 * i + 3) % 30);
    // Depth-first over the outcomes, remembering dead ends (question, chooser, totals).
    std::map<std::tuple<int, int, int, int>, bool> dead;
    std::vector<Jugada> plan;
    std::function<bool(int, int, int, int)> go = [&](int i, int chooser, int t0, int t1) {
        if (i == 30)
            return t0 == total0 && t1 == total1;
        if (dead.count({i, chooser, t0, t1}))
            return false;
        const int value = 100 * (order[size_t(i)] % 5 + 1);
        for (int o = 0; o < 4; ++o) {
            const int pick = (o + (i % 3 == 0 ? 2 : 0)) % 4;  // mostly the other player first
            const int winner = pick < 2 ? 1 - chooser : chooser;
            const bool right = (pick + i) % 2 == 0;
            const int delta = right ? value : -value;
            plan.push_back({order[size_t(i)], winner, right});
            const int next = right ? winner : 1 - winner;
            if (go(i + 1, next, t0 + (winner == 0 ? delta : 0), t1 + (winner == 1 ? delta : 0)))
                return true;
            plan.pop_back();
        }
        dead[{i, chooser, t0, t1}] = true;
        return false;
    };
    go(0, 0, 0, 0);
    return plan;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Plays the first `count` questions of a plan through the two sessions themselves, as
// their windows would tell them; the windows follow what the sessions signal.
bool playThroughTheSessions(TwoPlayers &p, const std::vector<Jugada> &plan, size_t count)
{
    for (size_t n = 0; n < count; ++n) {
        const Jugada &j = plan[n];
        const int c = p.chooser();
        if (c < 0 || !p.sesion(c)->elegir(j.k))
            return false;
        p.settle();
        SesionRed *w = p.sesion(j.winner);
        if (!w->contes())
            return false;
        p.settle();
        if (!w->contestar(j.right))
            return false;
        w->terminarTurno(j.right);
        p.settle();
    }
    return true;
}

// Both final windows show the player of game `shown` (-1: each the other computer's
// player) with that player's total; game 0 is Ana (character 3), game 1 Bruno (6).
void checkFinalWindows(TwoPlayers &p, int total0, int total1, int shown)
{
    const QString names[2] = {QStringLiteral("Ana"), QStringLiteral("Bruno")};
    const QString sent[2] = {QStringLiteral("Ana_____"), QStringLiteral("Bruno")};  // as they travelled
    const int characters[2] = {3, 6};
    for (int i = 0; i < 2; ++i) {
        frmFinalRed *f = p.finalWindow(i);
        QVERIFY(f);
        QVERIFY(!p.board(i)->isWindowEnabled());
        const int who = shown >= 0 ? shown : 1 - i;
        QCOMPARE(f->lblPuntaje->text(), QStringLiteral("Puntaje Final: $%1.00").arg(who == 0 ? total0 : total1));
        QCOMPARE(f->lblNombre->text(), who == i ? names[i] : sent[who]);
        QCOMPARE(f->imgMonillo->picture().cacheKey(), p.mdi(i).imlPersonajes().pic(characters[who]).cacheKey());
        QCOMPARE(f->windowTitle(), QStringLiteral("Fin del juego"));
        QVERIFY(f->tmrFuego.isActive());
    }
}

} // namespace

class TestPartida : public QObject {
    Q_OBJECT
private slots:
    void wholeGame_data();
    void wholeGame();
    void ties_data();
    void ties();
    void tieWhileTheMessageIsUp();
    void oneAnswerPerQuestion();
    void answerWindowClosesOnce_data();
    void answerWindowClosesOnce();
    void scoresOnTheLine();
    void finalWindows_data();
    void finalWindows();
    void finalWindowWithoutTheOpponent();
    void finalWindowRoll();
};

void TestPartida::wholeGame_data()
{
    QTest::addColumn<int>("total0");
    QTest::addColumn<int>("total1");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("shown");  // the game whose player both final windows show
    // Thirty answered questions worth $9000 in all can only end on totals whose sum is a
    // multiple of 200.
    QTest::newRow("master wins") << 2600 << 1800 << "plain" << 0;
    QTest::newRow("joining machine wins") << 1800 << 2600 << "plain" << 1;
    QTest::newRow("equal totals") << 1200 << 1200 << "plain" << -1;
    QTest::newRow("both negative") << -300 << -500 << "plain" << 0;
    QTest::newRow("split into pieces") << 2600 << 1800 << "split" << 0;
    QTest::newRow("messages joined") << 1800 << 2600 << "joined" << 1;
}

void TestPartida::wholeGame()
{
    // Thirty questions: after each one the answering player's total has changed on both
    // screens, a right answer keeps the choice and a wrong one passes it; at the end both
    // machines open the final window and agree on the winner.
    QFETCH(int, total0);
    QFETCH(int, total1);
    QFETCH(QString, line);
    QFETCH(int, shown);
    Cable cable;
    if (line == QLatin1String("split"))
        cable.splitWrites(2024);
    TwoPlayers p(cable);
    const QByteArray roll0 = fileHash(p.game(0).databasePath());
    const QByteArray roll1 = fileHash(p.game(1).databasePath());
    QVERIFY(p.connect(0));
    const std::vector<Jugada> plan = planFor(total0, total1);
    QCOMPARE(plan.size(), size_t(30));
    int totals[2] = {0, 0};
    bool answered[2] = {false, false};
    int answeredByTheOther = 0;
    for (size_t n = 0; n < plan.size(); ++n) {
        const Jugada &j = plan[n];
        const int c = p.chooser();
        QVERIFY2(c >= 0, qPrintable(QStringLiteral("question %1").arg(n)));
        answeredByTheOther += c != j.winner;
        QVERIFY(p.choose(c, j.k));
        QVERIFY(p.buzz(j.winner));
        QCOMPARE(p.mdi(1 - j.winner).panel(QStringLiteral("Otros")), QStringLiteral("Espere unos momentos"));
        if (line == QLatin1String("joined"))
            cable.hold();  // the score and the turn reach the other side in one read
        const int slot = p.slotFor(j.winner, j.right);
        QVERIFY(slot >= 0);
        p.question(j.winner)->cmdRes[size_t(slot)]->click();
        QVERIFY(p.accept(j.winner) || line == QLatin1String("joined"));
        cable.release();
        p.settle();
        totals[j.winner] += (j.right ? 1 : -1) * 100 * (j.k % 5 + 1);
        answered[j.winner] = true;
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(p.sesion(i)->sngPuntaje1(), float(totals[i]));
            QCOMPARE(p.sesion(1 - i)->sngPuntaje2(), float(totals[i]));
            // A label shows "$ 0000.00" until its player's first answer.
            QCOMPARE(p.board(i)->lblPunt->text(), answered[i] ? QStringLiteral("$ %1.00").arg(totals[i]) : "$ 0000.00");
            QCOMPARE(p.board(1 - i)->lblPunt2->text(), answered[i] ? QStringLiteral("$%1.00").arg(totals[i]) : "$ 0000.00");
            QVERIFY(p.board(i)->cmdpregunta[size_t(j.k)]->text().isEmpty());
            QCOMPARE(p.sesion(i)->jugadas(), int(n + 1));
            QVERIFY(!p.question(i) && !p.answerWindow(i));
        }
        if (n + 1 < plan.size()) {
            const int next = j.right ? j.winner : 1 - j.winner;
            QCOMPARE(p.chooser(), next);
            QCOMPARE(p.sesion(1 - next)->intTurno(), qint16(2));
            QVERIFY(p.board(0)->isWindowEnabled() && p.board(1)->isWindowEnabled());
            QCOMPARE(p.mdi(next).panel(QStringLiteral("Otros")),
                     next == j.winner ? QStringLiteral("Seleccione una categoria") : QStringLiteral("Seleccione una categoría"));
        }
    }
    QVERIFY(answeredByTheOther > 5);
    QCOMPARE(totals[0], total0);
    QCOMPARE(totals[1], total1);

    checkFinalWindows(p, total0, total1, shown);
    // Two-player games never touch the honour roll.
    QCOMPARE(fileHash(p.game(0).databasePath()), roll0);
    QCOMPARE(fileHash(p.game(1).databasePath()), roll1);
}

void TestPartida::ties_data()
{
    QTest::addColumn<int>("chooserGame");
    QTest::newRow("master chose") << 0;
    QTest::newRow("joining machine chose") << 1;
}

void TestPartida::ties()
{
    // Both players press in the same moment: the master's player answers, the joining
    // machine gives way as if it had lost, and the game goes on to its end.
    QFETCH(int, chooserGame);
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    if (chooserGame == 1)
        QVERIFY(p.play(0, 0, 0, false));  // the master answers wrong: the choice passes
    QCOMPARE(p.chooser(), chooserGame);
    for (int n = 0; n < 30 - (chooserGame == 1 ? 1 : 0); ++n) {
        const int c = p.chooser();
        QVERIFY(p.choose(c, p.firstUnplayed(c)));
        p.question(0)->Form_KeyDown(Qt::Key_A);
        p.question(1)->Form_KeyDown(Qt::Key_7);
        p.settle();
        QVERIFY(p.question(0));
        QVERIFY(!p.question(1));
        QCOMPARE(p.game(0).dialogs.texts().last(), QStringLiteral("Gano la contestación"));
        QCOMPARE(p.mdi(1).panel(QStringLiteral("Otros")), QStringLiteral("Espere unos momentos"));
        QVERIFY(p.answer(0, n % 3 != 0));
        QVERIFY(p.accept(0));
    }
    QVERIFY(p.finalWindow(0) && p.finalWindow(1));
    QCOMPARE(p.finalWindow(0)->lblPuntaje->text(), p.finalWindow(1)->lblPuntaje->text());
}

void TestPartida::tieWhileTheMessageIsUp()
{
    // The master's "Contes" reaches the joining machine while its own "Gano la contestación"
    // is still up: the machine gives way as if it had lost, its question window closes and
    // the message goes with it; nothing is enabled.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    QVERIFY(p.choose(0, 6));
    p.question(0)->Form_KeyDown(Qt::Key_Q);
    QPointer<frmPreguntaRed> q1 = p.question(1);
    bool closedWhileUp = false;
    p.game(1).dialogs.whileShown = [&] {
        p.settle();
        closedWhileUp = !p.question(1);
    };
    q1->Form_KeyDown(Qt::Key_W);
    p.game(1).dialogs.whileShown = nullptr;
    QVERIFY(closedWhileUp);
    const ShownMessage &box = p.game(1).dialogs.messages.back();
    QCOMPARE(box.text, QStringLiteral("Gano la contestación"));
    QVERIFY(box.owned && box.closedWithOwner);
    QVERIFY(q1);  // still there, released only now that the message has gone
    for (GraphicButton *b : q1->cmdRes)
        QVERIFY(!b->isEnabled());
    QVERIFY(!p.sesion(1)->puedeContestar());
    QCOMPARE(p.mdi(1).panel(QStringLiteral("Otros")), QStringLiteral("Espere unos momentos"));
    p.settle();
    QVERIFY(!q1);
    QVERIFY(p.question(0));
    // The master's own message was not closed: its player answers.
    QVERIFY(!p.game(0).dialogs.messages.back().closedWithOwner);
    QVERIFY(p.answer(0, true) && p.accept(0));
    QCOMPARE(p.chooser(), 0);
    QCOMPARE(p.sesion(1)->sngPuntaje2(), 200.0f);
}

void TestPartida::oneAnswerPerQuestion()
{
    // After the first answer the question takes no other: one score and one turn message.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    QVERIFY(p.choose(0, 2));
    QVERIFY(p.buzz(1));
    frmPreguntaRed *q = p.question(1);
    const int right = p.slotFor(1, true), wrong = p.slotFor(1, false);
    const QByteArray before = cable.side(1).sent;
    q->cmdRes[size_t(right)]->click();
    q->cmdRes_Click(wrong);
    q->Form_KeyDown(Qt::Key_B);
    QVERIFY(p.mdi(1).find<frmCorreRed>());
    QVERIFY(!p.mdi(1).find<frmIncoRed>());
    QCOMPARE(cable.side(1).sent.mid(before.size()), QByteArray("300///"));
    QVERIFY(p.accept(1));
    QCOMPARE(cable.side(1).sent.mid(before.size()), QByteArray("300///T20000"));
    QCOMPARE(p.sesion(1)->sngPuntaje1(), 300.0f);
    QCOMPARE(p.board(0)->lblPunt2->text(), QStringLiteral("$300.00"));
}

void TestPartida::answerWindowClosesOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Aceptar") << "button";
    QTest::newRow("by itself after 3.5 s") << "timer";
    QTest::newRow("close box") << "close";
}

void TestPartida::answerWindowClosesOnce()
{
    // However the answer window closes, its OK runs once: one turn message, the question
    // window closed, the board enabled; a late tick or click does nothing more.
    QFETCH(QString, how);
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    QVERIFY(p.choose(0, 0));
    QVERIFY(p.buzz(0));
    QVERIFY(p.answer(0, false));
    auto *w = p.mdi(0).find<frmIncoRed>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Incorrecto"));
    QCOMPARE(w->position(), QPoint(300, 267));
    QVERIFY(w->tmrSal.isActive());
    QCOMPARE(w->tmrSal.interval(), 100);
    QCOMPARE(p.game(0).sound.commandsFor(QStringLiteral("Baño.Wav")), QStringList({"Open", "Play"}));
    const QByteArray before = cable.side(0).sent;
    if (how == QLatin1String("button")) {
        w->cmdAceptar->click();
    } else if (how == QLatin1String("timer")) {
        for (int t = 0; t < 34; ++t)
            w->tmrSal_Timer();
        QCOMPARE(cable.side(0).sent, before);
        w->tmrSal_Timer();
    } else {
        w->subWindow()->close();
    }
    w->tmrSal_Timer();
    w->cmdAceptar_Click();
    QCOMPARE(cable.side(0).sent.mid(before.size()), QByteArray("T10000"));
    QVERIFY(!p.mdi(0).find<frmIncoRed>() && !p.question(0));
    QVERIFY(p.board(0)->isWindowEnabled());
    QCOMPARE(p.sesion(0)->intTurno(), qint16(2));
    QCOMPARE(p.mdi(0).panel(QStringLiteral("Otros")), QStringLiteral("Espere unos momentos"));
    p.settle();
    QCOMPARE(p.chooser(), 1);
    QCOMPARE(p.mdi(1).panel(QStringLiteral("Otros")), QStringLiteral("Seleccione una categoría"));
}

void TestPartida::scoresOnTheLine()
{
    // What a peer sends in the game is read by its rules: a score that is no number leaves
    // the opponent's total alone, a selection of a played or unknown button and a turn
    // that is no digit do nothing.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    frmJuegoRed *b = p.board(1);
    SesionRed *s = p.sesion(1);
    auto peer = [&](const QByteArray &bytes) {
        p.sesion(0)->transporte()->send(bytes);
        p.settle();
    };
    peer("1500%%");
    QCOMPARE(b->lblPunt2->text(), QStringLiteral("$1500.00"));
    peer("12a45$");
    peer("-x0///");
    QCOMPARE(b->lblPunt2->text(), QStringLiteral("$1500.00"));
    QCOMPARE(s->sngPuntaje2(), 1500.0f);
    peer("000031T70000T00000");
    QVERIFY(!p.question(1));
    QCOMPARE(s->intTurno(), qint16(2));
    peer("-2300$");
    QCOMPARE(b->lblPunt2->text(), QStringLiteral("$-2300.00"));
    peer("00000$");
    QCOMPARE(b->lblPunt2->text(), QStringLiteral("$0.00"));
    peer("T10000");
    QCOMPARE(s->intTurno(), qint16(1));
    QCOMPARE(s->intTurno2(), qint16(1));
}

void TestPartida::finalWindows_data()
{
    QTest::addColumn<int>("total0");
    QTest::addColumn<int>("total1");
    QTest::addColumn<int>("shown");  // the game whose player both final windows show
    QTest::newRow("2600 and 1800") << 2600 << 1800 << 0;
    QTest::newRow("1800 and 2600") << 1800 << 2600 << 1;
    QTest::newRow("1200 and 1200") << 1200 << 1200 << -1;
    QTest::newRow("-400 and -600") << -400 << -600 << 0;
}

void TestPartida::finalWindows()
{
    // The last answer opens the final window on both machines, each showing the player with
    // the higher total, or on equal totals the other computer's player.
    QFETCH(int, total0);
    QFETCH(int, total1);
    QFETCH(int, shown);
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    const std::vector<Jugada> plan = planFor(total0, total1);
    QCOMPARE(plan.size(), size_t(30));
    QVERIFY(playThroughTheSessions(p, plan, 29));
    const Jugada &last = plan.back();
    QVERIFY(p.choose(p.chooser(), last.k) && p.buzz(last.winner) && p.answer(last.winner, last.right));
    QVERIFY(!p.finalWindow(0) && !p.finalWindow(1));
    QVERIFY(p.accept(last.winner));
    checkFinalWindows(p, total0, total1, shown);
}

void TestPartida::finalWindowWithoutTheOpponent()
{
    // An opponent whose character number did not come as a number shows no picture, and
    // the name as it came.
    Cable cable;
    TestGame g(7, QString(), &cable.side(1));
    MDITribulon &m = g.mdi();
    m.mnuJuegoRed->trigger();
    frmPersonajes *pj = m.find<frmPersonajes>();
    pj->cboPersonajes->setCurrentIndex(0);
    emit pj->cboPersonajes->activated(0);
    pj->cmdAceptar->click();
    m.find<frmEspera>()->cboPuertos->setCurrentIndex(0);
    m.find<frmEspera>()->cboPuertos_Click();
    auto peer = cable.rawEnd(0);
    QByteArray board;
    for (int c = 1; c <= 6; ++c)
        board += enlace::aBytes(enlace::clave(c));
    for (int k = 0; k < 30; ++k)
        board += enlace::aBytes(enlace::clave(1 + k % 10 + 12 * (k / 5)));
    peer->send(board);
    QCoreApplication::sendPostedEvents();
    SesionRed *s = m.sesionRed();
    QCOMPARE(s->intRecibidos(), 36);
    peer->send("x1y");  // a character number that is no number
    QCoreApplication::sendPostedEvents();
    peer->send("Zoe__");
    QCoreApplication::sendPostedEvents();
    s->tmrSilencio_Timer();
    QVERIFY(s->enJuego());
    frmJuegoRed *b = m.find<frmJuegoRed>();
    while (!b->revelado())
        b->tmrmuestra_Timer();
    peer->send("100///");
    QCoreApplication::sendPostedEvents();
    QCOMPARE(s->intMono2(), qint16(0));
    QVERIFY(b->imgParticipante[1]->picture().isNull());
    QCOMPARE(s->sngPuntaje2(), 100.0f);
    m.show<frmFinalRed>();
    frmFinalRed *f = m.find<frmFinalRed>();
    QVERIFY(f->imgMonillo->picture().isNull());
    QCOMPARE(f->lblNombre->text(), QStringLiteral("Zoe__"));
    QCOMPARE(f->lblPuntaje->text(), QStringLiteral("Puntaje Final: $100.00"));
}

void TestPartida::finalWindowRoll()
{
    // The final window shows the single-player honour roll and ends the program; it has no
    // button for a new game, and no close box.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    const std::vector<Jugada> plan = planFor(1200, 1200);
    QVERIFY(playThroughTheSessions(p, plan, 29));
    QVERIFY(p.play(p.chooser(), plan.back().k, plan.back().winner, plan.back().right));
    frmFinalRed *f = p.finalWindow(0);
    QVERIFY(f && p.finalWindow(1));
    QCOMPARE(f->cmdPosiciones->text(), QStringLiteral("&Ver tabla de posiciones"));
    QCOMPARE(f->cmdSalir->text(), QStringLiteral("&Salir"));
    QCOMPARE(f->cmdPosiciones->geometry(), QRect(224, 232, 113, 33));
    QCOMPARE(f->cmdSalir->geometry(), QRect(480, 232, 113, 33));
    QCOMPARE(f->findChildren<GraphicButton *>().size(), 2);
    QCOMPARE(f->frame(), Form::Frame::FixedNoClose);
    QCOMPARE(f->position(), QPoint(0, 0));
    QCOMPARE(f->subWindow()->width(), 601);
    f->cmdPosiciones->click();
    QVERIFY(p.mdi(0).find<frmRecord>());
    QVERIFY(!p.game(0).quitStatus.has_value());
    f->cmdSalir->click();
    QCOMPARE(p.game(0).quitStatus, std::optional<int>(0));
}

QTEST_MAIN(TestPartida)
#include "tst_partida.moc"
