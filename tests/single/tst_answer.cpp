// The right and wrong answer windows: sound, animation, the automatic OK, the player's
// OK, closing from the frame, and the end of the game after the thirtieth question.
#include "PlaySteps.h"

#include <QtTest>

class TestAnswer : public QObject {
    Q_OBJECT
private slots:
    void opening_data();
    void opening();
    void framesByNumber_data();
    void framesByNumber();
    void automaticOkAtTheThirtyFifthTick_data();
    void automaticOkAtTheThirtyFifthTick();
    void earlyOkLeavesNoLaterOk_data();
    void earlyOkLeavesNoLaterOk();
    void closingFromTheFrameIsOk_data();
    void closingFromTheFrameIsOk();
    void boardAfterFewerThanThirty();
    void thirtiethQuestionEndsTheGame_data();
    void thirtiethQuestionEndsTheGame();

private:
    static void rightOrWrong()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("Correcto") << true;
        QTest::newRow("Incorrecto") << false;
    }
    // Answers question k of the board and returns the answer window that opened.
    static frmRespuesta *answerQuestion(TestGame &g, frmJuegoSencillo *b, int k, bool right)
    {
        MDITribulon &m = g.mdi();
        b->cmdpregunta[size_t(k)]->click();
        frmPregunta *q = m.find<frmPregunta>();
        if (!q)
            return nullptr;
        const int slot = right ? play::rightSlot(g, q, play::preguntaEn(g, k)) : play::wrongSlot(g, q, play::preguntaEn(g, k));
        q->cmdRes[size_t(slot)]->click();
        return m.find<frmRespuesta>();
    }
    // After an answer window's OK has run: the player chooses the next question, and the
    // OK must not run again behind it, whatever still reaches the old window.
    static void noSecondOk(TestGame &g, frmJuegoSencillo *b, frmRespuesta *old, int next)
    {
        MDITribulon &m = g.mdi();
        b->cmdpregunta[size_t(next)]->click();
        frmPregunta *q = m.find<frmPregunta>();
        QVERIFY(q);
        for (int t = 0; t < 40; ++t)
            old->Timer2_Timer();
        old->cmdAceptar_Click();
        old->Form_QueryUnload();
        QCOMPARE(m.find<frmPregunta>(), q);
        QVERIFY(!b->isWindowEnabled());
        QCOMPARE(play::partida(g).abierta()->boton, next);  // its clock runs
        QCOMPARE(play::partida(g).fase(), Partida::Fase::Pregunta);
    }
};

void TestAnswer::opening_data() { rightOrWrong(); }

void TestAnswer::opening()
{
    // The right or wrong answer window: its sound once, its caption, place, button and pictures, its
    // timer; it stands over the disabled question and board.
    QFETCH(bool, right);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    g.sound.log.clear();
    frmRespuesta *a = answerQuestion(g, b, 3, right);
    QVERIFY(a);
    const QString file = g.folder() + (right ? QStringLiteral("\\Musica\\Aplauso.Wav") : QStringLiteral("\\Musica\\Baño.Wav"));
    QCOMPARE(g.sound.log, QStringList({file + QStringLiteral("|Open"), file + QStringLiteral("|Play")}));
    QCOMPARE(a->windowTitle(), right ? QStringLiteral("Correcto") : QStringLiteral("Incorrecto"));
    QCOMPARE(a->position(), QPoint(300, 267));
    QCOMPARE(a->size(), QSize(301, 180));
    QCOMPARE(a->cmdAceptar->text(), QStringLiteral("Aceptar"));
    QCOMPARE(a->cmdAceptar->geometry(), QRect(184, 64, 105, 25));
    QCOMPARE(a->cmdAceptar->picture().cacheKey(), a->imlAni.pic(QStringLiteral("boton")).cacheKey());
    QCOMPARE(a->imgImagen->picture().cacheKey(), a->imlAni.pic(QStringLiteral("fondo")).cacheKey());
    QCOMPARE(a->picfoto->geometry(), QRect(16, 16, 153, 153));
    QVERIFY(a->picfoto->picture().isNull());
    QCOMPARE(a->intCuadro, qint16(0));
    QCOMPARE(a->intCuenta, qint16(0));
    QVERIFY(a->Timer2.isActive());
    QCOMPARE(a->Timer2.interval(), 100);
    // One answer window, over a disabled question and board.
    QVERIFY(!m.find<frmPregunta>()->isWindowEnabled());
    QVERIFY(!b->isWindowEnabled());
}

void TestAnswer::framesByNumber_data() { rightOrWrong(); }

void TestAnswer::framesByNumber()
{
    // The animation shows frames 1 to 7 by number, one a tick, over and over.
    QFETCH(bool, right);
    TestGame g;
    frmJuegoSencillo *b = play::startRevealed(g);
    frmRespuesta *a = answerQuestion(g, b, 0, right);
    QVERIFY(a);
    for (int t = 1; t <= 30; ++t) {
        a->Timer2_Timer();
        const int frame = (t - 1) % 7 + 1;
        QCOMPARE(a->picfoto->picture().cacheKey(), a->imlAni.pic(frame).cacheKey());
        QCOMPARE(a->intCuadro, qint16(frame % 7));
        QCOMPARE(a->intCuenta, qint16(t));
    }
}

