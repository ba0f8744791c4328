// Whole two-player games between two games in one process over the in-memory cable: thirty
// questions answered right and wrong by either player, the turn passing as the answers
// say, the totals on both screens, the buzzer race and its ties, coming back to a question
// window, and the final windows.
#include "support/Cable.h"
#include "support/TwoPlayers.h"

#include "link/Protocolo.h"
#include "platform/Windows1252.h"
#include "setup/frmPersonajes.h"
#include "single/frmRecord.h"

#include <QCryptographicHash>
#include <QFile>
#include <QKeyEvent>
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

// Plays the first `count` questions of a plan through the players of the two games, as
// their windows would tell them; the windows follow what the matches signal.
bool playThroughThePlayers(TwoPlayers &p, const std::vector<Jugada> &plan, size_t count)
{
    for (size_t n = 0; n < count; ++n) {
        const Jugada &j = plan[n];
        const int c = p.chooser();
        if (c < 0)
            return false;
        p.mdi(c).juegoEnRed()->jugador().elegir(j.k);
        p.settle();
        JugadorLocal &w = p.mdi(j.winner).juegoEnRed()->jugador();
        w.pulsar();
        p.settle();
        const Partida *m = p.partida(j.winner);
        if (!m->abierta() || m->abierta()->timbre != 0)
            return false;
        w.contestar(j.right ? m->abierta()->ranuraCorrecta : (m->abierta()->ranuraCorrecta + 1) % 4);
        p.settle();
        w.terminar();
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
        QCOMPARE(f->imgMonillo->picture().cacheKey(), p.mdi(i).context().imlPersonajes().pic(characters[who]).cacheKey());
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
    void furtherKeysAfterWinning_data();
    void furtherKeysAfterWinning();
    void answerWindowClosesOnce_data();
    void answerWindowClosesOnce();
    void opponentTotals_data();
    void opponentTotals();
    void comingBackToTheQuestionKeepsIt();
    void finalWindows_data();
    void finalWindows();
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
            QCOMPARE(p.partida(i)->total(0), totals[i]);
            QCOMPARE(p.partida(1 - i)->total(1), totals[i]);
            // A label shows "$ 0000.00" until its player's first answer.
            QCOMPARE(p.board(i)->lblPunt->text(), answered[i] ? QStringLiteral("$ %1.00").arg(totals[i]) : "$ 0000.00");
            QCOMPARE(p.board(1 - i)->lblPunt2->text(), answered[i] ? QStringLiteral("$%1.00").arg(totals[i]) : "$ 0000.00");
            QVERIFY(p.board(i)->cmdpregunta[size_t(j.k)]->text().isEmpty());
            QCOMPARE(p.partida(i)->jugadas(), int(n + 1));
            QVERIFY(!p.question(i) && !p.answerWindow(i));
        }
        if (n + 1 < plan.size()) {
            const int next = j.right ? j.winner : 1 - j.winner;
            QCOMPARE(p.chooser(), next);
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
    QPointer<frmPreguntaRed> q1 = p.question(1);
    bool closedWhileUp = false;
    bool enabledWhileUp = true;
    p.game(1).dialogs.whileShown = [&] {
        p.game(1).dialogs.whileShown = nullptr;
        p.settle();
        closedWhileUp = !p.question(1);
        enabledWhileUp = q1 && q1->cmdRes[0]->isEnabled();
    };
    cable.hold();  // both presses are on the line before either arrives
    p.question(1)->Form_KeyDown(Qt::Key_W);
    p.question(0)->Form_KeyDown(Qt::Key_Q);
    cable.release();
    p.settle();  // the messages go up first, then the presses arrive
    QVERIFY(closedWhileUp);
    QVERIFY(!enabledWhileUp);
    const ShownMessage &box = p.game(1).dialogs.messages.back();
    QCOMPARE(box.text, QStringLiteral("Gano la contestación"));
    QVERIFY(box.owned && box.closedWithOwner);
    QCOMPARE(p.mdi(1).panel(QStringLiteral("Otros")), QStringLiteral("Espere unos momentos"));
    p.settle();
    QVERIFY(!q1);
    QVERIFY(p.question(0));
    // The master's own message was not closed: its player answers.
    QVERIFY(!p.game(0).dialogs.messages.back().closedWithOwner);
    QVERIFY(p.answer(0, true) && p.accept(0));
    QCOMPARE(p.chooser(), 0);
    QCOMPARE(p.partida(1)->total(1), 200);
}

void TestPartida::furtherKeysAfterWinning_data()
{
    QTest::addColumn<int>("winner");
    QTest::newRow("the master's player") << 0;
    QTest::newRow("the joining machine's player") << 1;
}

void TestPartida::furtherKeysAfterWinning()
{
    // Once a player has the buzzer, further keys do nothing: one "Gano la contestación",
    // one "Contes" on the line, and the question is answered as before.
    QFETCH(int, winner);
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    QVERIFY(p.choose(0, 7));
    const QByteArray before = cable.side(winner).sent;
    QVERIFY(p.buzz(winner));
    p.settle();
    QVERIFY(p.question(winner)->cmdRes[0]->isEnabled());  // the box has been dismissed
    for (int key : {int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_7)}) {
        QVERIFY(p.question(winner));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(p.question(winner), &press);
        p.settle();
    }
    QCOMPARE(p.game(winner).dialogs.texts().count(QStringLiteral("Gano la contestación")), 1);
    QCOMPARE(cable.side(winner).sent.mid(before.size()), QByteArray("Contes"));
    QCOMPARE(p.partida(1 - winner)->abierta()->timbre, 1);
    QVERIFY(p.answer(winner, true) && p.accept(winner));
    QCOMPARE(p.chooser(), winner);
    QCOMPARE(p.partida(1 - winner)->total(1), 300);  // button 7: $300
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
    QVERIFY(p.settle([&] { return q->cmdRes[size_t(right)]->isEnabled(); }));
    q->cmdRes[size_t(right)]->click();
    q->cmdRes_Click(wrong);
    q->Form_KeyDown(Qt::Key_B);
    p.settle();
    QCOMPARE(p.answerWindow(1)->windowTitle(), QStringLiteral("Correcto"));
    QCOMPARE(cable.side(1).sent.mid(before.size()), QByteArray("300///"));
    QVERIFY(p.accept(1));
    QCOMPARE(cable.side(1).sent.mid(before.size()), QByteArray("300///T20000"));
    QCOMPARE(p.partida(1)->total(0), 300);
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
    frmRespuesta *w = p.answerWindow(0);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Incorrecto"));
    QCOMPARE(w->position(), QPoint(300, 267));
    QVERIFY(w->Timer2.isActive());
    QCOMPARE(w->Timer2.interval(), 100);
    QCOMPARE(p.game(0).sound.commandsFor(QStringLiteral("Baño.Wav")), QStringList({"Open", "Play"}));
    const QByteArray before = cable.side(0).sent;
    if (how == QLatin1String("button")) {
        w->cmdAceptar->click();
    } else if (how == QLatin1String("timer")) {
        for (int t = 0; t < 34; ++t)
            w->Timer2_Timer();
        QCOMPARE(cable.side(0).sent, before);
        w->Timer2_Timer();
    } else {
        w->subWindow()->close();
    }
    w->Timer2_Timer();
    w->cmdAceptar_Click();
    QCOMPARE(cable.side(0).sent.mid(before.size()), QByteArray("T10000"));
    QVERIFY(!p.answerWindow(0) && !p.question(0));
    QVERIFY(p.board(0)->isWindowEnabled());
    QCOMPARE(p.mdi(0).panel(QStringLiteral("Otros")), QStringLiteral("Espere unos momentos"));
    p.settle();
    QCOMPARE(p.chooser(), 1);
    QCOMPARE(p.mdi(1).panel(QStringLiteral("Otros")), QStringLiteral("Seleccione una categoría"));
}

