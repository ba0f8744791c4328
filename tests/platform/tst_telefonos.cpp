// The phones' server on the loopback network, with pages as plain WebSocket clients and the
// game's clock in the test's hand: the join code, seats and their tokens, coming back, the
// newest page holding a seat, bad and too many messages and connections, presses turned
// into the game's clock, the page's files, the QR code, and the end of the game.
#include "platform/ServidorDeTelefonos.h"
#include "support/Loopback.h"
#include "support/PaginaDePrueba.h"
#include "support/VirtualClock.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Llamadas {
    struct Alta {
        int asiento;
        int personaje;
        QString nombre;
    };
    QList<Alta> altas;
    QList<QPair<int, qint64>> pulsos;
    QList<QPair<int, int>> respuestas;
    QList<QPair<int, bool>> presencias;
    QString rechazo;  // what the game answers to the next join
};

struct Banco {
    VirtualClock reloj;
    ServidorDeTelefonos servidor;
    Llamadas llamadas;

    explicit Banco(quint16 puerto = 0)
        : servidor(ConfigTelefonos{puerto ? puerto : freePort(), true}, reloj)
    {
        servidor.alta = [this](int asiento, int personaje, const QString &nombre) {
            llamadas.altas.append({asiento, personaje, nombre});
            return std::exchange(llamadas.rechazo, QString());
        };
        servidor.pulsado = [this](int asiento, qint64 sello) { llamadas.pulsos.append({asiento, sello}); };
        servidor.contestado = [this](int asiento, int ranura) { llamadas.respuestas.append({asiento, ranura}); };
        servidor.presencia = [this](int asiento, bool presente) { llamadas.presencias.append({asiento, presente}); };
        servidor.altas({{1, QStringLiteral("Rocío")}, {2, QStringLiteral("Tito")}, {5, QStringLiteral("Rosa")}}, QString());
    }
    // A page that has joined with this character: its seat's token.
    QString sentar(PaginaDePrueba &p, const QString &nombre, int personaje)
    {
        if (!p.conectar(servidor.puerto()))
            return {};
        p.hola(servidor.codigo());
        if (p.esperar(QStringLiteral("elegir")).isEmpty())
            return {};
        p.alta(nombre, personaje);
        return p.esperar(QStringLiteral("asiento")).value(QStringLiteral("asiento")).toString();
    }
};

} // namespace

class TestTelefonos : public QObject {
    Q_OBJECT
private slots:
    void withoutTheCodeNothingJoins_data();
    void withoutTheCodeNothingJoins();
    void joiningGivesASeat();
    void joiningNamesAndCharacters_data();
    void joiningNamesAndCharacters();
    void aPageComesBackToItsSeat();
    void theNewestPageHoldsTheSeat();
    void badMessagesAreRefused_data();
    void badMessagesAreRefused();
    void aFloodIsNotRead();
    void tooManyConnections();
    void pressesOnTheGameClock_data();
    void pressesOnTheGameClock();
    void closedJoinsStillLetSeatsBack();
    void theEndTellsEveryPage();
    void servesThePageAndNothingElse();
    void theQrCodeReadsBack();
    void aTakenPortGivesAnother();
};

void TestTelefonos::withoutTheCodeNothingJoins_data()
{
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("no code") << QStringLiteral(R"({"t":"hola"})");
    QTest::newRow("wrong code") << QStringLiteral(R"({"t":"hola","codigo":"0000"})");
    QTest::newRow("a number") << QStringLiteral(R"({"t":"hola","codigo":1234})");
    QTest::newRow("alta without hola") << QStringLiteral(R"({"t":"alta","nombre":"Ana","personaje":1})");
    QTest::newRow("press without a seat") << QStringLiteral(R"({"t":"pulso","hora":5})");
}

// A page without this game's join code is told so and closed; it never joins or presses.
void TestTelefonos::withoutTheCodeNothingJoins()
{
    QFETCH(QString, mensaje);
    Banco b;
    QVERIFY(b.servidor.abrir());
    PaginaDePrueba p;
    QVERIFY(p.conectar(b.servidor.puerto()));
    p.enviarTexto(mensaje);
    const QJsonObject error = p.esperar(QStringLiteral("error"));
    QVERIFY(!error.value(QStringLiteral("texto")).toString().isEmpty());
    QVERIFY(p.esperarCierre());
    QVERIFY(b.llamadas.altas.isEmpty());
    QVERIFY(b.llamadas.pulsos.isEmpty());
    QVERIFY(p.esperar(QStringLiteral("elegir"), 0).isEmpty());
}

