// The group game in the real program on a virtual screen, with two phones (headless
// Chromium pages on this computer's loopback network) and one key: the QR code on the
// joining screen opens the join form, the pages and the key join, two pages race for the
// buzzer, a wrong answer gives the others the buzzer again, a reloaded page comes back to its
// seat, the whole board is played to the ranking, and "Terminar juego" tells every page and
// closes the port. One run of the program, played through in order by the test functions.
#include "support/Loopback.h"
#include "support/RealPlayer.h"
#include "support/Telefono.h"
#include "support/VirtualScreen.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString kRuntime = QStringLiteral(TRIBULON_RUNTIME_DIR);
const QString kAna = QStringLiteral("Ana"), kBeto = QStringLiteral("Beto");

QString clave(const QJsonObject &estado) { return estado.value(QStringLiteral("estado")).toString(); }
QString texto(const QJsonObject &estado) { return estado.value(QStringLiteral("texto")).toString(); }
QString total(const QJsonObject &estado) { return estado.value(QStringLiteral("total")).toString(); }
QString error(const QJsonObject &r) { return r.value(QStringLiteral("error")).toString(); }

// The four answers of a question, in any order, as one key.
QString juego(QStringList respuestas)
{
    respuestas.sort();
    return respuestas.join(QLatin1Char('\n'));
}

// Player i's picture on the joining screen: how many of its pixels are not black.
int retrato(const VirtualScreen &screen, const RealPlayer &p, int i)
{
    const QImage img = screen.image();
    const QRect r(p.on({at::marco.x() + 18, at::marco.y() + 98 + 36 * i}), p.on({at::marco.x() + 62, at::marco.y() + 125 + 36 * i}));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, y).lightness() > 40 ? 1 : 0;
    return n;
}

} // namespace

class TestRealTelefonos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void qrCodeIsTheAddressAndOpensTheForm();
    void twoPagesAndAKeyJoin();
    void twoPagesRaceForTheBuzzer();
    void wrongAnswerGivesTheOthersTheBuzzer();
    void reloadedPageKeepsItsSeat();
    void wholeBoardToTheRanking();
    void endingTellsEveryPageAndClosesThePort();
    void cleanupTestCase();

private:
    // The page of player j (0: Ana, 1: Beto).
    Telefono &pagina(int j) { return j == 0 ? *m_ana : *m_beto; }
    // The slot of the right answer among the four a page shows.
    int correcta(const QJsonObject &estado) const;
    // The right answer's window is up: Enter accepts it (else it accepts itself).
    void aceptarRespuesta();
    // Page j has the buzzer and answers right; the board comes back with j choosing.
    bool contestarBien(int j);

    std::unique_ptr<VirtualScreen> m_screen;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RealPlayer> m_p;
    std::unique_ptr<Telefono> m_ana, m_beto;
    QHash<QString, QString> m_correctas;  // the four answers -> the right one
    quint16 m_puerto = 0;
    QString m_direccion;
    int m_elige = -1;  // the page that chooses next
    int m_fallo = -1;  // the page that answered wrong
};

