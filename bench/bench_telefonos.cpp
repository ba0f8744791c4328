// Phones as buzzers in the whole program (offscreen, real time, the real group game with
// the real phones' server listening on 127.0.0.1 only; the pages are WebSocket clients
// written here that speak the page's protocol, the browser is tests/support/telefono.py):
//  1. a phone's press to "¡Contesta …!" painted on the question window (p99 ≤ 16 ms),
//     timed both from the server handing the press on and from the page sending it;
//  2. races through a bad network: every message each way held back 0–80 ms at random,
//     each page on a clock of its own; two pages press 30 ms apart (which one first drawn
//     each race): the match must give at least 990 of 1,000 to the earlier press;
//  3. eight idle pages, seated and answering pings, cost the game ≤ 2 % of a core: the
//     game's CPU with the pages less the same board's without them (the pages run in a
//     child process: this same program with "paginas");
//  4. the page and all it loads ≤ 60 KB and opening it to a usable button ≤ 1 s in
//     headless Chromium, for a new page (the join form) and one coming back to its seat.
// Run from the source folder (part 4 starts tests/support/telefono.py with /usr/bin/python3):
//   QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy build/bench/bench_telefonos [parts] [presses] [races]
// e.g. "1234 300 1000" (the default); "2" runs the races only. Prints a PASS or FAIL line per
// target and exits 1 when any fails.
#include "support/TestGame.h"

#include "game/frmRespuesta.h"
#include "group/ControladorGrupo.h"
#include "group/frmJuegoGrupo.h"
#include "group/frmPreguntaGrupo.h"
#include "platform/Clock.h"
#include "platform/ServidorDeTelefonos.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <vector>

namespace {

QTextStream out(stdout);

// The steady clock the game's stamps are on, in ms with its fractions.
double ahoraMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void correr(int ms)
{
    const double hasta = ahoraMs() + ms;
    while (ahoraMs() < hasta)
        QCoreApplication::processEvents();
}

// Waits for events (no spinning) for `ms`.
void dormir(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuMs()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

QString cargaMedia()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

void veredicto(bool bien, const QString &que)
{
    out << (bien ? "PASS " : "FAIL ") << que << '\n';
    out.flush();
}

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - (p > 0 ? 1 : 0))];
}

// One phone's page as the protocol says, on a clock of its own (the game's steady clock plus
// `desfase`). Between it and the game sits a relay that holds back every message, each way,
// by its own random 0 to `retrasoMax` ms (so messages may overtake one another).
class Pagina : public QObject {
public:
    Pagina(const QString &codigo, const QString &nombre, int preferido, std::mt19937 &azar)
        : m_codigo(codigo)
        , m_nombre(nombre)
        , m_preferido(preferido)
        , m_azar(azar)
    {
        connect(&m_ws, &QWebSocket::connected, this, [this] {
            mandar({{QStringLiteral("t"), QStringLiteral("hola")}, {QStringLiteral("codigo"), m_codigo}});
        });
        connect(&m_ws, &QWebSocket::textMessageReceived, this, [this](const QString &t) {
            retener([this, t] { recibir(t); });
        });
        connect(&m_ws, &QWebSocket::disconnected, this, [this] { cerrada = true; });
    }
    void abrir(quint16 puerto) { m_ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(puerto))); }
    double reloj() const { return ahoraMs() + desfase; }
    // The big button touched now (on this page's clock).
    void pulsar() { mandar({{QStringLiteral("t"), QStringLiteral("pulso")}, {QStringLiteral("hora"), reloj()}}); }

    double desfase = 0;
    int retrasoMax = 0;
    int asiento = -1;
    bool cerrada = false;
    QString estado;
    QString error;
    double enviadoEn = 0;  // when the last message left the relay for the game

