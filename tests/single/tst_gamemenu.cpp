// The game menu during a single-player game: restarting (Yes and No), switching to the
// two-player mode, and when the honour roll can be chosen.
#include "PlaySteps.h"

#include "duo/frmEspera.h"
#include "duo/frmJuegoRed.h"

#include <QtTest>

class TestGameMenu : public QObject {
    Q_OBJECT
private slots:
    void restartYes_data();
    void restartYes();
    void restartNoTouchesNothing();
    void twoPlayerModeDuringAGame_data();
    void twoPlayerModeDuringAGame();
    void rollOnlyAfterTheCharacterWindow_data();
    void rollOnlyAfterTheCharacterWindow();

private:
    // Brings a fresh game to a stage: "ready", "question", "answer" or "final".
    static frmJuegoSencillo *reach(TestGame &g, const QString &stage)
    {
        MDITribulon &m = g.mdi();
        frmJuegoSencillo *b = play::startRevealed(g);
        if (!b || stage == QLatin1String("ready"))
            return b;
        if (stage == QLatin1String("final"))
            return play::finishWith(g, b, 600) ? b : nullptr;
        b->cmdpregunta[2]->click();
        frmPregunta *q = m.find<frmPregunta>();
        if (!q)
            return nullptr;
        if (stage == QLatin1String("answer"))
            q->cmdRes[size_t(play::wrongSlot(g, q, play::preguntaEn(g, 2)))]->click();
        return b;
    }
    static void stages()
    {
        QTest::addColumn<QString>("stage");
        QTest::newRow("board ready") << "ready";
        QTest::newRow("question open") << "question";
        QTest::newRow("answer window open") << "answer";
        QTest::newRow("final window open") << "final";
    }
};

void TestGameMenu::restartYes_data() { stages(); }

void TestGameMenu::restartYes()
{
    // "Reiniciar Juego" answered Yes ends the game with all its windows, whatever stage, and opens the
    // character window; a new game scores anew.
    QFETCH(QString, stage);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = reach(g, stage);
    QVERIFY(b);
    frmPregunta *q = m.find<frmPregunta>();
    frmRespuesta *a = m.find<frmRespuesta>();
    QCOMPARE(q != nullptr, stage == QLatin1String("question") || stage == QLatin1String("answer"));
    QCOMPARE(m.find<frmFinal>() != nullptr, stage == QLatin1String("final"));
    g.dialogs.answers.push_back(MsgResult::Yes);
    m.mnuJuegoReiniciarJuego->trigger();
    QCOMPARE(g.dialogs.texts(), QStringList{QStringLiteral("¿Está seguro que desea reiniciar el juego?")});
    QCOMPARE(g.dialogs.messages.front().icon, MsgIcon::Question);
    QCOMPARE(g.dialogs.messages.front().buttons, MsgButtons::YesNo);
    QVERIFY(!m.find<frmJuegoSencillo>());
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(!m.find<frmRespuesta>());
    // The final window goes with its game: the next game's end opens a final window of its
    // own, which enters that game's score in the honour roll.
    QVERIFY(!m.find<frmFinal>());
    if (q)
        QVERIFY(!q->tmrCalaca.isActive());
    if (a)
        QVERIFY(!a->Timer2.isActive());
    g.clock()->advance(10000);  // no question's clock runs out later
    QCOMPARE(g.dialogs.messages.size(), size_t(1));
    frmPersonajes *p = m.find<frmPersonajes>();
    QVERIFY(p);
    QCOMPARE(p->cboPersonajes->currentIndex(), -1);
    QVERIFY(!m.mnuJuegoReiniciarJuego->isEnabled());
    QCOMPARE(m.panel(QStringLiteral("Estado")), QStringLiteral("Selección de personajes"));
    QVERIFY(!m.bolRed());
    play::releaseUnloaded();
    // A new game with a new score.
    frmJuegoSencillo *nb = play::chooseCharacter(g, 1, QStringLiteral("Otro"));
    QVERIFY(nb);
    QCOMPARE(nb->lblPunt->text(), QStringLiteral("$ 0000.00"));
    QCOMPARE(play::partida(g).jugadas(), 0);
}

