// The final score window: the score text, the honour-roll entry (also when the database
// refuses it), the fireworks and the three ways on.
#include "PlaySteps.h"

#include <QtTest>

using play::Sql;

namespace {
const QStringList kInitialRoll = {"Benja|1000", "Sole|900", "Nico|800", "Pili|700", "Joaquín|600",
                                  "Mafe|500",   "Toño|400", "Gabi|300", "Rami|200", "Conchi|100"};

// The initial roll with its last row replaced and `entry` at position `at`.
QStringList rollWith(const QString &entry, int at)
{
    QStringList r = kInitialRoll.mid(0, 9);
    r.insert(at, entry);
    return r;
}

// Counts the rows the game writes to the honour roll.
void countWrites(Sql &sql)
{
    sql.exec(QStringLiteral("CREATE TABLE Escrituras (n INTEGER)"));
    sql.exec(QStringLiteral("CREATE TRIGGER CuentaEscrituras AFTER UPDATE ON Record BEGIN "
                            "INSERT INTO Escrituras VALUES (1); END"));
}
int writes(Sql &sql) { return sql.value(QStringLiteral("SELECT COUNT(*) FROM Escrituras")).toInt(); }
} // namespace

class TestFinal : public QObject {
    Q_OBJECT
private slots:
    void window_data();
    void window();
    void honourRoll_data();
    void honourRoll();
    void failedWriteLeavesTheRoll();
    void twoGamesInARow_data();
    void twoGamesInARow();
    void fireworks();
    void newGame();
    void salirEndsTheProgram();
    void rollFromTheFinalWindow();
};

void TestFinal::window_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");
    // A whole game ends on an even number of hundreds.
    QTest::newRow("positive") << 1600 << "Puntaje Final: $1600.00";
    QTest::newRow("zero") << 0 << "Puntaje Final: $0.00";
    QTest::newRow("negative") << -400 << "Puntaje Final: $-400.00";
    QTest::newRow("no thousands separator") << 8600 << "Puntaje Final: $8600.00";
}

