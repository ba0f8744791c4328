#include "support/LinkFuzz.h"

#include "support/VirtualClock.h"

#include "data/GameDatabase.h"
#include "data/TablasDelJuego.h"
#include "link/Protocolo.h"
#include "link/SesionRed.h"
#include "model/Partida.h"
#include "platform/Random.h"
#include "platform/Transport.h"
#include "platform/Windows1252.h"

#include <random>
#include <vector>

using namespace enlace;

namespace {

// The session's end of the line: what the fuzzer feeds arrives, what the session sends is
// forgotten.
class FuzzEnd : public Transport {
public:
    OpenResult open(QString *) override { return (m_open = true), OpenResult::Opened; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    bool send(const QByteArray &) override { return m_open; }
    QByteArray readAll() override { return std::exchange(m_in, QByteArray()); }
    void discardInput() override { m_in.clear(); }
    QString description() const override { return QStringLiteral("la línea de prueba"); }
    void feed(const QByteArray &bytes)
    {
        m_in.append(bytes);
        emit bytesReceived();
    }

private:
    bool m_open = false;
    QByteArray m_in;
};

class FuzzLine : public Transports {
public:
    QStringList names() const override { return {QStringLiteral("Comm1")}; }
    std::unique_ptr<Transport> create(const QString &) override
    {
        auto end = std::make_unique<FuzzEnd>();
        last = end.get();
        return end;
    }
    FuzzEnd *last = nullptr;
};

// What the session reports of the game, in order.
struct Suceso {
    enum class Tipo { Seleccion, Contes, Puntaje, Turno, Fin };
    Tipo tipo;
    int valor = 0;
    bool operator==(const Suceso &) const = default;
};

// One step of the other computer's side: bytes it sends, or something this computer's
// player does (the session is called directly, as its windows would).
struct Paso {
    enum class Tipo { Bytes, Elegir, Ganar } tipo = Tipo::Bytes;
    QByteArray bytes;
    bool quiet = false;  // the line goes quiet after these bytes (a name)
    int k = 0;
    bool right = false;
};

class Fuzzer {
public:
    Fuzzer(const QString &database, std::uint64_t seed);
    bool one(LinkFuzzResult &r);
    bool ready() const { return m_ready; }
    QString error;

private:
    int below(int n) { return int(m_rnd() % std::uint64_t(n)); }
    QString randomName();

