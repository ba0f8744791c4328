// The question window: its contents, the countdown and time-out, the skeleton, coming
// back to the window (nothing starts over) and the score written on the board.
#include "PlaySteps.h"

#include <QMdiArea>
#include <QtTest>
#include <array>
#include <map>

using play::Sql;

class TestQuestion : public QObject {
    Q_OBJECT
private slots:
    void contents();
    void countdownToTimeOut_data();
    void countdownToTimeOut();
    void answerBeforeTheTimeOut_data();
    void answerBeforeTheTimeOut();
    void skeletonFramesByIdentity();
    void figureKeepsItsOwnCount();
    void comingBackChangesNothing_data();
    void comingBackChangesNothing();
    void scoreText_data();
    void scoreText();

private:
    // A revealed board with question k open.
    static frmPregunta *openQuestion(TestGame &g, int k)
    {
        frmJuegoSencillo *b = play::startRevealed(g);
        if (!b)
            return nullptr;
        b->cmdpregunta[size_t(k)]->click();
        return g.mdi().find<frmPregunta>();
    }
};

void TestQuestion::contents()
{
    // The question window: caption, place and size, the question and its four answers in some order
    // (one the right one), the bar at 0, the figure.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmPregunta *q = openQuestion(g, 8);
    QVERIFY(q);
    frmJuegoSencillo *b = m.find<frmJuegoSencillo>();
    QCOMPARE(q->windowTitle(), QStringLiteral("Pregunta"));
    QCOMPARE(q->position(), QPoint(66, 66));
    QCOMPARE(q->size(), QSize(502, 320));
    QVERIFY(!(q->subWindow()->windowFlags() & Qt::WindowCloseButtonHint));  // left by an answer or the time-out
    QCOMPARE(q->lblPregunta1->text(), QStringLiteral("Pregunta"));
    QCOMPARE(q->lblPregunta->geometry(), QRect(40, 48, 409, 33));
    Sql sql(g.databasePath());
    const int id = play::preguntaEn(g, 8);
    QCOMPARE(q->lblPregunta->text(), sql.value(QStringLiteral("SELECT Pregunta FROM Preguntas WHERE IdPregunta = %1").arg(id)));
    const QStringList answers = play::answersOf(g, id);
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(q->cmdRes[size_t(i)]->geometry(), QRect(40, 88 + 40 * i, 33, 33));
        QCOMPARE(q->lblRes[size_t(i)]->geometry(), QRect(88, 88 + 40 * i, 363, 29));
        QCOMPARE(q->cmdRes[size_t(i)]->accessibleName(), QStringLiteral("Respuesta %1").arg(i + 1));
        QVERIFY(q->cmdRes[size_t(i)]->text().isEmpty());
        QCOMPARE(q->cmdRes[size_t(i)]->picture().cacheKey(), q->imlcalaca.pic(QStringLiteral("boton")).cacheKey());
        shown << q->lblRes[size_t(i)]->text();
    }
    QCOMPARE(shown[play::partida(g).abierta()->ranuraCorrecta], answers[0]);
    QStringList sortedShown = shown, sortedAnswers = answers;
    sortedShown.sort();
    sortedAnswers.sort();
    QCOMPARE(sortedShown, sortedAnswers);
    QCOMPARE(q->pbrAvance->geometry(), QRect(24, 256, 449, 25));
    QCOMPARE(q->pbrAvance->minimum(), 0);
    QCOMPARE(q->pbrAvance->maximum(), 100);
    QCOMPARE(q->pbrAvance->value(), 0);
    QCOMPARE(q->imgCalaca->geometry(), QRect(240, 8, 33, 29));
    QCOMPARE(q->imlcalaca.numberOf(q->imgCalaca->picture(), 1, 23), 2);
    QVERIFY(q->tmrCalaca.isActive());
    QCOMPARE(q->tmrCalaca.interval(), 50);
    QVERIFY(q->isWindowEnabled());
    // The bar moves every 50 ms.
    g.clock()->advance(49);
    QCOMPARE(q->pbrAvance->value(), 0);
    g.clock()->advance(1);
    QCOMPARE(q->pbrAvance->value(), 1);
}

void TestQuestion::countdownToTimeOut_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("score");
    QTest::newRow("$500") << 4 << "$ -500";
    QTest::newRow("$100") << 25 << "$ -100";
    QTest::newRow("$300") << 17 << "$ -300";
}

