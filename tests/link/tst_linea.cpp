// Two sessions on real serial ports (pseudo-terminals through QSerialPort, in real time),
// joined through a relay that loses one byte of a message and adds one to another in the
// middle of the game: the line goes quiet after each damaged message, its rest is thrown
// away, what it said follows from the next message, and the game goes on with both sides
// agreeing.
#include "support/BuiltGame.h"
#include "support/PtyPair.h"

#include "data/GameDatabase.h"
#include "data/TablasDelJuego.h"
#include "link/SesionRed.h"
#include "model/Partida.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/SerialPort.h"

#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Copies what arrives at one terminal to the other, both ways, losing or adding a byte at
// a given place of either direction's stream, however the reads cut it.
class Relay : public QObject {
public:
    Relay(const QString &left, const QString &right)
    {
        m_ports[0].setPortName(left);
        m_ports[1].setPortName(right);
        for (int i = 0; i < 2; ++i) {
            QSerialPort &p = m_ports[i];
            p.setBaudRate(QSerialPort::Baud9600);
            m_ok = p.open(QIODevice::ReadWrite) && m_ok;
            connect(&p, &QSerialPort::readyRead, this, [this, i] {
                const QByteArray in = m_ports[i].readAll();
                QByteArray out;
                for (char c : in) {
                    const qint64 at = m_passed[i]++;
                    if (at != lose[i])
                        out += c;
                    if (at == addAfter[i])
                        out += 's';
                }
                log += QStringLiteral("%1 \"%2\"%3\n").arg(i).arg(QString::fromLatin1(in),
                                                            out == in ? QString() : QStringLiteral(" as \"%1\"").arg(QString::fromLatin1(out)));
                m_ports[1 - i].write(out);
            });
        }
    }
    bool ok() const { return m_ok; }
    // For each direction (0: from the left terminal), the byte lost and the byte after
    // which one is added, counted from the first (-1: none).
    qint64 lose[2] = {-1, -1};
    qint64 addAfter[2] = {-1, -1};
    QString log;

private:
    QSerialPort m_ports[2];
    qint64 m_passed[2] = {0, 0};
    bool m_ok = true;
};

struct Computer {
    CopiedDatabase copia;
    Random random;
    SystemClock clock;
    QtSerialPorts ports;
    JugadorLocal jugador;
    std::unique_ptr<SesionRed> s;
    QStringList told;

    Computer(const QString &device, std::uint64_t seed, const Perfil &perfil)
        : random(seed)
        , ports(device, QString())
        , jugador(perfil)
    {
        s = std::make_unique<SesionRed>(jugador, *copia.tablas, &ports, random, clock);
        QObject::connect(s.get(), &SesionRed::fallo, s.get(), [this](const QString &m) { told << m; });
    }
    Partida &p() { return *s->partida(); }
    void answer(bool right)
    {
        const int correcta = p().abierta()->ranuraCorrecta;
        jugador.contestar(right ? correcta : (correcta + 1) % 4);
    }
};

bool agree(Computer &a, Computer &b)
{
    for (int k = 0; k < 30; ++k)
        if (a.p().jugada(k) != b.p().jugada(k))
            return false;
    return a.p().total(0) == b.p().total(1) && a.p().total(1) == b.p().total(0) && a.told.isEmpty() && b.told.isEmpty();
}

} // namespace

class TestLinea : public QObject {
    Q_OBJECT
private slots:
    void byteLostAndByteAddedMidGame();
};

void TestLinea::byteLostAndByteAddedMidGame()
{
    // One byte lost from a total and one byte added to a "Contes" on a real serial line:
    // both sides still agree on every question and total, and the game goes on.
    PtyPair left, right;
    QVERIFY2(left.ok() && right.ok(), "socat could not make the terminals");
    Relay relay(left.end(1), right.end(0));
    QVERIFY(relay.ok());
    Computer x(left.end(0), 11, {3, QStringLiteral("Ana")});
    Computer y(right.end(1), 22, {6, QStringLiteral("Bruno")});
    QCOMPARE(x.s->conectar(QStringLiteral("Comm1")), SesionRed::Conexion::Saludo);
    QTest::qWait(300);
    QCOMPARE(y.s->conectar(QStringLiteral("Comm1")), SesionRed::Conexion::Saludo);
    QVERIFY(QTest::qWaitFor([&] { return x.s->enJuego() && y.s->enJuego(); }, 5000));
    x.s->revelado();
    y.s->revelado();
    QVERIFY(x.s->esMaestro());

    // The master's total loses its second byte on the way: "Con", the board, "003",
    // "Ana_____", "000002", "Contes", then "300///". The other player's "Contes" gains a
    // byte: "Con", "006", "Bruno", then "Contes".
    relay.lose[0] = 3 + 108 + 3 + 8 + 6 + 6 + 1;
    relay.addAfter[1] = 3 + 3 + 5 + 6 - 1;
    x.jugador.elegir(2);
    QVERIFY(QTest::qWaitFor([&] { return y.p().fase() == Partida::Fase::Pregunta; }, 3000));
    x.jugador.pulsar();
    QVERIFY(QTest::qWaitFor([&] { return y.p().abierta()->timbre == 1; }, 3000));
    x.answer(true);
    QTest::qWait(300);
    QCOMPARE(y.p().fase(), Partida::Fase::Pregunta);  // the total did not come
    QCOMPARE(y.p().total(1), 0);
    x.jugador.terminar();
    QVERIFY(QTest::qWaitFor([&] { return y.p().fase() == Partida::Fase::Eligiendo; }, 3000));
    QVERIFY2(agree(x, y), qPrintable(relay.log));
    QCOMPARE(y.p().total(1), 300);
    QVERIFY2(relay.log.contains(QStringLiteral("as \"30///")), qPrintable(relay.log));

    x.jugador.elegir(7);
    QVERIFY(QTest::qWaitFor([&] { return y.p().fase() == Partida::Fase::Pregunta; }, 3000));
    y.jugador.pulsar();
    QVERIFY(QTest::qWaitFor([&] { return x.p().abierta() && x.p().abierta()->timbre == 1; }, 3000));
    QTest::qWait(200);  // the extra byte, then a quiet line
    y.answer(false);
    QVERIFY2(QTest::qWaitFor([&] { return x.p().total(1) == -300; }, 3000), qPrintable(relay.log));
    y.jugador.terminar();
    QVERIFY(QTest::qWaitFor([&] { return x.p().fase() == Partida::Fase::Eligiendo; }, 3000));
    QVERIFY2(relay.log.contains(QStringLiteral("as \"Contess")), qPrintable(relay.log));
    QVERIFY2(agree(x, y), qPrintable(relay.log));
    QCOMPARE(x.p().quienElige(), 0);

    // A clean question after both: read as sent.
    x.jugador.elegir(14);
    QVERIFY(QTest::qWaitFor([&] { return y.p().fase() == Partida::Fase::Pregunta; }, 3000));
    y.jugador.pulsar();
    QVERIFY(QTest::qWaitFor([&] { return x.p().abierta()->timbre == 1; }, 3000));
    y.answer(true);
    y.jugador.terminar();
    QVERIFY(QTest::qWaitFor([&] { return x.p().fase() == Partida::Fase::Eligiendo; }, 3000));
    QVERIFY2(agree(x, y), qPrintable(relay.log));
    QCOMPARE(y.p().total(0), 200);
    QCOMPARE(x.p().quienElige(), 1);
}

QTEST_GUILESS_MAIN(TestLinea)
#include "tst_linea.moc"
