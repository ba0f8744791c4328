// The single-player game at the keyboard: 1 to 4 and A to D press the answer buttons top to
// bottom, Enter and Space accept the answer window, the arrows move on the board and Enter
// opens a question; and more time to answer, which keeps the game out of the honour roll.
#include "PlaySteps.h"

#include <QKeyEvent>
#include <QComboBox>
#include <QtTest>

using play::Sql;

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void enterAcceptsTheCharacter();
    void answerKeys_data();
    void answerKeys();
    void answerKeysDoNothingOnceAnswered();
    void enterOrSpaceAcceptsOnce_data();
    void enterOrSpaceAcceptsOnce();
    void arrowsAndEnterOnTheBoard();
    void moreTimeToAnswer_data();
    void moreTimeToAnswer();
};

namespace {
void press(QWidget *w, int key, bool autoRepeat = false)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

frmPregunta *openQuestion(TestGame &g, int k)
{
    play::startRevealed(g);
    play::partida(g).elegir(0, k);
    return g.mdi().find<frmPregunta>();
}
} // namespace

void TestKeys::enterAcceptsTheCharacter()
{
    // In the character window the arrows choose and Enter goes on to the name, as "Aceptar" does.
    TestGame g;
    g.mdi().mnuJuegoIniciar->trigger();
    frmPersonajes *p = g.mdi().find<frmPersonajes>();
    QVERIFY(p);
    press(p, Qt::Key_Return);  // nobody chosen yet: told so
    QCOMPARE(g.dialogs.texts().value(0), QStringLiteral("No ha elejido a su personaje"));
    p->cboPersonajes->setCurrentIndex(4);
    p->cboPersonajes_Click();
    press(p, Qt::Key_Return);
    QCOMPARE(g.dialogs.prompts, QStringList{QStringLiteral("Escriba su nombre")});
    QVERIFY(g.mdi().juegoSencillo());
}

void TestKeys::answerKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("slot");
    QTest::newRow("1") << int(Qt::Key_1) << 0;
    QTest::newRow("2") << int(Qt::Key_2) << 1;
    QTest::newRow("3") << int(Qt::Key_3) << 2;
    QTest::newRow("4") << int(Qt::Key_4) << 3;
    QTest::newRow("A") << int(Qt::Key_A) << 0;
    QTest::newRow("B") << int(Qt::Key_B) << 1;
    QTest::newRow("C") << int(Qt::Key_C) << 2;
    QTest::newRow("D") << int(Qt::Key_D) << 3;
}

void TestKeys::answerKeys()
{
    // A key answers with the button at its place, as a click on that button would.
    QFETCH(int, key);
    QFETCH(int, slot);
    TestGame g;
    frmPregunta *q = openQuestion(g, 7);
    QVERIFY(q);
    QCOMPARE(q->lblTecla[size_t(slot)]->text(), QString::number(slot + 1));  // shown beside its button
    const int correcta = play::partida(g).abierta()->ranuraCorrecta;
    press(q, key);
    frmRespuesta *r = g.mdi().find<frmRespuesta>();
    QVERIFY(r);
    QCOMPARE(r->kind().caption, slot == correcta ? QStringLiteral("Correcto") : QStringLiteral("Incorrecto"));
    QCOMPARE(play::partida(g).total(0), slot == correcta ? 300 : -300);
}

void TestKeys::answerKeysDoNothingOnceAnswered()
{
    // A held key (auto-repeat) never answers, nor does a second key once the question is answered.
    TestGame g;
    frmPregunta *q = openQuestion(g, 0);
    QVERIFY(q);
    press(q, Qt::Key_1, true);
    QVERIFY(!g.mdi().find<frmRespuesta>());
    press(q, Qt::Key_1);
    const int total = play::partida(g).total(0);
    QVERIFY(total == 100 || total == -100);
    press(q, Qt::Key_2);
    press(q, Qt::Key_3);
    QCOMPARE(play::partida(g).total(0), total);
}

void TestKeys::enterOrSpaceAcceptsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestKeys::enterOrSpaceAcceptsOnce()
{
    // Enter or Space in the answer window goes back to the board; a second press finds no window.
    QFETCH(int, key);
    TestGame g;
    frmPregunta *q = openQuestion(g, 3);
    QVERIFY(q);
    press(q, Qt::Key_1);
    frmRespuesta *r = g.mdi().find<frmRespuesta>();
    QVERIFY(r);
    QSignalSpy aceptado(r, &frmRespuesta::aceptado);
    press(r, key);
    QCOMPARE(aceptado.count(), 1);
    press(r, key);
    QCOMPARE(aceptado.count(), 1);
    QVERIFY(!g.mdi().find<frmPregunta>());
    QVERIFY(g.mdi().find<frmJuegoSencillo>()->isWindowEnabled());
}

void TestKeys::arrowsAndEnterOnTheBoard()
{
    // The arrows move the focus over the questions still to play (wrapping around), Enter opens the focused one.
    TestGame g;
    g.mdi().show();
    g.mdi().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.mdi()));
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    QApplication::processEvents();
    QVERIFY(b->cmdpregunta[0]->hasFocus());  // the first question, once the board is revealed
    auto focused = [b] {
        for (int k = 0; k < 30; ++k)
            if (b->cmdpregunta[size_t(k)]->hasFocus())
                return k;
        return -1;
    };
    press(b->cmdpregunta[0], Qt::Key_Down);
    QCOMPARE(focused(), 1);
    press(b->cmdpregunta[1], Qt::Key_Right);
    QCOMPARE(focused(), 6);
    press(b->cmdpregunta[6], Qt::Key_Up);
    QCOMPARE(focused(), 5);
    press(b->cmdpregunta[5], Qt::Key_Left);
    QCOMPARE(focused(), 0);
    press(b->cmdpregunta[0], Qt::Key_Left);
    QCOMPARE(focused(), 25);  // around the board
    press(b->cmdpregunta[25], Qt::Key_Return);
    QVERIFY(g.mdi().find<frmPregunta>());
    QVERIFY(play::partida(g).jugada(25));
    // Back on the board, a played question is stepped over.
    press(g.mdi().find<frmPregunta>(), Qt::Key_1);
    press(g.mdi().find<frmRespuesta>(), Qt::Key_Return);
    b->cmdpregunta[20]->setFocus();
    press(b->cmdpregunta[20], Qt::Key_Right);
    QCOMPARE(focused(), 0);
}

void TestKeys::moreTimeToAnswer_data()
{
    QTest::addColumn<int>("segundos");
    QTest::addColumn<bool>("alCuadro");
    QTest::newRow("5 s, the game's own") << 5 << true;
    QTest::newRow("10 s") << 10 << false;
    QTest::newRow("60 s") << 60 << false;
}

void TestKeys::moreTimeToAnswer()
{
    // The chosen time runs the question's clock; only a game at 5 s enters the honour roll, and the final window says so otherwise.
    QFETCH(int, segundos);
    QFETCH(bool, alCuadro);
    TestGame g;
    g.mdi().setSegundosParaContestar(segundos);
    frmPregunta *q = openQuestion(g, 0);
    QVERIFY(q);
    QCOMPARE(q->pbrAvance->maximum(), segundos * Partida::kTicksPorSegundo);
    g.clock()->advance(qint64(segundos) * 1000 - 100);
    QVERIFY(!g.dialogs.texts().contains(QStringLiteral("Tiempo!!!!!!!!!!!")));
    g.clock()->advance(200);
    QVERIFY(g.dialogs.texts().contains(QStringLiteral("Tiempo!!!!!!!!!!!")));
    QCOMPARE(play::partida(g).total(0), -100);
    QVERIFY(!g.mdi().find<frmRespuesta>());  // the time-out's box, and back to the board

    QVERIFY(play::playAllBut(g, {}, 3000));
    frmFinal *f = g.mdi().find<frmFinal>();
    QVERIFY(f);
    QCOMPARE(f->lblSinCuadro->isVisibleTo(f), !alCuadro);
    QCOMPARE(f->lblSinCuadro->text(), QStringLiteral("Con más tiempo para contestar, este juego no entra en los puntajes más altos."));
    // The roll's best was 1000 before this game.
    const double top = Sql(g.databasePath()).value(QStringLiteral("SELECT MAX(Puntaje) FROM Record")).toDouble();
    QCOMPARE(qRound(top), alCuadro ? 3000 : 1000);
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
