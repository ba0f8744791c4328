// The line protocol without windows: the messages as they travel, the game messages as
// they are read, the set-up counter, and the cutting of the byte stream into units.
#include "link/Enlace.h"
#include "link/Protocolo.h"
#include "platform/Windows1252.h"

#include <QtTest>
#include <random>

using namespace enlace;

class TestProtocolo : public QObject {
    Q_OBJECT
private slots:
    void outgoing_data();
    void outgoing();
    void scores_data();
    void scores();
    void gameMessages_data();
    void gameMessages();
    void setUpJoining();
    void setUpMaster();
    void names_data();
    void names();
    void damagedSetUp_data();
    void damagedSetUp();
    void otherProgramsNames_data();
    void otherProgramsNames();
    void damagedKeys();
    void bothMasters();
    void framerWhateverTheSplit();
    void framerBurstAndNoise();
    void framerResyncsOnAQuietLine_data();
    void framerResyncsOnAQuietLine();
};

void TestProtocolo::outgoing_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("greeting") << kSaludo << "Con";
    QTest::newRow("key 7") << clave(7) << "007";
    QTest::newRow("key 0") << clave(0) << "000";
    QTest::newRow("key 999") << clave(999) << "999";
    QTest::newRow("character 24") << clave(24) << "024";
    QTest::newRow("selection 0") << seleccion(0) << "000000";
    QTest::newRow("selection 7") << seleccion(7) << "000007";
    QTest::newRow("selection 23") << seleccion(23) << "000023";
    QTest::newRow("buzzer") << kContes << "Contes";
    QTest::newRow("turn after right") << turno(true) << "T20000";
    QTest::newRow("turn after wrong") << turno(false) << "T10000";
    QTest::newRow("name of 3") << nombre(QStringLiteral("Ana")) << "Ana_____";
    QTest::newRow("name of 4") << nombre(QStringLiteral("Luis")) << "Luis_____";
    QTest::newRow("name of 5") << nombre(QStringLiteral("Bruno")) << "Bruno";
    QTest::newRow("name of 1") << nombre(QStringLiteral(" ")) << " _____";
}

void TestProtocolo::outgoing()
{
    // Every message leaves in exactly the characters the other machine expects.
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(message, expected);
}

void TestProtocolo::scores_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("message");
    QTest::newRow("0") << 0 << "00000$";
    QTest::newRow("300") << 300 << "300///";
    QTest::newRow("1500") << 1500 << "1500%%";
    QTest::newRow("-100") << -100 << "-100%%";
    QTest::newRow("-2300") << -2300 << "-2300$";
    QTest::newRow("9000") << 9000 << "9000%%";
    QTest::newRow("-9000") << -9000 << "-9000$";
}

void TestProtocolo::scores()
{
    // A total travels in six characters and the receiver reads back the same total.
    QFETCH(int, total);
    QFETCH(QString, message);
    QCOMPARE(puntaje(total), std::optional<QString>(message));
    const Mensaje m = interpretar(message);
    QCOMPARE(int(m.tipo), int(Mensaje::Tipo::Puntaje));
    QCOMPARE(m.valor, total);
}

void TestProtocolo::gameMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("valor");
    const int sel = int(Mensaje::Tipo::Seleccion), pun = int(Mensaje::Tipo::Puntaje), con = int(Mensaje::Tipo::Contes),
              tur = int(Mensaje::Tipo::Turno), nada = int(Mensaje::Tipo::Ninguno);
    QTest::newRow("selection 7") << "000007" << sel << 7;
    QTest::newRow("selection 29") << "000029" << sel << 29;
    QTest::newRow("buzzer") << "Contes" << con << 0;
    QTest::newRow("turn 2") << "T20000" << tur << 2;
    QTest::newRow("turn 1") << "T10000" << tur << 1;
    QTest::newRow("score 0") << "00000$" << pun << 0;
    QTest::newRow("score $ not a number") << "12a45$" << nada << 0;
    QTest::newRow("score %% not a number") << "1x00%%" << nada << 0;
    QTest::newRow("score /// not a number") << "-x0///" << nada << 0;
    QTest::newRow("turn without digit") << "T00000" << nada << 0;
    QTest::newRow("turn not a number") << "Txyz00" << nada << 0;
    QTest::newRow("noise") << "hola!!" << nada << 0;
    QTest::newRow("buzzer misspelt") << "contes" << nada << 0;
}