void TestFinal::window()
{
    // The final window shows the player's picture, name and final score, laid out with its buttons and
    // fireworks.
    QFETCH(int, total);
    QFETCH(QString, text);
    TestGame g;
    MDITribulon &m = g.mdi();
    frmFinal *f = play::gameEndingWith(g, total, 6, QStringLiteral("Marce"));
    QVERIFY(f);
    QCOMPARE(f->lblPuntaje->text(), text);
    QCOMPARE(f->lblNombre->text(), QStringLiteral("Marce"));
    QCOMPARE(f->imgMonillo->picture().cacheKey(), m.context().imlPersonajes().pic(7).cacheKey());
    QCOMPARE(f->imgFondo->picture().cacheKey(), m.context().imlPersonajes().pic(QStringLiteral("fondo")).cacheKey());
    QCOMPARE(f->windowTitle(), QStringLiteral("Fin del juego"));
    QCOMPARE(f->lblFin->text(), QStringLiteral("Fin del juego"));
    QCOMPARE(f->position(), QPoint(0, 0));
    QCOMPARE(f->subWindow()->width(), 601);
    QCOMPARE(f->height(), 333);
    QVERIFY(f->cmdSalir->geometry().right() < f->width());  // the buttons still fit
    QVERIFY(!(f->subWindow()->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(f->cmdPosiciones->text(), QStringLiteral("&Ver tabla de posiciones"));
    QCOMPARE(f->cmdReiniciar->text(), QStringLiteral("&Reiniciar juego"));
    QCOMPARE(f->cmdSalir->text(), QStringLiteral("&Salir"));
    QCOMPARE(f->cmdPosiciones->geometry(), QRect(224, 232, 113, 33));
    QCOMPARE(f->cmdReiniciar->geometry(), QRect(352, 232, 113, 33));
    QCOMPARE(f->cmdSalir->geometry(), QRect(480, 232, 113, 33));
    QCOMPARE(f->imgFuego[0]->geometry(), QRect(24, 16, 81, 73));
    QCOMPARE(f->imgFuego[1]->geometry(), QRect(504, 16, 81, 73));
    QVERIFY(f->tmrFuego.isActive());
    QCOMPARE(f->tmrFuego.interval(), 20);
    QVERIFY(!m.find<frmJuegoSencillo>()->isWindowEnabled());
    QVERIFY(g.dialogs.messages.empty());
}

void TestFinal::honourRoll_data()
{
    QTest::addColumn<QString>("setup");  // SQL run on the database before the game
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("roll");
    // Whole games end on even hundreds; the last row is set where a case needs it.
    auto lastAt = [](int score) { return QStringLiteral("UPDATE Record SET Puntaje = %1 WHERE Jugador = 'Conchi'").arg(score); };
    auto rollEndingWith = [](int score) {
        QStringList r = kInitialRoll;
        r.last() = QStringLiteral("Conchi|%1").arg(score);
        return r;
    };
    QTest::newRow("equal to the lowest") << lastAt(0) << 0 << rollEndingWith(0);
    QTest::newRow("below every score") << QString() << -200 << kInitialRoll;
    QTest::newRow("100 more than the lowest") << QString() << 200 << rollWith("Ana|200", 9);
    QTest::newRow("between two rows") << lastAt(-100) << 0 << rollWith("Ana|0", 9);
    QTest::newRow("best of all") << QString() << 2600 << rollWith("Ana|2600", 0);
    QTest::newRow("negative, above a lower last row") << lastAt(-500) << -400 << rollWith("Ana|-400", 9);
    QTest::newRow("negative, equal to the last row") << lastAt(-400) << -400 << rollEndingWith(-400);
    QTest::newRow("negative, below the last row") << lastAt(-500) << -600 << rollEndingWith(-500);
}

void TestFinal::honourRoll()
{
    // A final total enters the honour roll when it beats the lowest kept, once; equal or lower leaves
    // the roll alone.
    QFETCH(QString, setup);
    QFETCH(int, total);
    QFETCH(QStringList, roll);
    TestGame g;
    MDITribulon &m = g.mdi();
    Sql sql(g.databasePath());
    QCOMPARE(sql.roll(), kInitialRoll);
    if (!setup.isEmpty())
        sql.exec(setup);
    countWrites(sql);
    frmFinal *f = play::gameEndingWith(g, total);
    QVERIFY(f);
    QCOMPARE(sql.roll(), roll);
    const int expectedWrites = roll.contains(QStringLiteral("Ana|%1").arg(total)) ? 1 : 0;
    QCOMPARE(writes(sql), expectedWrites);
    QCOMPARE(play::partida(g).entradaAlCuadro(), expectedWrites == 1 ? Partida::Entrada::Entro : Partida::Entrada::NoEntro);
    // Nothing else while the window is open writes again.
    m.context().show<frmFinal>();
    for (int t = 0; t < 50; ++t)
        f->tmrFuego_Timer();
    f->cmdPosiciones->click();
    m.context().show<frmFinal>();
    QCOMPARE(writes(sql), expectedWrites);
    QVERIFY(g.dialogs.messages.empty());
}

void TestFinal::failedWriteLeavesTheRoll()
{
    // The database refuses the write: a clear message, the roll as it was, and the game goes on.
    TestGame g;
    MDITribulon &m = g.mdi();
    Sql sql(g.databasePath());
    sql.exec(QStringLiteral("CREATE TRIGGER CuadroCerrado BEFORE UPDATE ON Record BEGIN "
                            "SELECT RAISE(ABORT, 'el cuadro de honor no admite cambios'); END"));
    frmFinal *f = play::gameEndingWith(g, 1000);
    QVERIFY(f);
    QCOMPARE(g.dialogs.messages.size(), size_t(1));
    QVERIFY2(g.dialogs.messages.front().text.startsWith(
                 QStringLiteral("No se pudo guardar su puntaje en el cuadro de honor; el cuadro queda como estaba.")),
             qPrintable(g.dialogs.messages.front().text));
    // SQLite's English words stay out of the box.
    QVERIFY(!g.dialogs.messages.front().text.contains(QStringLiteral("el cuadro de honor no admite cambios")));
    QCOMPARE(g.dialogs.messages.front().icon, MsgIcon::Exclamation);
    QCOMPARE(play::partida(g).entradaAlCuadro(), Partida::Entrada::Fallo);
    QCOMPARE(sql.roll(), kInitialRoll);
    QCOMPARE(f->lblPuntaje->text(), QStringLiteral("Puntaje Final: $1000.00"));
    QVERIFY(!g.quitStatus.has_value());
    // The roll window shows the rows as they are.
    f->cmdPosiciones->click();
    frmRecord *r = m.find<frmRecord>();
    QVERIFY(r);
    QCOMPARE(r->lblJugador[9]->text(), QStringLiteral("Conchi"));
    QCOMPARE(r->lblPuntaje[1]->text(), QStringLiteral("900"));
    r->cmdAceptar->click();
    // And a new game can be played and entered once the database takes writes again.
    sql.exec(QStringLiteral("DROP TRIGGER CuadroCerrado"));
    f->cmdReiniciar->click();
    frmJuegoSencillo *b = play::chooseCharacter(g, 1, QStringLiteral("Beto"));
    QVERIFY(b);
    play::reveal(b);
    QVERIFY(play::finishWith(g, b, 2000));
    QCOMPARE(sql.roll(), rollWith("Beto|2000", 0));
    QCOMPARE(g.dialogs.messages.size(), size_t(1));
}

void TestFinal::twoGamesInARow_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("afterFirst");
    QTest::addColumn<QStringList>("afterSecond");
    // Equal scores stand in the order their rows were stored (Conchi's row is the last).
    QStringList both = rollWith("Ana|600", 5);
    both.removeLast();
    both.insert(8, QStringLiteral("Beto|400"));
    QTest::newRow("both enter, the first stays") << 600 << 400 << rollWith("Ana|600", 5) << both;
    QTest::newRow("the second pushes the first out") << 200 << 400 << rollWith("Ana|200", 9) << rollWith("Beto|400", 7);
    QTest::newRow("the second ties the last row") << 600 << 200 << rollWith("Ana|600", 5) << rollWith("Ana|600", 5);
}

void TestFinal::twoGamesInARow()
{
    // Each game's final total is entered once, in its own final window, against the roll as the last
    // game left it.
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, afterFirst);
    QFETCH(QStringList, afterSecond);
    TestGame g;
    MDITribulon &m = g.mdi();
    Sql sql(g.databasePath());
    countWrites(sql);
    frmFinal *f = play::gameEndingWith(g, first);
    QVERIFY(f);
    QCOMPARE(sql.roll(), afterFirst);
    f->cmdReiniciar->click();
    frmJuegoSencillo *b = play::chooseCharacter(g, 3, QStringLiteral("Beto"));
    QVERIFY(b);
    QCOMPARE(b->lblPunt->text(), QStringLiteral("$ 0000.00"));
    QCOMPARE(play::partida(g).total(0), 0);
    play::reveal(b);
    frmFinal *f2 = play::finishWith(g, b, second);
    QVERIFY(f2);
    QVERIFY(f2->isLoaded());
    QCOMPARE(f2->lblNombre->text(), QStringLiteral("Beto"));
    QCOMPARE(sql.roll(), afterSecond);
    QCOMPARE(writes(sql), 1 + (afterSecond != afterFirst ? 1 : 0));
    QCOMPARE(m.find<frmFinal>(), f2);
}

