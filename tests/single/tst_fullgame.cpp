// A whole single-player game through the real windows, on a copy of the real database
// with a fixed seed: thirty questions answered right, wrong and by time-out, the score
// after each, the final window, the honour roll in the file and in its window.
#include "PlaySteps.h"

#include <QtTest>
#include <algorithm>

using play::Sql;

class TestFullGame : public QObject {
    Q_OBJECT
private slots:
    void wholeGame();
};

void TestFullGame::wholeGame()
{
    // Thirty questions right, wrong and timed out: the score after each, the final window,
    // the honour roll in the file and in its window.
    TestGame g(31337);
    MDITribulon &m = g.mdi();
    Sql sql(g.databasePath());
    const QStringList rollBefore = sql.roll();

    frmJuegoSencillo *b = play::startGame(g, 5, QStringLiteral("Valeria"));
    QVERIFY(b);
    play::reveal(b);
    QVERIFY(!b->tmrmuestra.isActive());

    // The order of play runs across the columns; R right, W wrong, T time-out. Answer
    // windows are closed in turn by the player, by themselves and from their frame.
    const QString outcomes = QStringLiteral("RRWTRRRWRTRRWRRTRRRWRRTRWRRRWT");
    QCOMPARE(outcomes.size(), 30);
    int score = 0;
    int okWay = 0;
    for (int i = 0; i < 30; ++i) {
        const int k = (7 * i + 3) % 30;
        const int value = 100 * (k % 5 + 1);
        const QChar how = outcomes[i];
        const bool last = i == 29;
        QVERIFY2(b->cmdpregunta[size_t(k)]->isEnabled(), qPrintable(QString::number(k)));
        b->cmdpregunta[size_t(k)]->click();
        frmPregunta *q = m.find<frmPregunta>();
        QVERIFY(q);
        QCOMPARE(play::partida(g).abierta()->valor, value);
        if (how == QLatin1Char('T')) {
            const QString before = b->lblPunt->text();
            score -= value;
            bool finalWhileUp = true;
            QString labelWhileUp;
            g.dialogs.whileShown = [&] {
                finalWhileUp = m.find<frmFinal>() != nullptr;
                labelWhileUp = b->lblPunt->text();
            };
            g.clock()->advance(101 * 50);
            g.dialogs.whileShown = nullptr;
            QVERIFY(!finalWhileUp);  // the final window opens only after the message
            QCOMPARE(labelWhileUp, before);  // the value comes off after OK
            QCOMPARE(g.dialogs.texts().last(), QStringLiteral("Tiempo!!!!!!!!!!!"));
        } else {
            const bool right = how == QLatin1Char('R');
            score += right ? value : -value;
            const int slot = right ? play::rightSlot(g, q, play::preguntaEn(g, k)) : play::wrongSlot(g, q, play::preguntaEn(g, k));
            QVERIFY(slot >= 0);
            q->cmdRes[size_t(slot)]->click();
            frmRespuesta *a = m.find<frmRespuesta>();
            QVERIFY(a);
            QCOMPARE(a->windowTitle(), right ? QStringLiteral("Correcto") : QStringLiteral("Incorrecto"));
            switch (okWay++ % 3) {
            case 0:
                a->cmdAceptar->click();
                break;
            case 1:
                for (int t = 0; t < 35; ++t)
                    a->Timer2_Timer();
                break;
            default:
                a->subWindow()->close();
                break;
            }
            QVERIFY(!m.find<frmRespuesta>());
        }
        QCOMPARE(b->lblPunt->text(), QStringLiteral("$ %1").arg(score));
        QVERIFY(!m.find<frmPregunta>());
        QCOMPARE(play::partida(g).jugadas(), i + 1);
        QCOMPARE(b->isWindowEnabled(), !last);
        QCOMPARE(m.find<frmFinal>() != nullptr, last);
        play::releaseUnloaded();
    }
    QCOMPARE(g.dialogs.texts(), QStringList(outcomes.count(QLatin1Char('T')), QStringLiteral("Tiempo!!!!!!!!!!!")));
    // Every question showed up in its column, and the reveal sound played 36 times.
    QCOMPARE(g.sound.commandsFor(QStringLiteral("Panel.Wav")).count(QStringLiteral("play")), 36);
    QCOMPARE(g.sound.commandsFor(QStringLiteral("Aplauso.Wav")).count(QStringLiteral("Play")),
             1 + int(outcomes.count(QLatin1Char('R'))));  // the character window's applause too
    QCOMPARE(g.sound.commandsFor(QStringLiteral("Baño.Wav")).count(QStringLiteral("Play")), int(outcomes.count(QLatin1Char('W'))));

    frmFinal *f = m.find<frmFinal>();
    QVERIFY(f);
    QCOMPARE(f->lblPuntaje->text(), QStringLiteral("Puntaje Final: $%1.00").arg(score));
    QCOMPARE(f->lblNombre->text(), QStringLiteral("Valeria"));
    QCOMPARE(f->imgMonillo->picture().cacheKey(), m.context().imlPersonajes().pic(6).cacheKey());

    // The honour roll in the file: the last row gave way to the game when it beat it.
    const int lowest = rollBefore.last().section(QLatin1Char('|'), 1).toInt();
    QVERIFY2(score > lowest, "the game is meant to enter the roll");
    QStringList expected = rollBefore.mid(0, 9);
    auto at = std::find_if(expected.begin(), expected.end(),
                           [score](const QString &r) { return r.section(QLatin1Char('|'), 1).toInt() < score; });
    expected.insert(at, QStringLiteral("Valeria|%1").arg(score));
    QCOMPARE(sql.roll(), expected);

    f->cmdPosiciones->click();
    frmRecord *r = m.find<frmRecord>();
    QVERIFY(r);
    QStringList shown;
    for (int i = 0; i < 10; ++i)
        shown << r->lblJugador[size_t(i)]->text() + QLatin1Char('|') + r->lblPuntaje[size_t(i)]->text();
    QCOMPARE(shown, expected);
    QVERIFY(!g.quitStatus.has_value());
}

QTEST_MAIN(TestFullGame)
#include "tst_fullgame.moc"
