#include "support/LinkFuzz.h"

#include "link/Enlace.h"
#include "link/Protocolo.h"

#include <random>
#include <vector>

using namespace enlace;

namespace {

struct Sent {
    QByteArray bytes;
    bool name = false;  // a name: the line goes quiet after it
};

class Fuzzer {
public:
    explicit Fuzzer(std::uint64_t seed) : rnd(seed) {}

    bool one(LinkFuzzResult &r);

private:
    int below(int n) { return int(rnd() % std::uint64_t(n)); }
    QString randomName();
    QByteArray noise(int n);

    std::mt19937_64 rnd;
};

QString Fuzzer::randomName()
{
    static const QString letters = QStringLiteral("abcdeñáéíóúüÑTC$%/0123456789 _-Zz");
    QString s;
    const int n = 1 + below(15);
    for (int i = 0; i < n; ++i)
        s += letters.at(below(int(letters.size())));
    return s;
}

QByteArray Fuzzer::noise(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(below(256));
    return b;
}

bool Fuzzer::one(LinkFuzzResult &r)
{
    const bool master = below(2) == 0;  // the side whose input this is
    const bool noisy = below(4) == 0;
    std::vector<Sent> sent;
    std::vector<Mensaje> expected;
    QString expectedName;
    if (master) {
        sent.push_back({aBytes(kSaludo)});
    } else {
        QByteArray board;
        for (int i = 0; i < 36; ++i)
            board += aBytes(clave(below(1000)));
        sent.push_back({board});
    }
    sent.push_back({aBytes(clave(1 + below(24)))});
    expectedName = nombre(randomName());
    sent.push_back({aBytes(expectedName), true});
    const int games = below(12);
    for (int i = 0; i < games; ++i) {
        switch (below(4)) {
        case 0: {
            const int k = below(30);
            sent.push_back({aBytes(seleccion(k))});
            expected.push_back({Mensaje::Tipo::Seleccion, k});
            break;
        }
        case 1:
            sent.push_back({aBytes(kContes)});
            expected.push_back({Mensaje::Tipo::Contes, 0});
            break;
        case 2: {
            const int total = 100 * (below(181) - 90);
            sent.push_back({aBytes(*puntaje(total))});
            expected.push_back({Mensaje::Tipo::Puntaje, total});
            break;
        }
        default: {
            const bool right = below(2) == 0;
            sent.push_back({aBytes(turno(right))});
            expected.push_back({Mensaje::Tipo::Turno, right ? 2 : 1});
            break;
        }
        }
    }
    if (noisy) {
        // Noise anywhere: extra bytes, lost bytes, bytes changed.
        for (int n = 1 + below(3); n > 0; --n) {
            Sent &s = sent[size_t(below(int(sent.size())))];
            const int at = below(int(s.bytes.size()) + 1);
            switch (below(3)) {
            case 0: s.bytes.insert(at, noise(1 + below(8))); break;
            case 1: s.bytes.remove(at, 1 + below(3)); break;
            default: if (at < s.bytes.size()) s.bytes[at] = char(below(256)); break;
            }
        }
    }

    // The receiving side: framer and set-up counter as the board drives them.
    Framer framer;
    Preparacion prep;
    bool isMaster = false;
    QString gotName;
    int board = 0;
    std::vector<Mensaje> got;
    bool ambos = false;
    auto drain = [&] {
        for (int guard = 0; guard < 100000; ++guard) {
            framer.setModo(prep.modo());
            const auto unit = framer.next();
            if (!unit)
                return true;
            const QString text = deBytes(*unit);
            if (prep.strFase == Preparacion::Fase::Juego) {
                const Mensaje m = interpretar(text);
                if (m.tipo != Mensaje::Tipo::Ninguno)
                    got.push_back(m);
                continue;
            }
            for (const auto &p : prep.recibir(text, isMaster)) {
                using T = Preparacion::Paso::Tipo;
                if (p.tipo == T::Maestro)
                    isMaster = true;
                else if (p.tipo == T::Categoria || p.tipo == T::Pregunta)
                    ++board;
                else if (p.tipo == T::Nombre) {
                    gotName = p.texto;
                    framer.descartar();
                } else if (p.tipo == T::Ambos)
                    ambos = true;
            }
        }
        return false;  // a unit that never ends: a hang
    };
    // Writes of one moment may arrive joined; each read takes a random piece.
    QByteArray pending;
    for (size_t i = 0; i < sent.size(); ++i) {
        pending += sent[i].bytes;
        const bool quietAfter = sent[i].name || below(3) == 0;
        if (!quietAfter && i + 1 < sent.size())
            continue;
        while (!pending.isEmpty()) {
            const qsizetype n = std::min<qsizetype>(pending.size(), 1 + below(below(2) ? 4 : 40));
            framer.push(pending.left(n));
            pending.remove(0, n);
            if (!drain())
                return (r.failure = QStringLiteral("the framer stalled")), false;
        }
        if (sent[i].name || noisy) {
            framer.finRafaga();  // the line has been quiet
            if (!drain())
                return (r.failure = QStringLiteral("the framer stalled")), false;
        }
    }
    ++r.inputs;
    if (noisy)
        return true;
    ++r.wellFormed;
    auto fail = [&](const QString &what) {
        r.failure = QStringLiteral("%1 (%2 side)").arg(what, master ? QStringLiteral("master") : QStringLiteral("joining"));
        return false;
    };
    if (ambos)
        return fail(QStringLiteral("a well-formed set-up was taken for two masters"));
    if (isMaster != master)
        return fail(QStringLiteral("the role came out wrong"));
    if (board != (master ? 0 : 36))
        return fail(QStringLiteral("%1 board keys read").arg(board));
    if (gotName != expectedName)
        return fail(QStringLiteral("name %1 read as %2").arg(expectedName, gotName));
    if (got.size() != expected.size())
        return fail(QStringLiteral("%1 game messages read, %2 sent").arg(got.size()).arg(expected.size()));
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i].tipo != expected[i].tipo || got[i].valor != expected[i].valor)
            return fail(QStringLiteral("game message %1 read wrong").arg(i));
    r.messages += got.size();
    return true;
}

} // namespace

LinkFuzzResult fuzzLink(std::uint64_t seed, std::uint64_t inputs)
{
    LinkFuzzResult r;
    Fuzzer f(seed);
    // Lone game messages of random bytes, as a noisy line delivers them.
    std::mt19937_64 rnd(seed ^ 0x5eed);
    for (std::uint64_t i = 0; i < inputs; ++i) {
        if (!f.one(r))
            return r;
        QByteArray six(6, 0);
        for (char &c : six)
            c = char(rnd() % 256);
        const Mensaje m = interpretar(deBytes(six));
        if (m.tipo == Mensaje::Tipo::Seleccion && (m.valor < 0 || m.valor > 999999))
            return (r.failure = QStringLiteral("a selection out of range")), r;
    }
    return r;
}