    std::mt19937_64 m_rnd;
    Random m_random;
    GameDatabase m_db;
    std::unique_ptr<TablasDelJuego> m_tablas;
    std::vector<int> m_categorias;
    std::vector<int> m_preguntas;
    bool m_ready = false;
};

Fuzzer::Fuzzer(const QString &database, std::uint64_t seed)
    : m_rnd(seed)
    , m_random(seed ^ 0xb0a2d)
{
    if (!m_db.open(database, &error))
        return;
    m_tablas = std::make_unique<TablasDelJuego>(m_db, [this](const QString &e) { error = e; });
    const int n = m_tablas->numeroDeCategorias();
    for (int c = 1; c < n; ++c) {
        m_categorias.push_back(c);
        for (qint16 q : m_tablas->primerasPreguntas(c, 10))
            m_preguntas.push_back(q);
    }
    m_ready = error.isEmpty() && m_categorias.size() >= 6 && !m_preguntas.empty();
}

QString Fuzzer::randomName()
{
    static const QString letters = QStringLiteral("abcdeñáéíóúüÑTC$%/0123456789 _-Zz");
    QString s;
    const int n = 1 + below(15);
    for (int i = 0; i < n; ++i)
        s += letters.at(below(int(letters.size())));
    return s;
}

bool Fuzzer::one(LinkFuzzResult &r)
{
    const bool master = below(2) == 0;  // the role of the session under test
    const bool noisy = below(4) == 0;
    std::vector<Paso> pasos;
    auto bytes = [&](const QString &text, bool quiet = false) {
        Paso p;
        p.bytes = windows1252::aBytes(text);
        p.quiet = quiet;
        pasos.push_back(p);
    };

    // The set-up, as the other computer sends it.
    std::array<int, 6> cats{};
    std::array<int, 30> pregs{};
    if (master) {
        bytes(kSaludo);
    } else {
        std::vector<int> free = m_categorias;
        for (int &c : cats) {
            const int at = below(int(free.size()));
            c = free[size_t(at)];
            free.erase(free.begin() + at);
        }
        QString board;
        for (int c : cats)
            board += clave(c);
        for (int &q : pregs) {
            q = m_preguntas[size_t(below(int(m_preguntas.size())))];
            board += clave(q);
        }
        bytes(board);
    }
    const int personaje = 1 + below(24);
    bytes(clave(personaje));
    const QString name = nombre(randomName());
    bytes(name, true);

    // The game: rounds of choice, buzzer, answer and turn. Some games go to the end.
    std::vector<Suceso> expected;
    std::vector<int> unplayed(30);
    for (int k = 0; k < 30; ++k)
        unplayed[size_t(k)] = k;
    bool ours = master;  // who holds the choice: this computer's player leads as master
    int peerTotal = 0;
    const int rounds = below(10) == 0 ? 30 : below(12);
    for (int i = 0; i < rounds; ++i) {
        const int at = below(int(unplayed.size()));
        const int k = unplayed[size_t(at)];
        unplayed.erase(unplayed.begin() + at);
        if (ours)
            pasos.push_back({Paso::Tipo::Elegir, {}, false, k});
        else
            bytes(seleccion(k));
        expected.push_back({Suceso::Tipo::Seleccion, k});
        const bool right = below(2) == 0;
        const bool weAnswer = below(3) == 0;
        if (weAnswer) {
            pasos.push_back({Paso::Tipo::Ganar, {}, false, k, right});
        } else {
            bytes(kContes);
            expected.push_back({Suceso::Tipo::Contes});
            if (below(4) == 0) {  // the other player presses again
                bytes(kContes);
                expected.push_back({Suceso::Tipo::Contes});
            }
            peerTotal += (right ? 1 : -1) * valorDe(k);
            bytes(*puntaje(peerTotal));
            expected.push_back({Suceso::Tipo::Puntaje, peerTotal});
            bytes(turno(right));
            expected.push_back({Suceso::Tipo::Turno, right ? 2 : 1});
        }
        ours = weAnswer == right;
    }
    if (rounds == 30)
        expected.push_back({Suceso::Tipo::Fin});

    if (noisy) {
        // Noise anywhere: extra bytes, lost bytes, bytes changed.
        for (int n = 1 + below(3); n > 0; --n) {
            Paso &p = pasos[size_t(below(int(pasos.size())))];
            if (p.tipo != Paso::Tipo::Bytes)
                continue;
            const int at = below(int(p.bytes.size()) + 1);
            switch (below(3)) {
            case 0: {
                QByteArray junk;
                for (int j = 1 + below(8); j > 0; --j)
                    junk += char(below(256));
                p.bytes.insert(at, junk);
                break;
            }
            case 1: p.bytes.remove(at, 1 + below(3)); break;
            default: if (at < p.bytes.size()) p.bytes[at] = char(below(256)); break;
            }
        }
    }

    // This computer's session, driven as its windows drive it.
    FuzzLine line;
    VirtualClock clock;
    JugadorLocal player({1 + below(24), randomName()});
    SesionRed sesion(player, *m_tablas, &line, m_random, clock);
    std::vector<Suceso> got;
    bool prepared = false;
    QObject::connect(&sesion, &SesionRed::preparado, &sesion, [&] {
        prepared = true;
        Partida *p = sesion.partida();
        QObject::connect(p, &Partida::preguntaAbierta, &sesion, [&](int k) { got.push_back({Suceso::Tipo::Seleccion, k}); });
        QObject::connect(p, &Partida::timbre, &sesion, [&](int jugador) {
            if (jugador == 1)
                got.push_back({Suceso::Tipo::Contes});
        });
        QObject::connect(p, &Partida::respuesta, &sesion, [&, p](int jugador) {
            if (jugador == 1)
                got.push_back({Suceso::Tipo::Puntaje, p->total(1)});
        });
        QObject::connect(p, &Partida::preguntaCerrada, &sesion, [&](int jugador, bool correcta) {
            if (jugador == 1)
                got.push_back({Suceso::Tipo::Turno, correcta ? 2 : 1});
        });
        QObject::connect(p, &Partida::finDelJuego, &sesion, [&] { got.push_back({Suceso::Tipo::Fin}); });
    });
    if (sesion.conectar(QStringLiteral("Comm1")) != SesionRed::Conexion::Saludo || !line.last)
        return (r.failure = QStringLiteral("the session did not open its line")), false;
    FuzzEnd &end = *line.last;

    // The board appears at some moment after the set-up; this player's actions need it.
    auto reveal = [&] {
        if (prepared)
            sesion.revelado();
    };
    // Writes of one moment may arrive joined; each read takes a random piece.
    QByteArray pending;
    auto flush = [&] {
        while (!pending.isEmpty()) {
            const qsizetype n = std::min<qsizetype>(pending.size(), 1 + below(below(2) ? 4 : 40));
            end.feed(pending.left(n));
            pending.remove(0, n);
            if (below(16) == 0)
                reveal();
        }
    };
    for (size_t i = 0; i < pasos.size(); ++i) {
        const Paso &p = pasos[i];
        if (p.tipo != Paso::Tipo::Bytes) {
            flush();
            reveal();
            Partida *partida = sesion.partida();
            if (p.tipo == Paso::Tipo::Elegir) {
                player.elegir(p.k);
            } else if (partida) {
                player.pulsar();
                if (partida->abierta() && partida->abierta()->timbre == 0) {
                    const int correcta = partida->abierta()->ranuraCorrecta;
                    player.contestar(p.right ? correcta : (correcta + 1 + below(3)) % 4);
                    player.terminar();
                }
            }
            continue;
        }
        pending += p.bytes;
        if (!p.quiet && !noisy && below(3) != 0 && i + 1 < pasos.size())
            continue;
        flush();
        if (p.quiet || noisy)
            clock.advance(SesionRed::kSilencioMs);  // the line has been quiet
    }
    flush();
    reveal();
    clock.advance(SesionRed::kSilencioMs);
    ++r.inputs;
    if (noisy)
        return true;
    ++r.wellFormed;
    auto fail = [&](const QString &what) {
        r.failure = QStringLiteral("%1 (%2 side)").arg(what, master ? QStringLiteral("master") : QStringLiteral("joining"));
        return false;
    };
    if (sesion.cerrada() || sesion.fallida())
        return fail(QStringLiteral("a well-formed stream ended the game"));
    if (sesion.esMaestro() != master)
        return fail(QStringLiteral("the role came out wrong"));
    if (!master) {
        for (int c = 0; c < 6; ++c)
            if (sesion.tablero().categorias[size_t(c)].clave != cats[size_t(c)])
                return fail(QStringLiteral("category %1 read wrong").arg(c));
        for (int k = 0; k < 30; ++k)
            if (sesion.tablero().preguntas[size_t(k)].clave != pregs[size_t(k)])
                return fail(QStringLiteral("question %1 read wrong").arg(k));
    }
    if (sesion.perfil().personaje != personaje)
        return fail(QStringLiteral("character %1 read as %2").arg(personaje).arg(sesion.perfil().personaje));
    if (sesion.perfil().nombre != name)
        return fail(QStringLiteral("name %1 read as %2").arg(name, sesion.perfil().nombre));
    if (got != expected)
        return fail(QStringLiteral("%1 game events reported, %2 expected").arg(got.size()).arg(expected.size()));
    r.messages += got.size();
    return true;
}

} // namespace

LinkFuzzResult fuzzLink(const QString &database, std::uint64_t seed, std::uint64_t inputs)
{
    LinkFuzzResult r;
    Fuzzer f(database, seed);
    if (!f.ready()) {
        r.failure = QStringLiteral("cannot read the game database %1: %2").arg(database, f.error);
        return r;
    }
    // Lone game messages of random bytes, as a noisy line delivers them.
    std::mt19937_64 rnd(seed ^ 0x5eed);
    for (std::uint64_t i = 0; i < inputs; ++i) {
        if (!f.one(r))
            return r;
        QByteArray six(6, 0);
        for (char &c : six)
            c = char(rnd() % 256);
        const Mensaje m = interpretar(windows1252::deBytes(six));
        if (m.tipo == Mensaje::Tipo::Seleccion && (m.valor < 0 || m.valor > 999999))
            return (r.failure = QStringLiteral("a selection out of range")), r;
    }
    return r;
}