// A page with the code gets the free characters, joins with one, and gets a seat token
// nobody could guess (32 hexadecimal digits) and what the game says of its state.
void TestTelefonos::joiningGivesASeat()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    QVERIFY(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:%1/\\?c=\\d{4}$").arg(b.servidor.puerto()))
                .match(b.servidor.direccion())
                .hasMatch());
    PaginaDePrueba p;
    QVERIFY(p.conectar(b.servidor.puerto()));
    p.hola(b.servidor.codigo());
    const QJsonObject elegir = p.esperar(QStringLiteral("elegir"));
    QCOMPARE(elegir.value(QStringLiteral("libres")).toArray().size(), 3);
    QCOMPARE(elegir.value(QStringLiteral("libres")).toArray()[1].toObject().value(QStringLiteral("nombre")).toString(), QStringLiteral("Tito"));
    p.alta(QStringLiteral("Ana"), 2);
    const QJsonObject asiento = p.esperar(QStringLiteral("asiento"));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(asiento.value(QStringLiteral("asiento")).toString()).hasMatch());
    QCOMPARE(asiento.value(QStringLiteral("nombre")).toString(), QStringLiteral("Ana"));
    QCOMPARE(b.llamadas.altas.size(), 1);
    QCOMPARE(b.llamadas.altas[0].asiento, 0);
    QCOMPARE(b.llamadas.altas[0].personaje, 2);

    b.servidor.estado(0, {QStringLiteral("conteste"), QStringLiteral("¡Conteste!"), 300,
                          {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}});
    const QJsonObject e = p.esperarEstado(QStringLiteral("conteste"));
    QCOMPARE(e.value(QStringLiteral("texto")).toString(), QStringLiteral("¡Conteste!"));
    QCOMPARE(e.value(QStringLiteral("total")).toInt(), 300);
    QCOMPARE(e.value(QStringLiteral("respuestas")).toArray().size(), 4);

    // Its presses and answers are its seat's.
    p.pulso(1.0);
    p.respuesta(3);
    QTRY_COMPARE(b.llamadas.respuestas.size(), 1);
    QCOMPARE(b.llamadas.pulsos.size(), 1);
    QCOMPARE(b.llamadas.pulsos[0].first, 0);
    QCOMPARE(b.llamadas.respuestas[0], qMakePair(0, 3));
}

void TestTelefonos::joiningNamesAndCharacters_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("personaje");
    QTest::addColumn<QString>("rechazo");
    QTest::addColumn<QString>("tomado");  // the name the game gets; empty: no seat
    QTest::addColumn<QString>("aviso");
    QTest::newRow("spaces trimmed") << QStringLiteral("  Ana  María ") << 1 << QString() << QStringLiteral("Ana María") << QString();
    QTest::newRow("no name: the character's") << QStringLiteral("   ") << 5 << QString() << QStringLiteral("Rosa") << QString();
    QTest::newRow("fifteen letters at most") << QStringLiteral("Maximiliano Hernández") << 1 << QString()
                                             << QStringLiteral("Maximiliano Her") << QString();
    QTest::newRow("a character not free") << QStringLiteral("Ana") << 7 << QString() << QString()
                                          << QStringLiteral("Ese personaje ya no está libre: elija otro.");
    QTest::newRow("the game says no") << QStringLiteral("Ana") << 1 << QStringLiteral("Un momento: pruebe otra vez.") << QString()
                                      << QStringLiteral("Un momento: pruebe otra vez.");
}