void TestFinal::fireworks()
{
    // Both fireworks show frames 1 to 19, the same frame, one every tick, over and over.
    TestGame g;
    frmFinal *f = play::gameEndingWith(g, 400);
    QVERIFY(f);
    QCOMPARE(f->intFuego, qint16(0));
    for (int t = 1; t <= 40; ++t) {
        f->tmrFuego_Timer();
        const int frame = (t - 1) % 19 + 1;
        QCOMPARE(f->imlFuego.numberOf(f->imgFuego[0]->picture(), 1, 19), frame);
        QCOMPARE(f->imgFuego[1]->picture().cacheKey(), f->imgFuego[0]->picture().cacheKey());
        QCOMPARE(f->intFuego, qint16(t % 19));
    }
    QCOMPARE(f->imgFuego[0]->geometry(), QRect(24, 16, 81, 73));
}

void TestFinal::newGame()
{
    // "Reiniciar juego" closes the game with its windows and opens the character window; the next game
    // is single-player with a fresh score.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmFinal *f = play::gameEndingWith(g, 400);
    QVERIFY(f);
    frmJuegoSencillo *b = m.find<frmJuegoSencillo>();
    f->cmdReiniciar->click();
    QVERIFY(!m.find<frmJuegoSencillo>());
    QVERIFY(!m.find<frmPregunta>());
    QVERIFY(!m.find<frmFinal>());
    QVERIFY(!f->tmrFuego.isActive());
    QVERIFY(!b->subWindow()->isVisibleTo(&m));
    frmPersonajes *p = m.find<frmPersonajes>();
    QVERIFY(p);
    QVERIFY(p->subWindow()->isVisibleTo(&m));
    QCOMPARE(p->cboPersonajes->currentIndex(), -1);
    QCOMPARE(m.panel(QStringLiteral("Estado")), QStringLiteral("Selección de personajes"));
    QVERIFY(!m.mnuJuegoReiniciarJuego->isEnabled());
    QVERIFY(!m.bolRed());
    play::releaseUnloaded();
    QVERIFY(!m.find<frmFinal>());
    // The next game is a single-player game again, with a fresh score.
    frmJuegoSencillo *nb = play::chooseCharacter(g, 2, QStringLiteral("Sol"));
    QVERIFY(nb);
    QCOMPARE(play::partida(g).total(0), 0);
    QCOMPARE(nb->lblPunt->text(), QStringLiteral("$ 0000.00"));
    QVERIFY(nb->tmrmuestra.isActive());
    QVERIFY(g.dialogs.messages.empty());
}

void TestFinal::salirEndsTheProgram()
{
    // "Salir" ends the program at once, with status 0 and no question.
    TestGame g;
    frmFinal *f = play::gameEndingWith(g, 400);
    QVERIFY(f);
    QVERIFY(!g.quitStatus.has_value());
    f->cmdSalir->click();
    QCOMPARE(g.quitStatus, std::optional<int>(0));
    QVERIFY(g.dialogs.messages.empty());
}

void TestFinal::rollFromTheFinalWindow()
{
    // "Ver tabla de posiciones" shows the roll with the new entry; the final window stays.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmFinal *f = play::gameEndingWith(g, 1000);
    QVERIFY(f);
    f->cmdPosiciones->click();
    frmRecord *r = m.find<frmRecord>();
    QVERIFY(r);
    QCOMPARE(m.find<frmFinal>(), f);
    QVERIFY(f->tmrFuego.isActive());
    QCOMPARE(r->lblJugador[1]->text(), QStringLiteral("Ana"));
    QCOMPARE(r->lblPuntaje[1]->text(), QStringLiteral("1000"));
    QCOMPARE(r->lblPuntaje[9]->text(), QStringLiteral("200"));
}

QTEST_MAIN(TestFinal)
#include "tst_final.moc"
