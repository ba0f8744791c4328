// The honour roll window: the ten rows as read on load, the score texts, the lamp ring,
// and rows that stay as they were read while the window is open.
#include "PlaySteps.h"

#include <QtTest>

using play::Sql;

class TestRecord : public QObject {
    Q_OBJECT
private slots:
    void tenRowsBestFirst();
    void scoreTexts_data();
    void scoreTexts();
    void lampPositions_data();
    void lampPositions();
    void oneLightGoesRound();
    void openRollKeepsItsRows();

private:
    static frmRecord *openFromMenu(TestGame &g)
    {
        g.mdi().mnuJuegoIniciar->trigger();
        g.mdi().mnuJuegoPuntajes->trigger();
        return g.mdi().find<frmRecord>();
    }
    static QStringList shownRows(const frmRecord *r)
    {
        QStringList out;
        for (int i = 0; i < 10; ++i)
            out << r->lblJugador[size_t(i)]->text() + QLatin1Char('|') + r->lblPuntaje[size_t(i)]->text();
        return out;
    }
};

void TestRecord::tenRowsBestFirst()
{
    // The honour roll shows its ten rows best first, as stored.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmRecord *r = openFromMenu(g);
    QVERIFY(r);
    Sql sql(g.databasePath());
    QCOMPARE(shownRows(r), sql.roll());
    QCOMPARE(r->lblJugador[0]->text(), QStringLiteral("Benja"));
    QCOMPARE(r->lblPuntaje[0]->text(), QStringLiteral("1000"));
    QCOMPARE(r->lblPuntaje[9]->text(), QStringLiteral("100"));
    QCOMPARE(r->windowTitle(), QStringLiteral("Mejores jugadores"));
    QCOMPARE(r->position(), QPoint(20, 20));
    QCOMPARE(r->subWindow()->size(), QSize(449, 420));
    QVERIFY(!(r->subWindow()->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(r->lblEncabezado->text(), QStringLiteral("Cuadro de honor de Tribulon!"));
    QCOMPARE(r->lblNombre->text(), QStringLiteral("Jugador"));
    QCOMPARE(r->lblPunta0->text(), QStringLiteral("Puntaje"));
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(r->lblJugador[size_t(i)]->geometry(), QRect(90, 93 + 24 * i, 129, 17));
        QCOMPARE(r->lblPuntaje[size_t(i)]->geometry(), QRect(226, 93 + 24 * i, 129, 17));
    }
    QCOMPARE(r->cmdAceptar->text(), QStringLiteral("&Aceptar"));
    QCOMPARE(r->cmdAceptar->geometry(), QRect(168, 336, 105, 17));
    QCOMPARE(r->imgFondo->picture().cacheKey(), m.context().imlPersonajes().pic(QStringLiteral("fondo")).cacheKey());
    QVERIFY(r->tmrLuz.isActive());
    QCOMPARE(r->tmrLuz.interval(), 10);
    // Showing it again only brings it forward; Aceptar closes it.
    m.mnuJuegoPuntajes->trigger();
    QCOMPARE(m.find<frmRecord>(), r);
    r->cmdAceptar->click();
    QVERIFY(!m.find<frmRecord>());
    QVERIFY(!r->tmrLuz.isActive());
}

void TestRecord::scoreTexts_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << "UPDATE Record SET Puntaje = 0 WHERE Jugador = 'Conchi'" << 9 << "0";
    QTest::newRow("negative") << "UPDATE Record SET Puntaje = -300 WHERE Jugador = 'Conchi'" << 9 << "-300";
    QTest::newRow("no thousands separator") << "UPDATE Record SET Puntaje = 12500 WHERE Jugador = 'Rami'" << 0 << "12500";
    QTest::newRow("a million, written out") << "UPDATE Record SET Puntaje = 1000000 WHERE Jugador = 'Pili'" << 0
                                            << "1000000";
}

void TestRecord::scoreTexts()
{
    // Scores show as plain numbers: no sign for positives, a minus for negatives, no decimals.
    QFETCH(QString, setup);
    QFETCH(int, row);
    QFETCH(QString, text);
    TestGame g;
    {
        Sql sql(g.databasePath());
        sql.exec(setup);
    }
    frmRecord *r = openFromMenu(g);
    QVERIFY(r);
    QCOMPARE(r->lblPuntaje[size_t(row)]->text(), text);
    Sql sql(g.databasePath());
    QCOMPARE(shownRows(r), sql.roll());
}