void TestAnswer::automaticOkAtTheThirtyFifthTick_data() { rightOrWrong(); }

void TestAnswer::automaticOkAtTheThirtyFifthTick()
{
    // Without the player, the 35th tick (3.5 s) presses "Aceptar": the board takes over again.
    QFETCH(bool, right);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    frmRespuesta *a = answerQuestion(g, b, 9, right);
    QVERIFY(a);
    for (int t = 0; t < 34; ++t)
        a->Timer2_Timer();
    QVERIFY(a->isLoaded());
    QVERIFY(a->Timer2.isActive());
    QVERIFY(m.find<frmPregunta>());
    QVERIFY(!b->isWindowEnabled());
    a->Timer2_Timer();
    QVERIFY(!a->isLoaded());
    QVERIFY(!a->Timer2.isActive());
    QVERIFY(!m.find<frmRespuesta>());
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(b->isWindowEnabled());
    QVERIFY(g.dialogs.messages.empty());
    noSecondOk(g, b, a, 10);
}

void TestAnswer::earlyOkLeavesNoLaterOk_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("ticks");
    QTest::newRow("right, at once") << true << 0;
    QTest::newRow("wrong, after a second") << false << 10;
    QTest::newRow("right, on the last tick before") << true << 34;
}

void TestAnswer::earlyOkLeavesNoLaterOk()
{
    // "Aceptar" pressed early closes the window at once; no later tick or click does it again.
    QFETCH(bool, right);
    QFETCH(int, ticks);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    frmRespuesta *a = answerQuestion(g, b, 20, right);
    QVERIFY(a);
    for (int t = 0; t < ticks; ++t)
        a->Timer2_Timer();
    a->cmdAceptar->click();
    QVERIFY(!a->Timer2.isActive());
    QVERIFY(!m.find<frmRespuesta>());
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(b->isWindowEnabled());
    noSecondOk(g, b, a, 21);
}

void TestAnswer::closingFromTheFrameIsOk_data() { rightOrWrong(); }

void TestAnswer::closingFromTheFrameIsOk()
{
    // Closing the answer window from its frame counts as "Aceptar", once.
    QFETCH(bool, right);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    frmRespuesta *a = answerQuestion(g, b, 14, right);
    QVERIFY(a);
    a->Timer2_Timer();
    QVERIFY(a->subWindow()->windowFlags() & Qt::WindowCloseButtonHint);
    a->subWindow()->close();
    QVERIFY(!a->Timer2.isActive());
    QVERIFY(!m.find<frmRespuesta>());
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(b->isWindowEnabled());
    QCOMPARE(b->lblPunt->text(), right ? QStringLiteral("$ 500") : QStringLiteral("$ -500"));
    noSecondOk(g, b, a, 15);
    play::releaseUnloaded();
}

void TestAnswer::boardAfterFewerThanThirty()
{
    // After fewer than thirty questions, "Aceptar" leaves the board enabled with the played buttons empty.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    // Twenty-nine played: one more to go.
    QVERIFY(play::playAllBut(g, {11, 22}, 100));
    frmRespuesta *a = answerQuestion(g, b, 11, false);
    QVERIFY(a);
    a->cmdAceptar->click();
    QVERIFY(b->isWindowEnabled());
    QVERIFY(!m.find<frmFinal>());
    QCOMPARE(play::partida(g).jugadas(), 29);
    for (int k = 0; k < 30; ++k) {
        QCOMPARE(b->cmdpregunta[size_t(k)]->isEnabled(), k == 22);
        QCOMPARE(b->cmdpregunta[size_t(k)]->text().isEmpty(), k != 22);
    }
}

void TestAnswer::thirtiethQuestionEndsTheGame_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("ok");  // how the last answer window is closed
    QTest::newRow("right, pressed") << true << "press";
    QTest::newRow("wrong, automatic") << false << "auto";
    QTest::newRow("right, from the frame") << true << "frame";
}

void TestAnswer::thirtiethQuestionEndsTheGame()
{
    // After the thirtieth question, however its answer window closes, the final window opens once over
    // the disabled board.
    QFETCH(bool, right);
    QFETCH(QString, ok);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(play::playAllBut(g, {18}, 800));
    frmRespuesta *a = answerQuestion(g, b, 18, right);
    QVERIFY(a);
    QVERIFY(!m.find<frmFinal>());
    if (ok == QLatin1String("press"))
        a->cmdAceptar->click();
    else if (ok == QLatin1String("frame"))
        a->subWindow()->close();
    else
        for (int t = 0; t < 35; ++t)
            a->Timer2_Timer();
    frmFinal *f = m.find<frmFinal>();
    QVERIFY(f);
    QVERIFY(!b->isWindowEnabled());
    QVERIFY(b->subWindow()->isVisibleTo(&m));
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(!m.find<frmRespuesta>());
    QCOMPARE(f->lblPuntaje->text(), right ? QStringLiteral("Puntaje Final: $1200.00") : QStringLiteral("Puntaje Final: $400.00"));
    // Nothing opens a second final window.
    for (int t = 0; t < 40; ++t)
        a->Timer2_Timer();
    QCOMPARE(m.find<frmFinal>(), f);
    QVERIFY(!b->isWindowEnabled());
}

QTEST_MAIN(TestAnswer)
#include "tst_answer.moc"