// The name as the keyboard's players write it; a character that is not free, or a game
// that says no, leaves the page on the form with the reason.
void TestTelefonos::joiningNamesAndCharacters()
{
    QFETCH(QString, nombre);
    QFETCH(int, personaje);
    QFETCH(QString, rechazo);
    QFETCH(QString, tomado);
    QFETCH(QString, aviso);
    Banco b;
    QVERIFY(b.servidor.abrir());
    b.llamadas.rechazo = rechazo;
    PaginaDePrueba p;
    QVERIFY(p.conectar(b.servidor.puerto()));
    p.hola(b.servidor.codigo());
    QVERIFY(!p.esperar(QStringLiteral("elegir")).isEmpty());
    p.alta(nombre, personaje);
    if (tomado.isEmpty()) {
        QCOMPARE(p.esperar(QStringLiteral("elegir")).value(QStringLiteral("aviso")).toString(), aviso);
        QVERIFY(p.esperar(QStringLiteral("asiento"), 0).isEmpty());
        // It may try again, and get the seat the refused join did not take.
        p.alta(QStringLiteral("Ana"), 2);
        QCOMPARE(p.esperar(QStringLiteral("asiento")).value(QStringLiteral("jugador")).toInt(), 0);
        return;
    }
    QCOMPARE(p.esperar(QStringLiteral("asiento")).value(QStringLiteral("nombre")).toString(), tomado);
    QCOMPARE(b.llamadas.altas.last().nombre, tomado);
}

// A page that went away (sleep, reload, lost network) comes back with its token to the
// same seat and the state it left, without joining again; the game hears it leave and
// come back. A token of another game joins as new.
void TestTelefonos::aPageComesBackToItsSeat()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    PaginaDePrueba p;
    const QString token = b.sentar(p, QStringLiteral("Ana"), 1);
    QVERIFY(!token.isEmpty());
    b.servidor.estado(0, {QStringLiteral("espere"), QStringLiteral("Espere la pregunta"), 500, {}});
    QVERIFY(!p.esperarEstado(QStringLiteral("espere")).isEmpty());
    p.cerrar();
    QTRY_COMPARE(b.llamadas.presencias.size(), 1);
    QCOMPARE(b.llamadas.presencias[0], qMakePair(0, false));
    // Away, its state moves on.
    b.servidor.estado(0, {QStringLiteral("pulse"), QStringLiteral("¡Pulse!"), 500, {}});

    PaginaDePrueba otra;
    QVERIFY(otra.conectar(b.servidor.puerto()));
    otra.hola(b.servidor.codigo(), token);
    const QJsonObject asiento = otra.esperar(QStringLiteral("asiento"));
    QCOMPARE(asiento.value(QStringLiteral("asiento")).toString(), token);
    QCOMPARE(asiento.value(QStringLiteral("nombre")).toString(), QStringLiteral("Ana"));
    QCOMPARE(otra.esperarEstado(QStringLiteral("pulse")).value(QStringLiteral("total")).toInt(), 500);
    QVERIFY(otra.esperar(QStringLiteral("elegir"), 0).isEmpty());
    QTRY_COMPARE(b.llamadas.presencias.size(), 2);
    QCOMPARE(b.llamadas.presencias[1], qMakePair(0, true));
    QCOMPARE(b.llamadas.altas.size(), 1);

    PaginaDePrueba extrana;
    QVERIFY(extrana.conectar(b.servidor.puerto()));
    extrana.hola(b.servidor.codigo(), QStringLiteral("0123456789abcdef0123456789abcdef"));
    QVERIFY(!extrana.esperar(QStringLiteral("elegir")).isEmpty());
}

// One seat's page opened on two phones: the newest holds the seat, the other is told and
// closed, and only the newest presses for it.
void TestTelefonos::theNewestPageHoldsTheSeat()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    PaginaDePrueba vieja;
    const QString token = b.sentar(vieja, QStringLiteral("Ana"), 1);
    PaginaDePrueba nueva;
    QVERIFY(nueva.conectar(b.servidor.puerto()));
    nueva.hola(b.servidor.codigo(), token);
    QVERIFY(!nueva.esperar(QStringLiteral("asiento")).isEmpty());
    QCOMPARE(vieja.esperar(QStringLiteral("otro_telefono")).value(QStringLiteral("texto")).toString(),
             QStringLiteral("Este asiento se abrió en otro teléfono."));
    QVERIFY(vieja.esperarCierre());
    vieja.pulso(1.0);  // nothing: it is closed
    nueva.pulso(1.0);
    QTRY_COMPARE(b.llamadas.pulsos.size(), 1);
    QVERIFY(b.llamadas.presencias.isEmpty());  // the seat was never empty
}