private:
    template <class F>
    void retener(F f)
    {
        if (retrasoMax <= 0) {
            f();
            return;
        }
        QTimer::singleShot(std::uniform_int_distribution<int>(0, retrasoMax)(m_azar), Qt::PreciseTimer, this, f);
    }
    void mandar(const QJsonObject &m)
    {
        const QString t = QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
        retener([this, t] {
            enviadoEn = ahoraMs();
            m_ws.sendTextMessage(t);
            m_ws.flush();
        });
    }
    void recibir(const QString &texto)
    {
        const QJsonObject m = QJsonDocument::fromJson(texto.toUtf8()).object();
        const QString t = m.value(QStringLiteral("t")).toString();
        if (t == QLatin1String("ping")) {
            mandar({{QStringLiteral("t"), QStringLiteral("eco")}, {QStringLiteral("n"), m.value(QStringLiteral("n"))},
                    {QStringLiteral("hora"), reloj()}});
        } else if (t == QLatin1String("elegir")) {
            // Like a player, it asks once, and again only when told why not (a new list of the
            // free characters while its request is on the way is not an answer to it).
            const QJsonArray libres = m.value(QStringLiteral("libres")).toArray();
            if (libres.isEmpty() || asiento >= 0 || (m_pidio && m.value(QStringLiteral("aviso")).toString().isEmpty()))
                return;
            m_pidio = true;
            const int id = libres[m_preferido % libres.size()].toObject().value(QStringLiteral("id")).toInt();
            mandar({{QStringLiteral("t"), QStringLiteral("alta")}, {QStringLiteral("nombre"), m_nombre},
                    {QStringLiteral("personaje"), id}});
        } else if (t == QLatin1String("asiento")) {
            asiento = m.value(QStringLiteral("jugador")).toInt();
        } else if (t == QLatin1String("estado")) {
            estado = m.value(QStringLiteral("estado")).toString();
        } else if (t == QLatin1String("error") || t == QLatin1String("otro_telefono") || t == QLatin1String("fin")) {
            error = m.value(QStringLiteral("texto")).toString();
        }
    }

    QWebSocket m_ws;
    QString m_codigo;
    QString m_nombre;
    int m_preferido;
    bool m_pidio = false;
    std::mt19937 &m_azar;
};

// Sees the label painted with the winner's line.
class PaintWatch : public QObject {
public:
    double painted = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!painted && e->type() == QEvent::Paint && static_cast<QLabel *>(o)->text().startsWith(QStringLiteral("¡Contesta")))
            painted = ahoraMs();
        return false;
    }
};

// The group game with the real phones' server on 127.0.0.1; every press the server hands
// on is noted (seat, stamp, when) before the game gets it.
struct Juego {
    struct Llegada {
        int asiento;
        qint64 sello;
        double cuando;
    };
    SystemClock reloj;
    TestGame g{2024, QString(), nullptr, nullptr, TestGame::Tiempo::Real};
    ControladorGrupo *c = nullptr;
    std::vector<Llegada> llegadas;