void TestGameMenu::restartNoTouchesNothing()
{
    // "Reiniciar Juego" answered No changes nothing: the question and its clock go on.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(play::answer(g, b, 7, true));
    b->cmdpregunta[9]->click();
    frmPregunta *q = m.find<frmPregunta>();
    QVERIFY(q);
    g.clock()->advance(20 * 50);
    g.dialogs.answers.push_back(MsgResult::No);
    m.mnuJuegoReiniciarJuego->trigger();
    QCOMPARE(g.dialogs.messages.size(), size_t(1));
    QCOMPARE(m.find<frmJuegoSencillo>(), b);
    QCOMPARE(m.find<frmPregunta>(), q);
    QVERIFY(!m.find<frmPersonajes>());
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 300"));
    QCOMPARE(play::partida(g).jugadas(), 2);
    QVERIFY(!b->isWindowEnabled());
    QVERIFY(q->tmrCalaca.isActive());
    QCOMPARE(q->pbrAvance->value(), 20);
    QVERIFY(m.mnuJuegoReiniciarJuego->isEnabled());
    // The question goes on to its end.
    g.clock()->advance(81 * 50);
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ -200"));
}

void TestGameMenu::twoPlayerModeDuringAGame_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("question open") << "question";
    QTest::newRow("final window open") << "final";
}

void TestGameMenu::twoPlayerModeDuringAGame()
{
    // "Iniciar juego en red" during a game closes it with its windows; the character window then leads
    // to the connection window.
    QFETCH(QString, stage);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = reach(g, stage);
    QVERIFY(b);
    frmFinal *f = m.find<frmFinal>();
    frmPregunta *q = m.find<frmPregunta>();
    QCOMPARE(f != nullptr, stage == QLatin1String("final"));
    m.mnuJuegoRed->trigger();
    QVERIFY(g.dialogs.messages.empty());
    QVERIFY(!m.find<frmJuegoSencillo>());
    QVERIFY(!m.find<frmFinal>());
    QVERIFY(!m.find<frmPregunta>());
    if (f)
        QVERIFY(!f->tmrFuego.isActive());
    g.clock()->advance(10000);  // no question's clock runs out later
    QVERIFY(g.dialogs.messages.empty());
    QVERIFY(m.find<frmPersonajes>());
    QVERIFY(m.mnuJuegoIniciar->isVisible());
    QVERIFY(!m.mnuJuegoReiniciarJuego->isVisible());
    QVERIFY(m.bolRed());
    play::releaseUnloaded();
    // The character window now leads to the connection window, not to a board.
    QVERIFY(!play::chooseCharacter(g, 0, QStringLiteral("Ana")));
    QVERIFY(m.find<frmEspera>());
    QVERIFY(m.find<frmJuegoRed>());
    // "Iniciar Juego" is offered again, closes the two-player windows and starts a
    // single-player game.
    m.mnuJuegoIniciar->trigger();
    QVERIFY(!m.bolRed());
    QVERIFY(!m.find<frmEspera>());
    QVERIFY(!m.find<frmJuegoRed>());
    QVERIFY(play::chooseCharacter(g, 0, QStringLiteral("Ana")));
}

void TestGameMenu::rollOnlyAfterTheCharacterWindow_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("program start") << QStringList{} << false;
    QTest::newRow("after Ayuda") << QStringList{"ayuda"} << false;
    QTest::newRow("after Acerca de") << QStringList{"acerca"} << false;
    QTest::newRow("after Iniciar Juego") << QStringList{"iniciar"} << true;
    QTest::newRow("after Iniciar juego en red") << QStringList{"red"} << true;
    QTest::newRow("character window closed again") << QStringList{"iniciar", "aceptar"} << true;
}

void TestGameMenu::rollOnlyAfterTheCharacterWindow()
{
    // "Puntajes mas altos" is enabled from the first character window on, not before.
    QFETCH(QStringList, steps);
    QFETCH(bool, enabled);
    TestGame g;
    MDITribulon &m = g.mdi();
    QVERIFY(g.steps(steps));
    QCOMPARE(m.mnuJuegoPuntajes->isEnabled(), enabled);
    m.mnuJuegoPuntajes->trigger();
    QCOMPARE(m.find<frmRecord>() != nullptr, enabled);
}

QTEST_MAIN(TestGameMenu)
#include "tst_gamemenu.moc"
