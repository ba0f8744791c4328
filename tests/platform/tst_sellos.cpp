// The presses' time stamps on the match's clock: the gap between a source's own count and
// the clock is the smallest one seen, a batch keeps one gap, and a count that starts again
// is followed.
#include "support/VirtualClock.h"

#include "platform/Sellos.h"

#include <QtTest>

class TestSellos : public QObject {
    Q_OBJECT
private slots:
    void stampsOnTheClock_data();
    void stampsOnTheClock();
    void aBatchKeepsItsOrder();
};

void TestSellos::stampsOnTheClock_data()
{
    // Events as (clock time when handled, the source's stamp) and what each becomes.
    QTest::addColumn<QList<qint64>>("handled");
    QTest::addColumn<QList<qint64>>("stamps");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("the first event is taken as handled at once")
        << QList<qint64>{100} << QList<qint64>{9000} << QList<qint64>{100};
    QTest::newRow("a later event held back keeps its own time")
        << QList<qint64>{100, 250} << QList<qint64>{9000, 9120} << QList<qint64>{100, 220};
    QTest::newRow("a quicker event teaches a smaller gap")
        << QList<qint64>{100, 200, 300} << QList<qint64>{9000, 9110, 9200} << QList<qint64>{100, 200, 290};
    QTest::newRow("a count that starts again is followed")
        << QList<qint64>{100, 5000, 5010} << QList<qint64>{9000, 3, 10} << QList<qint64>{100, 5000, 5007};
    QTest::newRow("a count that jumps ahead is followed")
        << QList<qint64>{100, 200} << QList<qint64>{9000, 900000} << QList<qint64>{100, 200};
}

void TestSellos::stampsOnTheClock()
{
    // Each stamp, seen when it is handled, becomes its time on the clock: the gap between
    // the two counts is the smallest one seen, and no event is placed after it was handled.
    QFETCH(QList<qint64>, handled);
    QFETCH(QList<qint64>, stamps);
    QFETCH(QList<qint64>, expected);
    VirtualClock clock;
    Sellos sellos(clock);
    for (int i = 0; i < handled.size(); ++i) {
        clock.advance(handled[i] - clock.now());
        const qint64 t = sellos.convertir(stamps[i]);
        QCOMPARE(t, expected[i]);
        QVERIFY(t <= clock.now());
    }
}

void TestSellos::aBatchKeepsItsOrder()
{
    // Presses read together (a controller's reading) are placed with one gap: 2 ms apart
    // stays 2 ms apart, in the order they were made, even when the later one teaches a
    // smaller gap.
    VirtualClock clock;
    Sellos sellos(clock);
    clock.advance(40);
    sellos.convertir(10);  // gap 30
    clock.advance(1000);   // now 1040
    const qint64 a = 1005, b = 1007;  // gaps 35 and 33: the one learnt before stands
    for (qint64 s : {a, b})
        sellos.ver(s);
    QCOMPARE(sellos.enReloj(b) - sellos.enReloj(a), 2);
    QVERIFY(sellos.enReloj(a) < sellos.enReloj(b));
    // A batch in which the later press shows a smaller gap than ever: both move together.
    clock.advance(100);  // now 1140
    const qint64 c = 1120, d = 1122;  // gaps 20 and 18
    sellos.ver(c);
    sellos.ver(d);
    QCOMPARE(sellos.enReloj(c), 1138);
    QCOMPARE(sellos.enReloj(d), 1140);
}

QTEST_MAIN(TestSellos)
#include "tst_sellos.moc"
