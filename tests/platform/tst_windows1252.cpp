// Windows-1252, one byte per character both ways, for the two-player line and the packs a
// Spanish spreadsheet saves.
#include "platform/Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

class TestWindows1252 : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void besideTheLibrary();
};

void TestWindows1252::roundTrip()
{
    // Spanish letters and the euro sign are one byte each, and come back the same.
    const QString name = QStringLiteral("Íñigo Peña €");
    const QByteArray bytes = windows1252::aBytes(name);
    QCOMPARE(bytes.size(), name.size());
    QCOMPARE(bytes, QByteArray("\xCD\xF1igo Pe\xF1" "a \x80"));
    QCOMPARE(windows1252::deBytes(bytes), name);
    // A character Windows-1252 cannot carry travels as "?".
    QCOMPARE(windows1252::aBytes(QStringLiteral("Ωx")), QByteArray("?x"));
    // Bytes without a character there read as the replacement character, never as nothing.
    QCOMPARE(windows1252::deBytes(QByteArray("\x81")).size(), 1);
}

void TestWindows1252::besideTheLibrary()
{
    // Our table beside Qt's own "windows-1252" converter, byte by byte: they agree on every
    // byte but the five that Windows-1252 leaves unassigned, which the library reads as
    // control characters; and a character without a byte is "?" here, 0x1A there. Should
    // the library ever agree on both, the table can go.
    QStringDecoder decoder("windows-1252");
    QStringEncoder encoder("windows-1252");
    QVERIFY(decoder.isValid() && encoder.isValid());
    QList<int> differ;
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString ours = windows1252::deBytes(byte);
        const QString theirs = decoder.decode(byte);
        if (ours != theirs)
            differ << b;
        else
            QCOMPARE(windows1252::aBytes(ours), QByteArray(encoder.encode(theirs)));
    }
    QCOMPARE(differ, QList<int>({0x81, 0x8D, 0x8F, 0x90, 0x9D}));
    for (int b : differ) {
        QCOMPARE(windows1252::deBytes(QByteArray(1, char(b))), QString(QChar(0xFFFD)));
        QCOMPARE(decoder.decode(QByteArray(1, char(b))), QString(QChar(b)));
    }
    QCOMPARE(windows1252::aBytes(QStringLiteral("Ω")), QByteArray("?"));
    QCOMPARE(QByteArray(encoder.encode(QStringLiteral("Ω"))), QByteArray("\x1A"));
}

QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
