// Two real sessions against each other over a line that loses, doubles and repeats
// messages and loses and adds bytes, each played by an automaton that always acts when it
// can: every run ends with both computers having finished the same game, or both players
// told that the connection failed; none stalls (see support/DuelFuzz.h).
#include "support/BuiltGame.h"
#include "support/DuelFuzz.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDuelo : public QObject {
    Q_OBJECT
private slots:
    void damagedLine_data();
    void damagedLine();
};

void TestDuelo::damagedLine_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<double>("chance");
    QTest::newRow("now and then") << quint64(1) << 0.03;
    QTest::newRow("often") << quint64(2) << 0.12;
}

void TestDuelo::damagedLine()
{
    // Whatever the damage, both sides agree at the end or both players are told; a sound
    // line (every fourth run) always ends in the same finished game.
    QFETCH(quint64, seed);
    QFETCH(double, chance);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Juego.db"));
    copyBuiltDatabase(db);
    const DuelFuzzResult r = fuzzDuel(db, seed, 120, chance);
    if (!r.failure.isEmpty())
        qWarning("%s", qPrintable(r.failure));
    QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
    QCOMPARE(r.runs, 120);
    QVERIFY2(r.agreed >= 30, qPrintable(QString::number(r.agreed)));
    QVERIFY2(r.damaged >= 40, qPrintable(QString::number(r.damaged)));
    QVERIFY2(r.recovered > 5, qPrintable(QString::number(r.recovered)));
    QVERIFY2(r.toldInGame > 5, qPrintable(QString::number(r.toldInGame)));
    qInfo("%d runs: %d finished alike (%d of them despite damage), %d told of the failure (%d during the game); "
          "%d with damage (%d damages)",
          r.runs, r.agreed, r.recovered, r.told, r.toldInGame, r.damaged, r.faults);
}

QTEST_GUILESS_MAIN(TestDuelo)
#include "tst_duelo.moc"