    bool abrir()
    {
        g.mdi().setGeometry(0, 0, 1920, 1080);
        g.mdi().fijarEscala(0);
        g.mdi().show();
        g.platform().telefonos = [this] {
            ConfigTelefonos config;
            config.puerto = 0;
            config.soloEsteEquipo = true;
            return std::make_unique<ServidorDeTelefonos>(config, reloj);
        };
        g.mdi().mnuJuegoGrupo->trigger();
        c = g.mdi().juegoEnGrupo();
        if (!c || !c->telefonos())
            return false;
        auto original = c->telefonos()->pulsado;
        c->telefonos()->pulsado = [this, original](int asiento, qint64 sello) {
            llegadas.push_back({asiento, sello, ahoraMs()});
            original(asiento, sello);
        };
        return true;
    }
    Telefonos &tel() { return *c->telefonos(); }
    int jugadorDe(const Pagina &p) const { return c->timbres().jugadorDe(Timbre::deTelefono(p.asiento)); }
    bool esperarJugadores(int n, int ms)
    {
        const double hasta = ahoraMs() + ms;
        while (c->jugadores() < n && ahoraMs() < hasta)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return c->jugadores() == n;
    }
    void empezar()
    {
        c->empezarJuego();
        revelar();
    }
    void revelar()
    {
        frmJuegoGrupo *b = g.mdi().find<frmJuegoGrupo>();
        for (int i = 0; i < BoardWindow::kPasosDelReparto; ++i)
            b->tmrmuestra_Timer();
    }
    // The chooser opens the next question; its answers appear: the buzzers are live.
    frmPreguntaGrupo *preguntar()
    {
        Partida *p = c->partida();
        if (p->fase() == Partida::Fase::Terminada) {
            c->jugarOtraVez();
            revelar();
            p = c->partida();
        }
        int k = 0;
        while (p->jugada(k))
            ++k;
        g.mdi().find<frmJuegoGrupo>()->cmdpregunta_Click(k);
        frmPreguntaGrupo *q = g.mdi().find<frmPreguntaGrupo>();
        q->tmrRespuestas_Timer();
        QCoreApplication::processEvents();
        return q;
    }
    // The winner answers right with the mouse; the answer window is accepted. A question
    // nobody won is left to run out.
    void terminar(frmPreguntaGrupo *q)
    {
        if (c->partida()->abierta() && c->partida()->abierta()->timbre >= 0) {
            q->cmdRes_Click(c->partida()->abierta()->ranuraCorrecta);
            if (frmRespuesta *r = g.mdi().find<frmRespuesta>())
                r->cmdAceptar_Click();
        }
        const double hasta = ahoraMs() + 15000;
        while (c->partida()->abierta() && ahoraMs() < hasta)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
};

bool sentar(std::vector<std::unique_ptr<Pagina>> &paginas, Juego &j, int ms)
{
    const double hasta = ahoraMs() + ms;
    auto todas = [&] { return std::all_of(paginas.begin(), paginas.end(), [](const auto &p) { return p->asiento >= 0; }); };
    while (!todas() && ahoraMs() < hasta)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return todas() && j.esperarJugadores(int(paginas.size()), 1000);
}

// Parts 1 and 2 in one game with two pages.
bool pulsosYCarreras(bool parte1, bool parte2, int muestras, int carreras)
{
    bool bien = true;
    Juego j;
    if (!j.abrir()) {
        veredicto(false, QStringLiteral("the phones' server did not open"));
        return false;
    }
    std::mt19937 azar(36);
    std::vector<std::unique_ptr<Pagina>> paginas;
    paginas.push_back(std::make_unique<Pagina>(j.tel().codigo(), QStringLiteral("Ana"), 0, azar));
    paginas.push_back(std::make_unique<Pagina>(j.tel().codigo(), QStringLiteral("Beto"), 1, azar));
    paginas[0]->desfase = 123456.7;
    paginas[1]->desfase = -98765.4;
    for (auto &p : paginas)
        p->abrir(j.tel().puerto());
    if (!sentar(paginas, j, 5000)) {
        veredicto(false, QStringLiteral("the two pages could not join"));
        return false;
    }
    j.empezar();
    dormir(1000);  // the quick pings after joining

    if (parte1) {
        std::vector<double> desdeServidor, desdePagina;
        for (int i = 0; i < muestras; ++i) {
            frmPreguntaGrupo *q = j.preguntar();
            correr(5);  // a press stamped after the buzzers went live
            Pagina &p = *paginas[size_t(i % 2)];
            PaintWatch watch;
            q->lblContesta->installEventFilter(&watch);
            j.llegadas.clear();
            p.pulsar();
            const double hasta = ahoraMs() + 2000;
            while (!watch.painted && ahoraMs() < hasta)
                QCoreApplication::processEvents();
            q->lblContesta->removeEventFilter(&watch);
            if (!watch.painted) {
                const auto &ab = j.c->partida()->abierta();
                out << QStringLiteral("  press %1 not painted: %2 presses reached the game (stamp %3, armed at %4), "
                                      "buzzer %5, player locked out %6, label \"%7\"\n")
                           .arg(i)
                           .arg(j.llegadas.size())
                           .arg(j.llegadas.empty() ? 0 : j.llegadas.front().sello)
                           .arg(ab ? ab->armadosEn : 0)
                           .arg(ab ? ab->timbre : -2)
                           .arg(ab && ab->bloqueados[size_t(j.jugadorDe(p))])
                           .arg(q->lblContesta->text())
                    << QStringLiteral("  the page: seat %1, state \"%2\", closed %3, error \"%4\"\n")
                           .arg(p.asiento)
                           .arg(p.estado)
                           .arg(p.cerrada)
                           .arg(p.error);
                out.flush();
            }
            if (watch.painted && !j.llegadas.empty()) {
                desdeServidor.push_back(watch.painted - j.llegadas.front().cuando);
                desdePagina.push_back(watch.painted - p.enviadoEn);
            }
            j.terminar(q);
        }
        if (desdeServidor.empty()) {
            veredicto(false, QStringLiteral("no press was painted"));
            return false;
        }
        const double p99 = percentil(desdeServidor, 0.99);
        out << QStringLiteral("press to \"¡Contesta …!\" painted, from the server handing the press on: median %1 ms, "
                              "p99 %2 ms, worst %3 ms; from the page sending it on loopback: median %4 ms, p99 %5 ms "
                              "(%6 of %7 presses painted)\n")
                   .arg(percentil(desdeServidor, 0.5), 0, 'f', 2)
                   .arg(p99, 0, 'f', 2)
                   .arg(percentil(desdeServidor, 1.0), 0, 'f', 2)
                   .arg(percentil(desdePagina, 0.5), 0, 'f', 2)
                   .arg(percentil(desdePagina, 0.99), 0, 'f', 2)
                   .arg(desdeServidor.size())
                   .arg(muestras);
        const bool b = p99 <= 16.0 && int(desdeServidor.size()) == muestras;
        veredicto(b, QStringLiteral("1. press received to \"¡Contesta …!\" painted, p99 ≤ 16 ms"));
        bien = bien && b;
    }

    if (parte2) {
        for (auto &p : paginas)
            p->retrasoMax = 80;
        // The round trips measured without the relay leave the server's last 16.
        out << "letting the clock offsets settle through the relay (20 s)...\n";
        out.flush();
        dormir(20000);
        const auto *s = dynamic_cast<const ServidorDeTelefonos *>(&j.tel());
        for (auto &p : paginas)
            out << QStringLiteral("  page clock offset %1 ms, the server's estimate %2 ms\n")
                       .arg(p->desfase, 0, 'f', 1)
                       .arg(s->desfase(p->asiento).value_or(NAN), 0, 'f', 1);
        int alPrimero = 0, llegoAntesElSegundo = 0, alLlegar = 0, bloqueos = 0, nadie = 0;
        std::vector<double> errores;  // stamped gap minus the real 30 ms
        for (int i = 0; i < carreras; ++i) {
            frmPreguntaGrupo *q = j.preguntar();
            dormir(100);  // well after the buzzers went live, whatever the offsets' error
            const int primero = std::uniform_int_distribution<int>(0, 1)(azar);
            Pagina &a = *paginas[size_t(primero)];
            Pagina &b = *paginas[size_t(1 - primero)];
            j.llegadas.clear();
            a.pulsar();
            QTimer::singleShot(30, Qt::PreciseTimer, &b, [&b] { b.pulsar(); });
            const double hasta = ahoraMs() + 1000;
            while (j.llegadas.size() < 2 && ahoraMs() < hasta)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            correr(2);
            const auto &ab = j.c->partida()->abierta();
            const int ganador = ab ? ab->timbre : -1;
            if (ganador == j.jugadorDe(a))
                ++alPrimero;
            else if (ganador < 0)
                ++nadie;
            if (ab && (ab->bloqueados[size_t(j.jugadorDe(a))] || ab->bloqueados[size_t(j.jugadorDe(b))]))
                ++bloqueos;
            if (j.llegadas.size() == 2) {
                if (j.llegadas[0].asiento == b.asiento)
                    ++llegoAntesElSegundo;
                const auto &la = j.llegadas[0].asiento == a.asiento ? j.llegadas[0] : j.llegadas[1];
                const auto &lb = j.llegadas[0].asiento == a.asiento ? j.llegadas[1] : j.llegadas[0];
                errores.push_back(double(lb.sello - la.sello) - 30.0);
                // A stamp the server could not use counts when it arrived.
                const int reemplazados = (std::abs(double(la.sello) - std::floor(la.cuando)) <= 1)
                                         + (std::abs(double(lb.sello) - std::floor(lb.cuando)) <= 1);
                alLlegar += reemplazados;
                if (ganador >= 0 && ganador != j.jugadorDe(a))
                    out << QStringLiteral("  race %1 lost: the stamps %2 ms apart, arrived %3 ms apart, %4 of them "
                                          "at the arrival time\n")
                               .arg(i)
                               .arg(lb.sello - la.sello)
                               .arg(lb.cuando - la.cuando, 0, 'f', 1)
                               .arg(reemplazados);
            }
            j.terminar(q);
        }
        std::vector<double> abs;
        for (double e : errores)
            abs.push_back(std::abs(e));
        out << QStringLiteral("races through the 0–80 ms relay, presses 30 ms apart: %1 of %2 to the earlier press "
                              "(%3 won by the later, %4 by nobody, %5 with a player locked out); the later press "
                              "arrived first in %6 (order of arrival would have given it to the later press)\n")
                   .arg(alPrimero)
                   .arg(carreras)
                   .arg(carreras - alPrimero - nadie)
                   .arg(nadie)
                   .arg(bloqueos)
                   .arg(llegoAntesElSegundo);
        if (!abs.empty())
            out << QStringLiteral("  the stamps' gap off the real one: median %1 ms, p99 %2 ms, worst %3 ms; "
                                  "%4 stamps replaced by the arrival time\n")
                       .arg(percentil(abs, 0.5), 0, 'f', 1)
                       .arg(percentil(abs, 0.99), 0, 'f', 1)
                       .arg(percentil(abs, 1.0), 0, 'f', 1)
                       .arg(alLlegar);
        const bool b = alPrimero >= carreras - carreras / 100;
        veredicto(b, QStringLiteral("2. fair races through a bad network, ≥ 990 of 1,000 to the earlier press"));
        bien = bien && b;
    }
    return bien;
}

// Part 3: eight pages in a child process; the game's own CPU time while they idle.
bool ochoPaginas(const QString &programa, int segundos)
{
    Juego j;
    if (!j.abrir()) {
        veredicto(false, QStringLiteral("the phones' server did not open"));
        return false;
    }
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(programa, {QStringLiteral("paginas"), QString::number(j.tel().puerto()), j.tel().codigo(), QStringLiteral("8")});
    if (!hijo.waitForStarted(5000) || !j.esperarJugadores(8, 20000)) {
        veredicto(false, QStringLiteral("3. eight pages did not join (%1 did)").arg(j.c->jugadores()));
        return false;
    }
    j.empezar();
    dormir(3000);  // the quick pings after joining, the board's first moments
    const auto *s = dynamic_cast<const ServidorDeTelefonos *>(&j.tel());
    double antes = cpuMs(), t = ahoraMs();
    dormir(segundos * 1000);
    const double conPaginas = (cpuMs() - antes) / (ahoraMs() - t) * 100;
    const int conectadas = s->paginas();
    hijo.kill();
    hijo.waitForFinished(5000);
    dormir(2000);
    antes = cpuMs();
    t = ahoraMs();
    dormir(segundos * 1000);
    const double sinPaginas = (cpuMs() - antes) / (ahoraMs() - t) * 100;
    out << QStringLiteral("eight idle pages (%1 connected, seated, answering pings) on the board for %2 s: the game "
                          "used %3 % of a core; the same board with the pages gone: %4 %; the pages' cost: %5 % "
                          "(load average %6)\n")
               .arg(conectadas)
               .arg(segundos)
               .arg(conPaginas, 0, 'f', 2)
               .arg(sinPaginas, 0, 'f', 2)
               .arg(conPaginas - sinPaginas, 0, 'f', 2)
               .arg(cargaMedia());
    const bool b = conPaginas - sinPaginas <= 2.0 && conectadas == 8;
    veredicto(b, QStringLiteral("3. eight idle pages cost ≤ 2 % of a core"));
    return b;
}

// The pages of part 3: `n` pages that join and answer pings until killed.
int paginasHijas(quint16 puerto, const QString &codigo, int n)
{
    std::mt19937 azar(8);
    std::vector<std::unique_ptr<Pagina>> paginas;
    for (int i = 0; i < n; ++i) {
        paginas.push_back(std::make_unique<Pagina>(codigo, QStringLiteral("Jugador %1").arg(i + 1), i, azar));
        paginas.back()->desfase = 1000.0 * i - 3333.3;
        // One after another, so that each finds its character free.
        QTimer::singleShot(300 * i, paginas.back().get(), [p = paginas.back().get(), puerto] { p->abrir(puerto); });
    }
    return QCoreApplication::exec();
}

// Part 4: the headless Chromium phone.
class Chromium {
public:
    bool abrir()
    {
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("tests/support/telefono.py")});
        return m_p.waitForStarted(5000);
    }
    // One command; the game runs meanwhile.
    QJsonObject orden(const QJsonObject &o)
    {
        m_p.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        const double hasta = ahoraMs() + 60000;
        while (!m_p.canReadLine() && ahoraMs() < hasta && m_p.state() == QProcess::Running)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        if (!m_p.canReadLine())
            return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no answer")}};
        return QJsonDocument::fromJson(m_p.readLine()).object();
    }
    ~Chromium()
    {
        if (m_p.state() == QProcess::Running) {
            orden({{QStringLiteral("orden"), QStringLiteral("salir")}});
            m_p.closeWriteChannel();
            if (!m_p.waitForFinished(10000))
                m_p.kill();
        }
    }

