// Opening one end of the line, for every transport the game or its tests use: open()
// answers at once, and opened() or failed() come only after it has returned, from the
// event loop, to a caller that connected to them before calling open() and is still
// setting itself up when it returns. An end that answered anything but Opening says
// nothing more about its opening.
#include "platform/RedLocal.h"
#include "platform/SerialPort.h"
#include "support/Cable.h"
#include "support/Loopback.h"
#include "support/PtyPair.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Takes away every file descriptor the process may still open, for as long as it lives.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        // New descriptors get the lowest free number: none may reach it.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit none = m_before;
        none.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoDescriptorsLeft() { ::setrlimit(RLIMIT_NOFILE, &m_before); }

private:
    rlimit m_before{};
};

} // namespace

class TestTransports : public QObject {
    Q_OBJECT
private slots:
    void openingIsToldAfterOpenReturns_data();
    void openingIsToldAfterOpenReturns();
};

void TestTransports::openingIsToldAfterOpenReturns_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("result");  // Transport::OpenResult
    QTest::addColumn<QString>("told"); // after open() has returned: "opened", "failed" or nothing
    using R = Transport::OpenResult;
    QTest::newRow("red local, asking the network") << "red" << int(R::Opening) << "opened";
    QTest::newRow("red local, address given, nobody there") << "red given" << int(R::Opening) << "opened";
    QTest::newRow("red local, no descriptor left for a socket") << "red no descriptors" << int(R::Opening) << "failed";
    QTest::newRow("serial port, a pseudo-terminal") << "serial pty" << int(R::Opened) << "";
    QTest::newRow("serial port, no such device") << "serial missing" << int(R::NoSuchPort) << "";
    QTest::newRow("serial port, a file that is no terminal") << "serial file" << int(R::Failed) << "";
    QTest::newRow("test cable") << "cable" << int(R::Opened) << "";
    QTest::newRow("test cable, refused") << "cable refused" << int(R::Failed) << "";
    QTest::newRow("test cable, a port it lacks") << "cable no port" << int(R::NoSuchPort) << "";
}

void TestTransports::openingIsToldAfterOpenReturns()
{
    // Opening is never told from inside open(); an end that opens later tells it once.
    QFETCH(QString, transport);
    QFETCH(int, result);
    QFETCH(QString, told);

    QTemporaryDir dir;
    std::optional<PtyPair> pty;
    Cable cable;
    const quint16 port = freePort();
    RedLocalConfig config = loopbackRed(port);
    if (transport == QLatin1String("red given")) {
        config.otro = QStringLiteral("127.0.0.1");
        config.puertoOtro = freePort();
    }
    RedLocal red(config);
    QString device = QStringLiteral("/dev/tribulon-no-such-port");
    if (transport == QLatin1String("serial pty")) {
        pty.emplace();
        QVERIFY2(pty->ok(), "socat could not make a pair of terminals");
        device = pty->end(0);
    } else if (transport == QLatin1String("serial file")) {
        device = dir.filePath(QStringLiteral("no-es-un-terminal"));
        QFile f(device);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QtSerialPorts serial(device, device);
    if (transport == QLatin1String("cable refused"))
        cable.side(0).openFailure = QStringLiteral("El puerto está ocupado.");

    std::unique_ptr<Transport> t;
    if (transport.startsWith(QLatin1String("red")))
        t = red.create(RedLocal::nombre());
    else if (transport.startsWith(QLatin1String("serial")))
        t = serial.create(QStringLiteral("Comm1"));
    else
        t = cable.side(0).create(transport == QLatin1String("cable no port") ? QStringLiteral("Comm2") : QStringLiteral("Comm1"));
    QVERIFY(t);

    bool insideOpen = false;
    QStringList signalled, signalledInside;
    QObject::connect(t.get(), &Transport::opened, t.get(), [&] { (insideOpen ? signalledInside : signalled) << QStringLiteral("opened"); });
    QObject::connect(t.get(), &Transport::failed, t.get(), [&](const QString &m) {
        (insideOpen ? signalledInside : signalled) << QStringLiteral("failed");
        QVERIFY(!m.isEmpty());
    });
    std::optional<NoDescriptorsLeft> noDescriptors;
    if (transport == QLatin1String("red no descriptors"))
        noDescriptors.emplace();
    QString why;
    insideOpen = true;
    const Transport::OpenResult r = t->open(&why);
    insideOpen = false;
    QCOMPARE(int(r), result);
    QCOMPARE(signalledInside, QStringList());
    if (r == Transport::OpenResult::Failed)
        QVERIFY(!why.isEmpty());

    if (told.isEmpty()) {
        QTest::qWait(200);
        QCOMPARE(signalled, QStringList());
        QCOMPARE(t->isOpen(), r == Transport::OpenResult::Opened);
        return;
    }
    QVERIFY(QTest::qWaitFor([&] { return !signalled.isEmpty(); }, 5000));
    noDescriptors.reset();
    QTest::qWait(100);
    QCOMPARE(signalled, QStringList{told});
    QCOMPARE(t->isOpen(), told == QLatin1String("opened"));
}

QTEST_GUILESS_MAIN(TestTransports)
#include "tst_transports.moc"