void TestTelefonos::badMessagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("mensaje");
    QTest::addColumn<bool>("binario");
    QTest::newRow("not JSON") << QByteArray("pulsa ya") << false;
    QTest::newRow("an array") << QByteArray("[1,2]") << false;
    QTest::newRow("unknown kind") << QByteArray(R"({"t":"volar"})") << false;
    QTest::newRow("over 1 KB") << (QByteArray(R"({"t":"pulso","hora":1,"x":")") + QByteArray(1100, 'x') + "\"}") << false;
    QTest::newRow("answer 7") << QByteArray(R"({"t":"respuesta","ranura":7})") << false;
    QTest::newRow("answer as text") << QByteArray(R"({"t":"respuesta","ranura":"2"})") << false;
    QTest::newRow("answer 1.5") << QByteArray(R"({"t":"respuesta","ranura":1.5})") << false;
    QTest::newRow("press without time") << QByteArray(R"({"t":"pulso"})") << false;
    QTest::newRow("a second hola") << QByteArray(R"({"t":"hola","codigo":"1"})") << false;
    QTest::newRow("binary") << QByteArray("\x01\x02\x03", 3) << true;
}

// A seated page that sends anything but the documented messages is told and closed; the
// game hears nothing from it, and the server goes on serving the others.
void TestTelefonos::badMessagesAreRefused()
{
    QFETCH(QByteArray, mensaje);
    QFETCH(bool, binario);
    Banco b;
    QVERIFY(b.servidor.abrir());
    PaginaDePrueba p;
    QVERIFY(!b.sentar(p, QStringLiteral("Ana"), 1).isEmpty());
    if (binario)
        p.enviarBinario(mensaje);
    else
        p.enviarTexto(QString::fromUtf8(mensaje));
    QVERIFY(!p.esperar(QStringLiteral("error")).value(QStringLiteral("texto")).toString().isEmpty());
    QVERIFY(p.esperarCierre());
    QVERIFY(b.llamadas.pulsos.isEmpty());
    QVERIFY(b.llamadas.respuestas.isEmpty());
    QTRY_COMPARE(b.llamadas.presencias.size(), 1);

    PaginaDePrueba otra;
    QVERIFY(!b.sentar(otra, QStringLiteral("Luis"), 2).isEmpty());
}

// A page flooding a thousand presses in a second gets only its share read; the next
// second it presses again, and the others are served all along.
void TestTelefonos::aFloodIsNotRead()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    PaginaDePrueba p;
    QVERIFY(!b.sentar(p, QStringLiteral("Ana"), 1).isEmpty());
    b.reloj.advance(1000);  // a second of its own
    for (int i = 0; i < 1000; ++i)
        p.pulso(i);
    PaginaDePrueba otra;
    QVERIFY(!b.sentar(otra, QStringLiteral("Luis"), 2).isEmpty());
    QTRY_COMPARE(b.llamadas.pulsos.size(), ServidorDeTelefonos::kMensajesPorSegundo);
    QVERIFY(p.abierta());
    b.reloj.advance(1000);
    p.pulso(1);
    QTRY_COMPARE(b.llamadas.pulsos.size(), ServidorDeTelefonos::kMensajesPorSegundo + 1);
}

// A hundred connections at once: those beyond the limit are closed at once, those that
// never say who they are are closed after a while, and a page still joins afterwards.
void TestTelefonos::tooManyConnections()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    std::vector<std::unique_ptr<QWebSocket>> muchas;
    for (int i = 0; i < 100; ++i) {
        muchas.push_back(std::make_unique<QWebSocket>());
        muchas.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(b.servidor.puerto())));
    }
    auto abiertas = [&] {
        return std::count_if(muchas.begin(), muchas.end(), [](const auto &w) { return w->state() == QAbstractSocket::ConnectedState; });
    };
    QTRY_COMPARE(b.servidor.paginas(), ServidorDeTelefonos::kMaxSinAsiento);
    QTRY_COMPARE(int(abiertas()), ServidorDeTelefonos::kMaxSinAsiento);
    b.reloj.advance(ServidorDeTelefonos::kMsParaSaludar + 200);
    QTRY_COMPARE(int(abiertas()), 0);
    QCOMPARE(b.servidor.paginas(), 0);
    PaginaDePrueba p;
    QVERIFY(!b.sentar(p, QStringLiteral("Ana"), 1).isEmpty());
}