void TestPartida::opponentTotals_data()
{
    QTest::addColumn<QList<int>>("buttons");  // answered by game 0, in turn
    QTest::addColumn<QList<bool>>("right");
    QTest::addColumn<QString>("line");        // the last total as it travelled
    QTest::addColumn<QString>("label");       // as game 1 shows it
    QTest::newRow("-100") << QList<int>{0} << QList<bool>{false} << "-100%%" << "$-100.00";
    QTest::newRow("0") << QList<int>{0, 5} << QList<bool>{true, false} << "00000$" << "$0.00";
    QTest::newRow("300") << QList<int>{2} << QList<bool>{true} << "300///" << "$300.00";
    QTest::newRow("1500") << QList<int>{4, 9, 14} << QList<bool>{true, true, true} << "1500%%" << "$1500.00";
    QTest::newRow("-2300") << QList<int>{4, 9, 14, 19, 2} << QList<bool>{false, false, false, false, false} << "-2300$"
                           << "$-2300.00";
}

void TestPartida::opponentTotals()
{
    // The other player's total travels in its six characters and is shown as "$", the
    // number and ".00"; this player's own label stays "$ 0000.00" until it answers.
    QFETCH(QList<int>, buttons);
    QFETCH(QList<bool>, right);
    QFETCH(QString, line);
    QFETCH(QString, label);
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    for (int i = 0; i < buttons.size(); ++i) {
        const int c = p.chooser();
        QVERIFY(p.play(c, buttons[i], 0, right[i]));
    }
    QVERIFY(cable.side(0).sent.endsWith(windows1252::aBytes(line) + (right.last() ? "T20000" : "T10000")));
    QCOMPARE(p.board(1)->lblPunt2->text(), label);
    QCOMPARE(p.board(1)->lblPunt->text(), QStringLiteral("$ 0000.00"));
    QCOMPARE(p.board(0)->lblPunt->text(), QStringLiteral("$ ") + label.mid(1));
}