void TestProtocolo::gameMessages()
{
    // A game message passes exactly one rule; what passes none, or does not read as a
    // number, is ignored.
    QFETCH(QString, text);
    QFETCH(int, tipo);
    QFETCH(int, valor);
    const Mensaje m = interpretar(text);
    QCOMPARE(int(m.tipo), tipo);
    QCOMPARE(m.valor, valor);
}

void TestProtocolo::setUpJoining()
{
    // The joining machine reads six category keys, thirty question keys (and starts sending
    // after the last), the master's character number and name; then the game begins.
    using T = Preparacion::Paso::Tipo;
    Preparacion p;
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(p.modo(), Framer::Modo::Unidades);
        const auto pasos = p.recibir(clave(c + 1), false);
        QCOMPARE(pasos.size(), size_t(1));
        QCOMPARE(pasos[0].tipo, T::Categoria);
        QCOMPARE(pasos[0].indice, c);
        QCOMPARE(pasos[0].valor, c + 1);
    }
    for (int k = 0; k < 30; ++k) {
        const auto pasos = p.recibir(clave(100 + k), false);
        QCOMPARE(pasos[0].tipo, T::Pregunta);
        QCOMPARE(pasos[0].indice, k);
        QCOMPARE(pasos[0].valor, 100 + k);
        QCOMPARE(pasos.size(), size_t(k == 29 ? 2 : 1));
    }
    QCOMPARE(p.recibidos(), 36);
    auto pasos = p.recibir(QStringLiteral("017"), false);
    QCOMPARE(pasos[0].tipo, T::Personaje);
    QCOMPARE(pasos[0].valor, 17);
    QCOMPARE(p.modo(), Framer::Modo::Rafaga);
    pasos = p.recibir(QStringLiteral("Valentina"), false);
    QCOMPARE(pasos[0].tipo, T::Nombre);
    QCOMPARE(pasos[0].texto, QStringLiteral("Valentina"));
    QCOMPARE(p.fase(), Preparacion::Fase::Juego);
    QCOMPARE(p.modo(), Framer::Modo::Mensajes);
}

void TestProtocolo::setUpMaster()
{
    // The greeting makes the receiver master and jumps the counter to the peer's character.
    using T = Preparacion::Paso::Tipo;
    Preparacion p;
    auto pasos = p.recibir(QStringLiteral("Con"), false);
    QCOMPARE(pasos.size(), size_t(1));
    QCOMPARE(pasos[0].tipo, T::Maestro);
    QCOMPARE(p.recibidos(), 36);
    pasos = p.recibir(QStringLiteral("003"), true);
    QCOMPARE(pasos[0].tipo, T::Personaje);
    pasos = p.recibir(QStringLiteral("Bruno"), true);
    QCOMPARE(pasos[0].tipo, T::Nombre);
    QCOMPARE(p.fase(), Preparacion::Fase::Juego);
}

void TestProtocolo::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("three letters") << "Ana";
    QTest::newRow("five letters") << "Bruno";
    QTest::newRow("with ñ") << "Peña";
    QTest::newRow("begins with T") << "Teresa";
    QTest::newRow("ends with $") << "Rico$";
    QTest::newRow("equal to Contes") << "Contes";
    QTest::newRow("all digits") << "12345";
    QTest::newRow("greeting") << "Con";
    QTest::newRow("fifteen letters") << "Maximiliano Paz";
    QTest::newRow("one space") << " ";
}

void TestProtocolo::names()
{
    // Whatever name this computer's prompt takes, it completes the set-up as the peer's
    // name and nothing else, and arrives as it travelled (with the padding).
    QFETCH(QString, typed);
    using T = Preparacion::Paso::Tipo;
    for (bool master : {false, true}) {
        Preparacion p;
        const QString sent = nombre(typed);
        QCOMPARE(p.recibir(master ? kSaludo : QStringLiteral("001"), false).size(), size_t(1));
        if (!master)
            for (int i = 1; i < 36; ++i)
                p.recibir(clave(i), false);
        p.recibir(QStringLiteral("004"), master);
        const auto pasos = p.recibir(windows1252::deBytes(windows1252::aBytes(sent)), master);
        QCOMPARE(pasos.size(), size_t(1));
        QCOMPARE(pasos[0].tipo, T::Nombre);
        QCOMPARE(pasos[0].texto, sent);
        QCOMPARE(p.fase(), Preparacion::Fase::Juego);
    }
}