void TestTelefonos::pressesOnTheGameClock_data()
{
    QTest::addColumn<double>("hora");      // the phone's stamp
    QTest::addColumn<qint64>("esperado");  // on the game's clock
    // The phone's clock is 5000 ms ahead; the press reaches the game at 1000.
    QTest::newRow("stamped 40 ms before it arrived") << 5960.0 << qint64(960);
    QTest::newRow("stamped as it arrived") << 6000.0 << qint64(1000);
    QTest::newRow("rounded to the millisecond") << 5950.4 << qint64(950);
    QTest::newRow("just within the wait") << 6000.0 - Telefonos::kEsperaMs << qint64(1000 - Telefonos::kEsperaMs);
    QTest::newRow("older than the wait: when it arrived") << 5000.0 << qint64(1000);
    QTest::newRow("from the future: when it arrived") << 6500.0 << qint64(1000);
    QTest::newRow("absurd: when it arrived") << 1e300 << qint64(1000);
}

// A press counts at the moment the finger touched, turned into the game's clock with the
// offset of the quickest recent round trip; a stamp from the future or older than the
// wait for late presses counts when the press arrived.
void TestTelefonos::pressesOnTheGameClock()
{
    QFETCH(double, hora);
    QFETCH(qint64, esperado);
    Banco b;
    QVERIFY(b.servidor.abrir());
    PaginaDePrueba p;
    QVERIFY(!b.sentar(p, QStringLiteral("Ana"), 1).isEmpty());
    // Before any round trip, a press counts when it arrives.
    b.reloj.advance(10);
    p.pulso(hora);
    QTRY_COMPARE(b.llamadas.pulsos.size(), 1);
    QCOMPARE(b.llamadas.pulsos[0].second, b.reloj.now());

    // Round trips of 60, 4 and 30 ms; the phone's clock reads 5000 ms more than the game's,
    // and the slow ones are lopsided (their answer waited on the way back).
    const int idas[] = {60, 4, 30};
    for (int ida : idas) {
        b.reloj.advance(100 - b.reloj.now() % 100);  // a ping leaves
        const QJsonObject ping = p.esperar(QStringLiteral("ping"));
        QVERIFY(!ping.isEmpty());
        const qint64 salio = b.reloj.now();
        b.reloj.advance(ida);
        p.enviar({{QStringLiteral("t"), QStringLiteral("eco")}, {QStringLiteral("n"), ping.value(QStringLiteral("n"))},
                  {QStringLiteral("hora"), double(salio) + 5000 + 2}});
        QTRY_VERIFY(b.servidor.desfase(0).has_value());
        QTRY_COMPARE(*b.servidor.desfase(0), ida == 60 ? 5000 + 2 - 30.0 : 5000 + 2 - 2.0);
    }
    QCOMPARE(*b.servidor.desfase(0), 5000.0);  // the 4 ms trip's
    b.reloj.advance(1000 - b.reloj.now());
    p.pulso(hora);
    QTRY_COMPARE(b.llamadas.pulsos.size(), 2);
    QCOMPARE(b.llamadas.pulsos[1].second, esperado);
}

// Once the game is full or has begun, a new page is told why; a seated page still comes
// back to its seat.
void TestTelefonos::closedJoinsStillLetSeatsBack()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    PaginaDePrueba p, choosing;
    const QString token = b.sentar(p, QStringLiteral("Ana"), 1);
    QVERIFY(choosing.conectar(b.servidor.puerto()));
    choosing.hola(b.servidor.codigo());
    QVERIFY(!choosing.esperar(QStringLiteral("elegir")).isEmpty());
    b.servidor.altas({}, QStringLiteral("Ya hay ocho jugadores: no caben más."));
    // The page on the form is told at once.
    QCOMPARE(choosing.esperar(QStringLiteral("error")).value(QStringLiteral("texto")).toString(),
             QStringLiteral("Ya hay ocho jugadores: no caben más."));
    PaginaDePrueba nueva;
    QVERIFY(nueva.conectar(b.servidor.puerto()));
    nueva.hola(b.servidor.codigo());
    QCOMPARE(nueva.esperar(QStringLiteral("error")).value(QStringLiteral("texto")).toString(),
             QStringLiteral("Ya hay ocho jugadores: no caben más."));
    p.cerrar();
    QVERIFY(p.esperarCierre());
    PaginaDePrueba vuelve;
    QVERIFY(vuelve.conectar(b.servidor.puerto()));
    vuelve.hola(b.servidor.codigo(), token);
    QCOMPARE(vuelve.esperar(QStringLiteral("asiento")).value(QStringLiteral("asiento")).toString(), token);
}