void TestRealTelefonos::initTestCase()
{
    QVERIFY2(QFileInfo::exists(kRuntime + QStringLiteral("/tribulon")), "build the game program first");
    QVERIFY2(QFileInfo::exists(kRuntime + QStringLiteral("/Modulos/tribulon-telefonos.so")), "build the phones' module first");
    // The phones start their browsers while the program starts.
    m_ana = std::make_unique<Telefono>();
    m_beto = std::make_unique<Telefono>();
    m_screen = std::make_unique<VirtualScreen>();
    QVERIFY2(m_screen->ok(), "Xvfb could not start a virtual screen");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(copyRuntime(m_dir->path()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("respuestas"));
        db.setDatabaseName(m_dir->filePath(QStringLiteral("Tablas/Juego.db")));
        QVERIFY(db.open());
        QSqlQuery q(QStringLiteral("SELECT RespCorrecta, RespInc1, RespInc2, RespInc3 FROM Preguntas"), db);
        while (q.next())
            m_correctas.insert(juego({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}),
                               q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("respuestas"));
    QVERIFY(m_correctas.size() > 30);
    m_puerto = freePort();
    m_p = std::make_unique<RealPlayer>(*m_screen, m_dir->path(),
                                       QMap<QString, QString>{{QStringLiteral("TRIBULON_TELEFONOS_LOCAL"), QStringLiteral("1")},
                                                              {QStringLiteral("TRIBULON_TELEFONOS_PUERTO"), QString::number(m_puerto)}});
    QVERIFY2(m_p->up(), "the game did not show its main window");
}

void TestRealTelefonos::cleanupTestCase()
{
    m_ana.reset();
    m_beto.reset();
    m_p.reset();
}

int TestRealTelefonos::correcta(const QJsonObject &estado) const
{
    QStringList r;
    for (const QJsonValue &v : estado.value(QStringLiteral("respuestas")).toArray())
        r << v.toString();
    const QString bien = m_correctas.value(juego(r));
    return bien.isEmpty() ? -1 : int(r.indexOf(bien));
}

void TestRealTelefonos::aceptarRespuesta()
{
    if (m_p->answerUp(true)) {
        pause(200);
        m_p->key(QStringLiteral("Return"));
    }
}

bool TestRealTelefonos::contestarBien(int j)
{
    const QJsonObject e = pagina(j).esperar(QStringLiteral("conteste"), 3000);
    const int s = correcta(e);
    if (!e.value(QStringLiteral("ok")).toBool() || s < 0 || !pagina(j).contestar(s).value(QStringLiteral("ok")).toBool())
        return false;
    aceptarRespuesta();
    m_elige = j;
    return pagina(j).esperar(QStringLiteral("elige"), 8000).value(QStringLiteral("ok")).toBool();
}

void TestRealTelefonos::qrCodeIsTheAddressAndOpensTheForm()
{
    // The QR code on the joining screen holds the address written under it (this computer,
    // the port asked for, a join code), and that address opens the join form on a phone.
    QVERIFY(m_p->menu(menu::kGrupo));
    pause(1500);
    const QString png = m_dir->filePath(QStringLiteral("unirse.png"));
    QVERIFY(m_screen->save(png));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    QVERIFY(zbar.waitForFinished(20000));
    const QStringList leidos = QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(leidos.size(), 1);
    m_direccion = leidos.first().trimmed();
    const QRegularExpression forma(QStringLiteral("^http://127\\.0\\.0\\.1:%1/\\?c=\\d{4}$").arg(m_puerto));
    QVERIFY2(forma.match(m_direccion).hasMatch(), qPrintable(m_direccion));

    for (Telefono *t : {m_ana.get(), m_beto.get()}) {
        const QJsonObject r = t->abrir(m_direccion);
        QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(error(r)));
        const QJsonObject e = t->estado();
        QCOMPARE(clave(e), QStringLiteral("elegir"));
        QVERIFY(e.value(QStringLiteral("personajes")).toArray().size() >= 3);
    }
    // Another join code is refused.
    Telefono otro;
    const int codigo = m_direccion.section(QStringLiteral("c="), 1).toInt();
    QString mal = m_direccion;
    mal.replace(QRegularExpression(QStringLiteral("c=\\d+$")), QStringLiteral("c=%1").arg(codigo == 1000 ? 1001 : 1000));
    QVERIFY(otro.abrir(mal).value(QStringLiteral("ok")).toBool());
    const QJsonObject e = otro.estado();
    const QString refusal = QStringLiteral("El código para unirse no es el de este juego: lea otra vez el código de la pantalla.");
    QVERIFY(clave(e) != QLatin1String("elegir"));
    QVERIFY2(texto(e) == refusal || error(e) == refusal, qPrintable(texto(e) + QLatin1Char('|') + error(e)));
}

void TestRealTelefonos::twoPagesAndAKeyJoin()
{
    // Two pages join with a name and a character and are told to wait; the key Q then joins
    // on the screen; the list shows three players, and "Empezar" opens the board, where each
    // page is told whether it chooses or waits.
    QVERIFY(m_ana->unirse(kAna, 5).value(QStringLiteral("ok")).toBool());
    QJsonObject e = m_ana->esperar(QStringLiteral("unido"));
    QVERIFY2(e.value(QStringLiteral("ok")).toBool(), qPrintable(error(e)));
    QCOMPARE(texto(e), QStringLiteral("Ya está en el juego: espere a que empiece"));
    QVERIFY(m_beto->unirse(kBeto, 7).value(QStringLiteral("ok")).toBool());
    QVERIFY(m_beto->esperar(QStringLiteral("unido")).value(QStringLiteral("ok")).toBool());
    pause(300);
    QVERIFY(retrato(*m_screen, *m_p, 1) > 100);
    QCOMPARE(retrato(*m_screen, *m_p, 2), 0);
    QVERIFY(m_p->key(QStringLiteral("q")));
    pause(400);
    QVERIFY(m_p->key(QStringLiteral("Return")));  // the character
    pause(200);
    QVERIFY(m_p->key(QStringLiteral("Return")));  // the name as proposed
    pause(400);
    QVERIFY(retrato(*m_screen, *m_p, 0) > 100);
    QVERIFY(retrato(*m_screen, *m_p, 2) > 100);
    QCOMPARE(retrato(*m_screen, *m_p, 3), 0);
    QCOMPARE(clave(m_ana->estado()), QStringLiteral("unido"));

    QVERIFY(m_p->key(QStringLiteral("alt+e")));
    QVERIFY2(m_p->boardShown(), "the board did not open");
    QVERIFY2(m_p->boardRevealed(), "the board was not revealed");
    // Somebody was drawn to choose: a page is told so, or both wait for the key's player.
    QElapsedTimer t;
    t.start();
    QString a, b;
    while (t.elapsed() < 5000) {
        a = clave(m_ana->estado());
        b = clave(m_beto->estado());
        if ((a == QLatin1String("elige") || a == QLatin1String("espere")) && (b == QLatin1String("elige") || b == QLatin1String("espere")))
            break;
        QThread::msleep(100);
    }
    QVERIFY2(!(a == QLatin1String("elige") && b == QLatin1String("elige")), "both pages choose");
    QVERIFY((a == QLatin1String("elige") || a == QLatin1String("espere")) && (b == QLatin1String("elige") || b == QLatin1String("espere")));
}