void TestPartida::comingBackToTheQuestionKeepsIt()
{
    // Bringing another window in front of the question window and coming back changes
    // nothing: the same answers in the same slots, and a player who won the buzzer keeps
    // the right to answer.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    QVERIFY(p.choose(0, 11));
    QVERIFY(p.buzz(0));
    frmPreguntaRed *q = p.question(0);
    QStringList before;
    for (QLabel *l : q->lblRes)
        before << l->text();
    for (GraphicButton *b : q->cmdRes)
        QVERIFY(b->isEnabled());
    p.mdi(0).mnuJuegoPuntajes->trigger();  // the honour roll comes in front
    QVERIFY(p.mdi(0).find<frmRecord>());
    p.mdi(0).context().show<frmPreguntaRed>();  // and the player clicks the question again
    p.settle();
    QStringList after;
    for (QLabel *l : q->lblRes)
        after << l->text();
    QCOMPARE(after, before);
    for (GraphicButton *b : q->cmdRes)
        QVERIFY(b->isEnabled());
    QVERIFY(p.answer(0, true) && p.accept(0));
    QCOMPARE(p.partida(1)->total(1), 200);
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
    QVERIFY(playThroughThePlayers(p, plan, 29));
    const Jugada &last = plan.back();
    QVERIFY(p.choose(p.chooser(), last.k) && p.buzz(last.winner) && p.answer(last.winner, last.right));
    QVERIFY(!p.finalWindow(0) && !p.finalWindow(1));
    QVERIFY(p.accept(last.winner));
    checkFinalWindows(p, total0, total1, shown);
}

void TestPartida::finalWindowRoll()
{
    // The final window shows the single-player honour roll and ends the program; it has no
    // button for a new game, and no close box.
    Cable cable;
    TwoPlayers p(cable);
    QVERIFY(p.connect(0));
    const std::vector<Jugada> plan = planFor(1200, 1200);
    QVERIFY(playThroughThePlayers(p, plan, 29));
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