// The end of the group game: every page, seated or choosing, is told, and nothing listens
// any more.
void TestTelefonos::theEndTellsEveryPage()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    const quint16 puerto = b.servidor.puerto();
    PaginaDePrueba sentada, eligiendo;
    QVERIFY(!b.sentar(sentada, QStringLiteral("Ana"), 1).isEmpty());
    QVERIFY(eligiendo.conectar(puerto));
    eligiendo.hola(b.servidor.codigo());
    QVERIFY(!eligiendo.esperar(QStringLiteral("elegir")).isEmpty());
    b.servidor.cerrar();
    for (PaginaDePrueba *p : {&sentada, &eligiendo}) {
        QCOMPARE(p->esperar(QStringLiteral("fin")).value(QStringLiteral("texto")).toString(), QStringLiteral("El juego en grupo terminó."));
        QVERIFY(p->esperarCierre());
    }
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, puerto);
    QVERIFY(!s.waitForConnected(2000));
}

// The page and its files come from the program, kept to themselves (nothing from outside,
// the address with the code told to nobody); anything else is not found.
void TestTelefonos::servesThePageAndNothingElse()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    b.servidor.retratos(QByteArray("\xff\xd8\xff retratos", 12));
    QNetworkAccessManager red;
    auto pedir = [&](const QString &ruta) {
        std::unique_ptr<QNetworkReply> r(red.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(b.servidor.puerto()).arg(ruta)))));
        (void)QTest::qWaitFor([&] { return r->isFinished(); }, 5000);
        return r;
    };
    const auto pagina = pedir(QStringLiteral("/?c=") + b.servidor.codigo());
    QCOMPARE(pagina->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(pagina->header(QNetworkRequest::ContentTypeHeader).toString().startsWith(QLatin1String("text/html")));
    const QByteArray html = pagina->readAll();
    QVERIFY(html.contains("tribulon.js"));
    QVERIFY(html.contains("lang=\"es\""));
    QVERIFY(pagina->rawHeader("Content-Security-Policy").contains("default-src 'self'"));
    QCOMPARE(pagina->rawHeader("Referrer-Policy"), QByteArray("no-referrer"));
    QCOMPARE(pedir(QStringLiteral("/tribulon.js"))->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(pedir(QStringLiteral("/tribulon.css"))->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(pedir(QStringLiteral("/personajes.jpg"))->readAll(), QByteArray("\xff\xd8\xff retratos", 12));
    for (const char *ruta : {"/../CMakeLists.txt", "/web/index.html", "/Tablas/Juego.db", "/nada"})
        QCOMPARE(pedir(QString::fromLatin1(ruta))->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
}

// The QR code on the joining screen reads back as the page's address.
void TestTelefonos::theQrCodeReadsBack()
{
    Banco b;
    QVERIFY(b.servidor.abrir());
    const auto qr = b.servidor.qr();
    QVERIFY(qr.size() >= 21);
    const int lado = 6, n = int(qr.size()) + 8;
    QImage img(n * lado, n * lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pintor(&img);
    for (size_t y = 0; y < qr.size(); ++y)
        for (size_t x = 0; x < qr[y].size(); ++x)
            if (qr[y][x])
                pintor.fillRect((int(x) + 4) * lado, (int(y) + 4) * lado, lado, lado, Qt::black);
    pintor.end();
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("qr.png"));
    QVERIFY(img.save(png));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    QVERIFY2(zbar.waitForFinished(10000), "zbarimg (zbar-tools) did not run");
    QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), b.servidor.direccion());
}

// A port that is taken: the server listens on another one and says which.
void TestTelefonos::aTakenPortGivesAnother()
{
    QTcpServer ocupado;
    QVERIFY(ocupado.listen(QHostAddress::LocalHost, 0));
    Banco b(ocupado.serverPort());
    QVERIFY(b.servidor.abrir());
    QVERIFY(b.servidor.puerto() != 0);
    QVERIFY(b.servidor.puerto() != ocupado.serverPort());
    QCOMPARE(b.servidor.puertoPedido(), ocupado.serverPort());
    QVERIFY(b.servidor.direccion().contains(QStringLiteral(":%1/").arg(b.servidor.puerto())));
    PaginaDePrueba p;
    QVERIFY(!b.sentar(p, QStringLiteral("Ana"), 1).isEmpty());
}

QTEST_MAIN(TestTelefonos)
#include "tst_telefonos.moc"