void TestRealTelefonos::twoPagesRaceForTheBuzzer()
{
    // When "¡Pulse!" shows, both pages press: one wins and its page shows "¡Conteste!" with
    // the four answers, the other's shows "Contesta" and the winner's name.
    pause(500);
    QVERIFY(m_p->key(QStringLiteral("Return")));
    QVERIFY(m_ana->esperar(QStringLiteral("pulse"), 5000).value(QStringLiteral("ok")).toBool());
    const QJsonObject e = m_beto->esperar(QStringLiteral("pulse"), 2000);
    QVERIFY(e.value(QStringLiteral("ok")).toBool());
    QCOMPARE(texto(e), QStringLiteral("¡Pulse!"));
    m_ana->enviar(Telefono::pulsar());
    m_beto->enviar(Telefono::pulsar());
    QVERIFY(m_ana->respuesta().value(QStringLiteral("ok")).toBool());
    QVERIFY(m_beto->respuesta().value(QStringLiteral("ok")).toBool());
    QElapsedTimer t;
    t.start();
    QJsonObject a, b;
    while (t.elapsed() < 3000) {
        a = m_ana->estado();
        b = m_beto->estado();
        if (clave(a) == QLatin1String("conteste") || clave(b) == QLatin1String("conteste"))
            break;
        QThread::msleep(50);
    }
    const int ganador = clave(a) == QLatin1String("conteste") ? 0 : 1;
    const QJsonObject gano = ganador == 0 ? a : b, perdio = ganador == 0 ? m_beto->estado() : m_ana->estado();
    QCOMPARE(clave(gano), QStringLiteral("conteste"));
    QCOMPARE(texto(gano), QStringLiteral("¡Conteste!"));
    const QJsonArray respuestas = gano.value(QStringLiteral("respuestas")).toArray();
    QCOMPARE(respuestas.size(), 4);
    for (const QJsonValue &r : respuestas)
        QVERIFY(!r.toString().isEmpty());
    QVERIFY2(correcta(gano) >= 0, "the page's four answers are not a question's");
    QCOMPARE(clave(perdio), QStringLiteral("otro"));
    QCOMPARE(texto(perdio), QStringLiteral("Contesta %1").arg(ganador == 0 ? kAna : kBeto));
    QVERIFY(perdio.value(QStringLiteral("respuestas")).toArray().isEmpty());
    m_fallo = ganador;
}

void TestRealTelefonos::wrongAnswerGivesTheOthersTheBuzzer()
{
    // The winner answers wrong from its page: it is out of the question, the other page is
    // told "¡Pulse!" again, presses, answers right and chooses next.
    QVERIFY(m_fallo >= 0);
    Telefono &fallo = pagina(m_fallo);
    Telefono &otro = pagina(1 - m_fallo);
    const QJsonObject e = fallo.estado();
    const int bien = correcta(e);
    QVERIFY(bien >= 0);
    QVERIFY(fallo.contestar((bien + 1) % 4).value(QStringLiteral("ok")).toBool());
    const QJsonObject rebote = otro.esperar(QStringLiteral("pulse"), 3000);
    QVERIFY2(rebote.value(QStringLiteral("ok")).toBool(), qPrintable(error(rebote)));
    QCOMPARE(texto(rebote), QStringLiteral("¡Pulse!"));
    const QJsonObject fuera = fallo.esperar(QStringLiteral("fuera"), 1000);
    QVERIFY(fuera.value(QStringLiteral("ok")).toBool());
    QCOMPARE(texto(fuera), QStringLiteral("Fuera de esta pregunta"));
    QVERIFY(total(fuera) != total(e));
    QVERIFY(otro.orden(Telefono::pulsar()).value(QStringLiteral("ok")).toBool());
    QVERIFY2(contestarBien(1 - m_fallo), "the other page could not answer right and choose");
}