void TestQuestion::countdownToTimeOut()
{
    // The bar fills in 100 ticks of 50 ms; at the 101st the time is up: "Tiempo!!!!!!!!!!!" once, the
    // value off after OK, the board back.
    QFETCH(int, k);
    QFETCH(QString, score);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmPregunta *q = openQuestion(g, k);
    QVERIFY(q);
    frmJuegoSencillo *b = m.find<frmJuegoSencillo>();
    for (int t = 1; t <= 100; ++t) {
        g.clock()->advance(50);
        QCOMPARE(q->pbrAvance->value(), t);
    }
    QVERIFY(g.dialogs.messages.empty());
    QCOMPARE(m.find<frmPregunta>(), q);
    // The 101st tick: both timers stop before the message goes up; the score changes
    // after it is dismissed.
    struct {
        bool skeleton = true, questionOpen = false, boardEnabled = true;
        int bar = 0;
        QString label;
    } whileUp;
    g.dialogs.whileShown = [&] {
        whileUp.skeleton = q->tmrCalaca.isActive();
        whileUp.questionOpen = m.find<frmPregunta>() == q;
        whileUp.boardEnabled = b->isWindowEnabled();
        whileUp.label = b->lblPunt->text();
        // Time passes while the box is up: the clock has stopped.
        g.clock()->advance(2000);
        whileUp.bar = q->pbrAvance->value();
    };
    g.clock()->advance(50);
    g.dialogs.whileShown = nullptr;
    QCOMPARE(whileUp.bar, 100);
    QVERIFY(!whileUp.skeleton);
    QVERIFY(whileUp.questionOpen);
    QVERIFY(!whileUp.boardEnabled);
    QCOMPARE(whileUp.label, QStringLiteral("$ 0000.00"));
    QCOMPARE(g.dialogs.texts(), QStringList{QStringLiteral("Tiempo!!!!!!!!!!!")});
    QCOMPARE(g.dialogs.messages.front().icon, MsgIcon::Critical);
    QCOMPARE(g.dialogs.messages.front().buttons, MsgButtons::Ok);
    QCOMPARE(b->lblPunt->text(), score);
    QCOMPARE(play::partida(g).total(0), -100 * (k % 5 + 1));
    QVERIFY(b->isWindowEnabled());
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(!m.find<frmRespuesta>());
    QVERIFY(!m.find<frmFinal>());
    // Late ticks do nothing more.
    g.clock()->advance(5000);
    q->tmrCalaca_Timer();
    QCOMPARE(g.dialogs.messages.size(), size_t(1));
    QCOMPARE(b->lblPunt->text(), score);
    play::releaseUnloaded();
    QVERIFY(!m.find<frmPregunta>());
    // The board goes on.
    b->cmdpregunta[size_t((k + 1) % 30)]->click();
    QVERIFY(m.find<frmPregunta>());
}

void TestQuestion::answerBeforeTheTimeOut_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("right");
    QTest::newRow("at once, right") << 0 << true;
    QTest::newRow("half way, wrong") << 50 << false;
    QTest::newRow("bar full, right") << 100 << true;
    QTest::newRow("bar full, wrong") << 100 << false;
}

void TestQuestion::answerBeforeTheTimeOut()
{
    // An answer before the 101st tick is scored, stops the clock and the figure and disables the
    // window; no time-out follows.
    QFETCH(int, ticks);
    QFETCH(bool, right);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmPregunta *q = openQuestion(g, 1);
    QVERIFY(q);
    frmJuegoSencillo *b = m.find<frmJuegoSencillo>();
    g.clock()->advance(qint64(ticks) * 50);
    const int slot = right ? play::rightSlot(g, q, play::preguntaEn(g, 1)) : play::wrongSlot(g, q, play::preguntaEn(g, 1));
    q->cmdRes[size_t(slot)]->click();
    QVERIFY(!q->tmrCalaca.isActive());
    QVERIFY(!q->isWindowEnabled());
    QVERIFY(q->subWindow()->isVisibleTo(&m));  // stays behind the answer window
    QCOMPARE(m.find<frmRespuesta>()->windowTitle(), right ? QStringLiteral("Correcto") : QStringLiteral("Incorrecto"));
    QCOMPARE(b->lblPunt->text(), right ? QStringLiteral("$ 200") : QStringLiteral("$ -200"));
    // No time-out follows, however long; a second answer counts nothing.
    g.clock()->advance(6000);
    q->cmdRes_Click((slot + 1) % 4);
    QVERIFY(g.dialogs.messages.empty());
    QCOMPARE(play::partida(g).total(0), right ? 200 : -200);
    QVERIFY(!b->isWindowEnabled());
}