void TestProtocolo::damagedSetUp_data()
{
    QTest::addColumn<QStringList>("units");  // after the greeting, as a master receives them
    QTest::newRow("character no number") << QStringList{"0x3", "Bruno"};
    QTest::newRow("character 0") << QStringList{"000", "Bruno"};
    QTest::newRow("character 25") << QStringList{"025", "Bruno"};
    QTest::newRow("name of four, no padding") << QStringList{"003", "Ana_"};
    QTest::newRow("name of control characters only") << QStringList{"003", "\x01\x07\x1b\x7f\x02"};
    QTest::newRow("name of bytes of no character only") << QStringList{"003", QString(5, QChar(0xFFFD))};
    QTest::newRow("name that is the failure notice") << QStringList{"003", kAvisoDeFallo};
}

void TestProtocolo::otherProgramsNames_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("taken");
    QTest::newRow("name of sixteen") << "Maximiliano Paz!" << "Maximiliano Paz";
    QTest::newRow("name of forty") << "Ñoño Íñigo Núñez-Ibáñez de la Peña Güell" << "Ñoño Íñigo Núñe";
    QTest::newRow("name with a control character") << "Ana\x07_____" << "Ana_____";
    QTest::newRow("name with a byte of no character") << QString(QChar(0xFFFD)) + "Ana__" << "Ana__";
    QTest::newRow("4,096 bytes for a name") << QString(4096, QLatin1Char('x')) << QString(15, QLatin1Char('x'));
}

void TestProtocolo::otherProgramsNames()
{
    // Another program may send a longer name, or one with characters this computer cannot
    // show: its printable characters are taken, the first fifteen, and the set-up completes.
    QFETCH(QString, received);
    QFETCH(QString, taken);
    using T = Preparacion::Paso::Tipo;
    Preparacion p;
    p.recibir(kSaludo, false);
    p.recibir(QStringLiteral("003"), true);
    const auto pasos = p.recibir(received, true);
    QCOMPARE(pasos.size(), size_t(1));
    QCOMPARE(pasos[0].tipo, T::Nombre);
    QCOMPARE(pasos[0].texto, taken);
    QCOMPARE(p.fase(), Preparacion::Fase::Juego);
}

void TestProtocolo::damagedSetUp()
{
    // A unit that cannot be what its place says (a character that is no number from 1 to
    // 24, a name shorter than its padding or without a printable character, the failure
    // notice) is a damaged set-up: it never completes.
    QFETCH(QStringList, units);
    using T = Preparacion::Paso::Tipo;
    Preparacion p;
    p.recibir(kSaludo, false);
    p.recibir(units[0], true);
    const auto pasos = p.recibir(units[1], true);
    QCOMPARE(pasos.size(), size_t(1));
    QCOMPARE(pasos[0].tipo, T::Danada);
    QVERIFY(p.fase() != Preparacion::Fase::Juego);
}

void TestProtocolo::damagedKeys()
{
    // A key that is no number, wherever a key is due, is damage; so is a greeting in the
    // middle of the board.
    using T = Preparacion::Paso::Tipo;
    for (int at : {0, 5, 6, 35}) {
        Preparacion p;
        for (int i = 0; i < at; ++i)
            QVERIFY(p.recibir(clave(i + 1), false)[0].tipo != T::Danada);
        QCOMPARE(p.recibir(QStringLiteral("1 2"), false)[0].tipo, T::Danada);
    }
    Preparacion q;
    q.recibir(clave(1), false);
    QCOMPARE(q.recibir(kSaludo, false)[0].tipo, T::Danada);
}

void TestProtocolo::bothMasters()
{
    // A master whose peer's "name" is a long run of digits is reading a board: the peer is
    // a master too, even when the board's first key was no character. A short name of
    // digits is a name.
    using T = Preparacion::Paso::Tipo;
    for (const QString &first : {QStringLiteral("004"), QStringLiteral("017"), QStringLiteral("031")}) {
        Preparacion p;
        p.recibir(QStringLiteral("Con"), false);
        p.recibir(first, true);
        QString board;
        for (int k = 0; k < 35; ++k)
            board += clave(10 + k);
        QCOMPARE(p.recibir(board, true)[0].tipo, T::Ambos);
        QVERIFY(p.fase() != Preparacion::Fase::Juego);
    }
    Preparacion q;
    q.recibir(QStringLiteral("Con"), false);
    q.recibir(QStringLiteral("004"), true);
    QCOMPARE(q.recibir(QStringLiteral("1234567890"), true)[0].tipo, T::Nombre);
}

