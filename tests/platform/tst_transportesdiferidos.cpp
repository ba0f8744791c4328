// The transports of the two-player game come from a module loaded when they are first
// asked for: the program starts without Qt Network or Qt SerialPort, and the transports
// are listed and carry bytes as before once the module is loaded.
#include "platform/SerialPort.h"
#include "platform/TransportesDiferidos.h"
#include "support/PtyPair.h"
#include "support/RealPlayer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kModulo = QStringLiteral(TRIBULON_RUNTIME_DIR "/Modulos/tribulon-transportes.so");
}

class TestTransportesDiferidos : public QObject {
    Q_OBJECT
private slots:
    void theStartLoadsNoNetworkOrSerialLibrary();
    void theModuleListsTheTransportsAndTheyCarryBytes();
    void aMissingModuleOffersNothing();
};

void TestTransportesDiferidos::theStartLoadsNoNetworkOrSerialLibrary()
{
    // Up to its first paint the program loads neither Qt Network nor Qt SerialPort.
    QVERIFY2(QFileInfo::exists(QStringLiteral(TRIBULON_RUNTIME_DIR "/tribulon")), "build the game program first");
    QTemporaryDir dir;
    QVERIFY(copyRuntime(dir.path()));
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("TRIBULON_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    // The dynamic loader names every library it opens on standard error.
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    game.setProcessEnvironment(env);
    game.start(dir.filePath(QStringLiteral("tribulon")), {});
    QVERIFY(game.waitForFinished(60000));
    QCOMPARE(game.exitCode(), 0);
    QVERIFY(game.readAllStandardOutput().contains("Tribulon: primera pintura"));
    const QByteArray loaded = game.readAllStandardError();
    QVERIFY2(loaded.contains("file=libQt6Widgets.so.6"), "the loader's list of files is missing");
    QVERIFY2(!loaded.contains("file=libQt6Network.so.6"), "Qt Network was loaded at the start");
    QVERIFY2(!loaded.contains("file=libQt6SerialPort.so.6"), "Qt SerialPort was loaded at the start");
    QVERIFY(!loaded.contains("tribulon-transportes.so"));
}

void TestTransportesDiferidos::theModuleListsTheTransportsAndTheyCarryBytes()
{
    // The module, loaded at the first question, lists "Comm1", "Comm2" and "Red local" and
    // makes transports that work: bytes sent on "Comm1" arrive at the other end of the cable.
    PtyPair cable;
    QVERIFY2(cable.ok(), "socat could not make a pair of terminals");
    qputenv("TRIBULON_COMM1", cable.end(0).toLocal8Bit());
    TransportesDiferidos transportes(kModulo, 7);
    QVERIFY(!transportes.cargados());
    QCOMPARE(transportes.names(), (QStringList{QStringLiteral("Comm1"), QStringLiteral("Comm2"), QStringLiteral("Red local")}));
    QVERIFY(transportes.cargados());
    QVERIFY(!transportes.create(QStringLiteral("Comm9")));
    std::unique_ptr<Transport> comm1 = transportes.create(QStringLiteral("Comm1"));
    QVERIFY(comm1);
    QCOMPARE(comm1->description(), QStringLiteral("el puerto serie %1").arg(cable.end(0)));
    QString error;
    QCOMPARE(comm1->open(&error), Transport::OpenResult::Opened);
    std::unique_ptr<Transport> otroLado = QtSerialPorts(cable.end(1), QString()).create(QStringLiteral("Comm1"));
    QCOMPARE(otroLado->open(&error), Transport::OpenResult::Opened);
    QByteArray llegado;
    connect(otroLado.get(), &Transport::bytesReceived, this, [&] { llegado += otroLado->readAll(); });
    QVERIFY(comm1->send("Con"));
    QTRY_COMPARE(llegado, QByteArray("Con"));
    std::unique_ptr<Transport> red = transportes.create(QStringLiteral("Red local"));
    QVERIFY(red);
    QVERIFY(!red->isOpen());
    qunsetenv("TRIBULON_COMM1");
}

void TestTransportesDiferidos::aMissingModuleOffersNothing()
{
    // Without its module the program offers no transport and goes on.
    TransportesDiferidos transportes(QStringLiteral(TRIBULON_RUNTIME_DIR "/no-hay-tal-modulo.so"), std::nullopt);
    QVERIFY(transportes.names().isEmpty());
    QVERIFY(!transportes.create(QStringLiteral("Comm1")));
    QVERIFY(!transportes.cargados());
}

QTEST_MAIN(TestTransportesDiferidos)
#include "tst_transportesdiferidos.moc"
