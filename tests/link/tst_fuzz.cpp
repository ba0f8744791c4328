// A short run of the line fuzzer against the real session: random, cut and joined streams
// from either side, with and without noise, never crash or stall it, and every well-formed
// stream is taken exactly as it was sent.
#include "support/LinkFuzz.h"
#include "support/BuiltGame.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFuzz : public QObject {
    Q_OBJECT
private slots:
    void shortRun();
};

void TestFuzz::shortRun()
{
    // Well-formed streams decode whatever the cuts; noisy ones are survived.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Juego.db"));
    copyBuiltDatabase(db);
    const LinkFuzzResult r = fuzzLink(db, 20261213, 20000);
    QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
    QCOMPARE(r.inputs, std::uint64_t(20000));
    QVERIFY(r.wellFormed > 12000);
    QVERIFY(r.messages > 40000);
}

QTEST_GUILESS_MAIN(TestFuzz)
#include "tst_fuzz.moc"