void TestRealTelefonos::reloadedPageKeepsItsSeat()
{
    // A page reloaded in the middle of the game comes back to its seat and its total
    // without the join form.
    Telefono &t = pagina(m_fallo);
    const QJsonObject antes = t.estado();
    QCOMPARE(clave(antes), QStringLiteral("espere"));
    QVERIFY(!total(antes).isEmpty());
    QVERIFY(t.recargar().value(QStringLiteral("ok")).toBool());
    const QJsonObject despues = t.esperar(QStringLiteral("espere"), 5000);
    QVERIFY2(despues.value(QStringLiteral("ok")).toBool(), qPrintable(error(despues)));
    QVERIFY(!despues.value(QStringLiteral("formulario")).toBool());
    QCOMPARE(total(despues), total(antes));
    QCOMPARE(texto(despues), QStringLiteral("Espere la pregunta"));
}

void TestRealTelefonos::wholeBoardToTheRanking()
{
    // The rest of the board, each question won and answered right at once by the page
    // that chose it, ends in the ranking: every page shows its place (the answerer first,
    // the page that answered wrong last).
    QElapsedTimer t;
    t.start();
    int jugadas = 1;
    while (clave(pagina(m_elige).estado()) == QLatin1String("elige")) {
        QVERIFY2(jugadas < 30, "the board was played through and the game did not end");
        QVERIFY(m_p->key(QStringLiteral("Return")));
        const QJsonObject e = pagina(m_elige).esperar(QStringLiteral("pulse"), 5000);
        QVERIFY2(e.value(QStringLiteral("ok")).toBool(), qPrintable(error(e)));
        QVERIFY(pagina(m_elige).orden(Telefono::pulsar()).value(QStringLiteral("ok")).toBool());
        ++jugadas;
        if (jugadas == 30) {
            const QJsonObject c = pagina(m_elige).esperar(QStringLiteral("conteste"), 3000);
            QVERIFY(pagina(m_elige).contestar(correcta(c)).value(QStringLiteral("ok")).toBool());
            aceptarRespuesta();
            break;
        }
        QVERIFY2(contestarBien(m_elige), qPrintable(QStringLiteral("question %1 did not go back to the board").arg(jugadas)));
    }
    QCOMPARE(jugadas, 30);
    const QJsonObject primero = pagina(m_elige).esperar(QStringLiteral("final"), 8000);
    QVERIFY2(primero.value(QStringLiteral("ok")).toBool(), qPrintable(error(primero)));
    QCOMPARE(texto(primero), QStringLiteral("Fin del juego: quedó en el puesto 1"));
    const QJsonObject ultimo = pagina(m_fallo).esperar(QStringLiteral("final"), 2000);
    QVERIFY(ultimo.value(QStringLiteral("ok")).toBool());
    QCOMPARE(texto(ultimo), QStringLiteral("Fin del juego: quedó en el puesto 3"));
    qInfo("the board's 30 questions took %lld s", t.elapsed() / 1000);
    QCOMPARE(m_p->game.state(), QProcess::Running);
}

void TestRealTelefonos::endingTellsEveryPageAndClosesThePort()
{
    // "Terminar juego" (answered Yes) tells every page "El juego en grupo terminó." and the
    // phones' port stops listening.
    QVERIFY(m_p->key(QStringLiteral("alt+j")));
    pause(300);
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_p->key(QStringLiteral("Down")));
    QVERIFY(m_p->key(QStringLiteral("Return")));
    QVERIFY2(m_p->box(true), "the question did not come up");
    QVERIFY(m_p->key(QStringLiteral("Return")));  // Yes
    QVERIFY(m_p->box(false));
    for (Telefono *t : {m_ana.get(), m_beto.get()}) {
        const QJsonObject e = t->orden({{QStringLiteral("orden"), QStringLiteral("esperar")},
                                        {QStringLiteral("texto"), QStringLiteral("El juego en grupo terminó.")},
                                        {QStringLiteral("ms"), 5000}});
        QVERIFY2(e.value(QStringLiteral("ok")).toBool(), qPrintable(error(e)));
        QCOMPARE(e.value(QStringLiteral("conexion")).toString(), QStringLiteral("cerrada"));
    }
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_puerto);
    QVERIFY(!s.waitForConnected(2000));
    QCOMPARE(m_p->game.state(), QProcess::Running);
}

QTEST_MAIN(TestRealTelefonos)
#include "tst_realtelefonos.moc"