void TestProtocolo::framerWhateverTheSplit()
{
    // The same units come out of the stream however the reads cut or join it.
    QByteArray setUp;
    QList<QByteArray> units;
    for (int i = 0; i < 36; ++i) {
        units << windows1252::aBytes(clave(i * 7 % 1000));
        setUp += units.last();
    }
    QByteArray game;
    QList<QByteArray> messages;
    for (const QString &m : {seleccion(7), kContes, *puntaje(-2300), turno(true), seleccion(23), *puntaje(0), turno(false)}) {
        messages << windows1252::aBytes(m);
        game += messages.last();
    }
    std::mt19937_64 rnd(4242);
    for (int run = 0; run < 200; ++run) {
        for (const auto &[stream, expected, modo] :
             {std::tuple{setUp, units, Framer::Modo::Unidades}, std::tuple{game, messages, Framer::Modo::Mensajes}}) {
            Framer f;
            f.setModo(modo);
            QList<QByteArray> out;
            for (qsizetype at = 0; at < stream.size();) {
                const qsizetype n = std::min<qsizetype>(stream.size() - at, qsizetype(rnd() % 20));
                f.push(stream.mid(at, n));
                at += n;
                while (auto u = f.next())
                    out << *u;
            }
            QCOMPARE(out, expected);
            QVERIFY(!f.esperando());
            QVERIFY(!f.silencio());  // a quiet line after whole units finds nothing left over
        }
    }
}

void TestProtocolo::framerBurstAndNoise()
{
    // The name is everything until the quiet moment; an empty read is no unit; discarding
    // throws away what waits; a line that only sends noise never grows the buffer without end.
    Framer f;
    f.setModo(Framer::Modo::Rafaga);
    f.push("Mar");
    f.push(QByteArray());
    QVERIFY(!f.next());
    f.push("isol_");
    QVERIFY(!f.silencio());
    QCOMPARE(*f.next(), QByteArray("Marisol_"));
    QVERIFY(!f.next());
    f.silencio();
    QVERIFY(!f.next());  // a quiet line with nothing waiting is no name
    f.push("Luz__");
    QVERIFY(!f.next());  // nor does it make what comes later a whole name
    f.silencio();
    QCOMPARE(*f.next(), QByteArray("Luz__"));

    f.setModo(Framer::Modo::Mensajes);
    f.push("00000");
    QVERIFY(!f.next());
    f.descartar();
    f.push("7Contes");
    QCOMPARE(*f.next(), QByteArray("7Conte"));

    Framer g;
    g.setModo(Framer::Modo::Rafaga);
    for (int i = 0; i < 10000; ++i)
        g.push(QByteArray(100, 'x'));
    g.silencio();
    QVERIFY(g.next()->size() <= Framer::kMaximoEsperando);
}

void TestProtocolo::framerResyncsOnAQuietLine_data()
{
    QTest::addColumn<QByteArray>("damaged");   // a message that lost or gained a byte
    QTest::addColumn<QByteArray>("expected");  // what comes of it, before the quiet moment
    QTest::newRow("score lost a byte") << QByteArray("30///") << QByteArray();
    QTest::newRow("turn lost its last byte") << QByteArray("T2000") << QByteArray();
    QTest::newRow("buzzer with a byte added at the end") << QByteArray("Contess") << QByteArray("Contes");
    QTest::newRow("selection with a byte added in front") << QByteArray("x000007") << QByteArray("x00000");
}

void TestProtocolo::framerResyncsOnAQuietLine()
{
    // A message written at once takes a few milliseconds on the line: part of a unit left
    // when the line goes quiet is what remains of a message that lost or gained a byte. It
    // is thrown away, and the next message is cut right again.
    QFETCH(QByteArray, damaged);
    QFETCH(QByteArray, expected);
    for (Framer::Modo modo : {Framer::Modo::Mensajes, Framer::Modo::Unidades}) {
        const int n = modo == Framer::Modo::Mensajes ? 6 : 3;
        Framer f;
        f.setModo(modo);
        f.push(damaged);
        QByteArray before;
        while (auto u = f.next())
            before += *u;
        if (modo == Framer::Modo::Mensajes)
            QCOMPARE(before, expected);
        QCOMPARE(f.silencio(), damaged.size() % n != 0);
        QVERIFY(!f.esperando());
        f.push("T10000");
        QCOMPARE(*f.next(), QByteArray("T10000").left(n));
    }
}

QTEST_GUILESS_MAIN(TestProtocolo)
#include "tst_protocolo.moc"