void TestQuestion::skeletonFramesByIdentity()
{
    // The figure runs through frames 2 to 23 and starts over.
    TestGame g;
    frmPregunta *q = openQuestion(g, 0);
    QVERIFY(q);
    auto frame = [q] { return q->imlcalaca.numberOf(q->imgCalaca->picture(), 1, 23); };
    QCOMPARE(frame(), 2);
    QList<int> seen;
    for (int t = 0; t < 46; ++t) {
        q->tmrCalaca_Timer();
        seen << frame();
    }
    QList<int> expected;
    for (int t = 0; t < 46; ++t)
        expected << 2 + (t + 1) % 22;
    QCOMPARE(seen, expected);  // 3 .. 23, 2 .. 23, 2, 3
}

void TestQuestion::figureKeepsItsOwnCount()
{
    // The figure keeps its own count: whatever picture is on show, the next tick shows the frame after
    // the last it showed.
    TestGame g;
    frmPregunta *q = openQuestion(g, 0);
    QVERIFY(q);
    const QPixmap foreign[] = {q->imlcalaca.pic(7).copy(), q->imlcalaca.pic(QStringLiteral("boton")), QPixmap()};
    int expected = 2;
    for (const QPixmap &pm : foreign) {
        for (int t = 0; t < 5; ++t)
            q->tmrCalaca_Timer();
        expected += 5;
        QCOMPARE(q->figura(), expected);
        q->imgCalaca->setPicture(pm);
        q->tmrCalaca_Timer();
        ++expected;
        QCOMPARE(q->figura(), expected);
        QCOMPARE(q->imgCalaca->picture().cacheKey(), q->imlcalaca.pic(expected).cacheKey());
    }
}

void TestQuestion::comingBackChangesNothing_data()
{
    QTest::addColumn<QString>("inFront");  // the window that comes in front of the question
    QTest::newRow("Ayuda") << "ayuda";
    QTest::newRow("Puntajes mas altos") << "puntajes";
    QTest::newRow("Acerca de") << "acerca";
}

void TestQuestion::comingBackChangesNothing()
{
    // Another window in front of the question and the question clicked again: its clock
    // runs on from where it was (the time is up 5 s after it opened), the answers stay in
    // their slots and the figure goes on.
    QFETCH(QString, inFront);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmPregunta *q = openQuestion(g, 2);
    QVERIFY(q);
    auto order = [q] {
        QStringList o;
        for (QLabel *l : q->lblRes)
            o << l->text();
        return o;
    };
    const QStringList first = order();
    g.clock()->advance(51 * 50);
    for (int t = 0; t < 5; ++t)
        q->tmrCalaca_Timer();
    QCOMPARE(q->pbrAvance->value(), 51);
    if (inFront == QLatin1String("ayuda"))
        m.mnuAyudaAyuda->trigger();
    else if (inFront == QLatin1String("puntajes"))
        m.mnuJuegoPuntajes->trigger();
    else
        m.mnuAyudaAcercade->trigger();
    QVERIFY(m.workArea()->activeSubWindow() != q->subWindow());
    m.workArea()->setActiveSubWindow(q->subWindow());
    q->Form_Activate();
    QCOMPARE(order(), first);
    QCOMPARE(q->pbrAvance->value(), 51);
    QCOMPARE(q->figura(), 7);
    g.clock()->advance(49 * 50);
    QCOMPARE(q->pbrAvance->value(), 100);
    QVERIFY(g.dialogs.messages.empty());
    g.clock()->advance(50);
    QCOMPARE(g.dialogs.texts(), QStringList{QStringLiteral("Tiempo!!!!!!!!!!!")});
}

void TestQuestion::scoreText_data()
{
    // Questions answered in turn: button and right (R) or wrong (W).
    QTest::addColumn<QStringList>("plays");
    QTest::addColumn<QStringList>("labels");  // the board's score label after each
    QTest::newRow("right $300") << QStringList{"2R"} << QStringList{"$ 300"};
    QTest::newRow("wrong $300") << QStringList{"7W"} << QStringList{"$ -300"};
    QTest::newRow("back to zero") << QStringList{"0R", "5W"} << QStringList{"$ 100", "$ 0"};
    QTest::newRow("into the negative and back")
        << QStringList{"4W", "13R", "29R"} << QStringList{"$ -500", "$ -100", "$ 400"};
}

void TestQuestion::scoreText()
{
    // The board shows the score as "$ " and the plain number.
    QFETCH(QStringList, plays);
    QFETCH(QStringList, labels);
    TestGame g;
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    for (int i = 0; i < plays.size(); ++i) {
        const int k = plays[i].chopped(1).toInt();
        QVERIFY(play::answer(g, b, k, plays[i].endsWith(QLatin1Char('R'))));
        QCOMPARE(b->lblPunt->text(), labels[i]);
    }
}

QTEST_MAIN(TestQuestion)
#include "tst_question.moc"