void TestRecord::lampPositions_data()
{
    QTest::addColumn<int>("lamp");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("0, top-left corner") << 0 << QPoint(16, 8);
    QTest::newRow("1") << 1 << QPoint(40, 8);
    QTest::newRow("17, top-right corner") << 17 << QPoint(424, 8);
    QTest::newRow("18") << 18 << QPoint(424, 32);
    QTest::newRow("32, bottom-right corner") << 32 << QPoint(424, 368);
    QTest::newRow("33") << 33 << QPoint(400, 368);
    QTest::newRow("49, bottom-left corner") << 49 << QPoint(16, 368);
    QTest::newRow("50") << 50 << QPoint(16, 344);
    QTest::newRow("63, below the first") << 63 << QPoint(16, 32);
}

void TestRecord::lampPositions()
{
    // The 64 lamps stand on the square path, 24 pixels apart, corners shared.
    QFETCH(int, lamp);
    QFETCH(QPoint, at);
    TestGame g;
    frmRecord *r = openFromMenu(g);
    QVERIFY(r);
    QCOMPARE(r->shpCirculo[size_t(lamp)]->pos(), at);
    QCOMPARE(r->shpCirculo[size_t(lamp)]->size(), QSize(17, 17));
    // Neighbours on the ring are 24 pixels apart, along one side.
    const QPoint next = r->shpCirculo[size_t((lamp + 1) % 64)]->pos();
    QCOMPARE((next - at).manhattanLength(), 24);
}

void TestRecord::oneLightGoesRound()
{
    // One light goes round the ring, one lamp a tick, never two at once.
    TestGame g;
    frmRecord *r = openFromMenu(g);
    QVERIFY(r);
    auto lit = [r] {
        QList<int> on;
        for (int i = 0; i < 64; ++i) {
            const QColor c = r->shpCirculo[size_t(i)]->fill();
            if (c == QColor(255, 255, 0))
                on << i;
            else if (c != QColor(0, 0, 0))
                on << -1;
        }
        return on;
    };
    QCOMPARE(lit(), QList<int>{0});
    for (int t = 1; t <= 130; ++t) {
        r->tmrLuz_Timer();
        QCOMPARE(lit(), QList<int>{t % 64});  // past 63 comes 0 again
    }
    // The window shows it: the lit lamp yellow over the background picture, the one before dark.
    const QImage shown = r->grab().toImage();
    QCOMPARE(QColor(shown.pixel(r->shpCirculo[2]->geometry().center())), QColor(255, 255, 0));
    QCOMPARE(QColor(shown.pixel(r->shpCirculo[1]->geometry().center())), QColor(0, 0, 0));
    // A new load starts at lamp 0 again.
    r->cmdAceptar->click();
    play::releaseUnloaded();
    g.mdi().mnuJuegoPuntajes->trigger();
    frmRecord *again = g.mdi().find<frmRecord>();
    QVERIFY(again);
    QCOMPARE(again->litLamp(), 0);
}

// A roll opened before a game ends keeps the rows it read until it is closed and opened
// again.
void TestRecord::openRollKeepsItsRows()
{
    // An open roll keeps the rows it read; closed and opened again it reads them afresh.
    TestGame g;
    MDITribulon &m = g.mdi();
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    m.mnuJuegoPuntajes->trigger();
    frmRecord *r = m.find<frmRecord>();
    QVERIFY(r);
    Sql sql(g.databasePath());
    const QStringList before = sql.roll();
    QCOMPARE(shownRows(r), before);
    frmFinal *f = play::finishWith(g, b, 1000);
    QVERIFY(f);
    const QStringList after = sql.roll();
    QCOMPARE(after.at(1), QStringLiteral("Ana|1000"));
    QCOMPARE(shownRows(r), before);
    f->cmdPosiciones->click();
    QCOMPARE(m.find<frmRecord>(), r);
    QCOMPARE(shownRows(r), before);
    m.mnuJuegoPuntajes->trigger();
    QCOMPARE(shownRows(r), before);
    r->cmdAceptar->click();
    QVERIFY(!m.find<frmRecord>());
    f->cmdPosiciones->click();
    frmRecord *fresh = m.find<frmRecord>();
    QVERIFY(fresh);
    QCOMPARE(shownRows(fresh), after);
    QCOMPARE(fresh->litLamp(), 0);
}

QTEST_MAIN(TestRecord)
#include "tst_record.moc"