private:
    QProcess m_p;
};

bool paginaEnChromium()
{
    Juego j;
    if (!j.abrir()) {
        veredicto(false, QStringLiteral("the phones' server did not open"));
        return false;
    }
    Chromium tel;
    if (!tel.abrir()) {
        veredicto(false, QStringLiteral("4. tests/support/telefono.py did not start"));
        return false;
    }
    const QString url = j.tel().direccion();
    auto medir = [&](const char *que, double &ms, double &bytes, QString &resumen) {
        std::vector<double> v, b;
        for (int i = 0; i < 5; ++i) {
            const QJsonObject r = tel.orden({{QStringLiteral("orden"), QStringLiteral("abrir")}, {QStringLiteral("url"), url}});
            if (!r.value(QStringLiteral("ok")).toBool() || !r.value(QStringLiteral("ms")).isDouble()) {
                out << "  " << que << ": " << QJsonDocument(r).toJson(QJsonDocument::Compact) << '\n';
                return false;
            }
            v.push_back(r.value(QStringLiteral("ms")).toDouble());
            b.push_back(r.value(QStringLiteral("bytes")).toDouble());
            resumen += QStringLiteral(" %1 ms/%2 B").arg(v.back(), 0, 'f', 0).arg(b.back(), 0, 'f', 0);
        }
        ms = percentil(v, 0.5);
        bytes = percentil(b, 0.5);
        return true;
    };
    double msNueva = 0, bytesNueva = 0, msVuelta = 0, bytesVuelta = 0;
    QString rNueva, rVuelta;
    const bool nueva = medir("new page", msNueva, bytesNueva, rNueva);
    const QJsonObject u = tel.orden({{QStringLiteral("orden"), QStringLiteral("unirse")}, {QStringLiteral("nombre"), QStringLiteral("Ana")},
                                     {QStringLiteral("personaje"), 1}});
    const QJsonObject e = tel.orden({{QStringLiteral("orden"), QStringLiteral("esperar")}, {QStringLiteral("estado"), QStringLiteral("unido")},
                                     {QStringLiteral("ms"), 5000}});
    const bool vuelta = u.value(QStringLiteral("ok")).toBool() && e.value(QStringLiteral("ok")).toBool()
                        && medir("back to its seat", msVuelta, bytesVuelta, rVuelta);
    out << QStringLiteral("Chromium opening %1 (median of 5): the join form %2 ms, %3 bytes (%4); back to its seat, "
                          "the big button %5 ms, %6 bytes (%7) (load average %8)\n")
               .arg(url)
               .arg(msNueva, 0, 'f', 0)
               .arg(bytesNueva, 0, 'f', 0)
               .arg(rNueva.trimmed())
               .arg(msVuelta, 0, 'f', 0)
               .arg(bytesVuelta, 0, 'f', 0)
               .arg(rVuelta.trimmed())
               .arg(cargaMedia());
    const bool b1 = nueva && vuelta && std::max(bytesNueva, bytesVuelta) <= 60 * 1024;
    const bool b2 = nueva && vuelta && std::max(msNueva, msVuelta) <= 1000;
    veredicto(b1, QStringLiteral("4. the page and everything it loads ≤ 60 KB"));
    veredicto(b2, QStringLiteral("4. opening the address to a usable button ≤ 1 s in headless Chromium"));
    return b1 && b2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "paginas" && argc > 4) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // the game's end is the pages' end
        QCoreApplication app(argc, argv);
        return paginasHijas(quint16(atoi(argv[2])), QString::fromLatin1(argv[3]), atoi(argv[4]));
    }
    QApplication app(argc, argv);
    const QByteArray partes = argc > 1 ? QByteArray(argv[1]) : QByteArrayLiteral("1234");
    const int muestras = argc > 2 ? std::max(1, atoi(argv[2])) : 300;
    const int carreras = argc > 3 ? std::max(1, atoi(argv[3])) : 1000;
    out << "load average at the start: " << cargaMedia() << '\n';
    out.flush();
    bool bien = true;
    if (partes.contains('4'))
        bien = paginaEnChromium() && bien;
    if (partes.contains('3'))
        bien = ochoPaginas(QCoreApplication::applicationFilePath(), 20) && bien;
    if (partes.contains('1') || partes.contains('2'))
        bien = pulsosYCarreras(partes.contains('1'), partes.contains('2'), muestras, carreras) && bien;
    out << "load average at the end: " << cargaMedia() << '\n';
    return bien ? 0 : 1;
}
