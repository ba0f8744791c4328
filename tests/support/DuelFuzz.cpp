/*
 * Runs many simulated duels between two Computer automatons, each with its own SesionRed and local
 * player. They talk over a Line that carries each write after a transmission delay on a virtual
 * clock, and sometimes loses, doubles, repeats or alters it. fuzzDuel drives a run by letting both
 * computers schedule their next move and then advancing the clock to the next timer, until nothing
 * is left. Each run is then counted as agreed or told, or it fails with the line's recent log
 * attached.
 */
#include "support/DuelFuzz.h"

#include "support/VirtualClock.h"

#include "data/GameDatabase.h"
#include "data/TablasDelJuego.h"
#include "link/Protocolo.h"
#include "link/SesionRed.h"
#include "model/Partida.h"
#include "platform/Random.h"
#include "platform/Transport.h"

#include <array>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

class Line;

// One end of the damaging line.
class DuelEnd : public Transport {
public:
    DuelEnd(Line &line, int side) : m_line(line), m_side(side) {}
    OpenResult open(QString *) override { return (m_open = true), OpenResult::Opened; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    bool send(const QByteArray &bytes) override;
    QByteArray readAll() override { return std::exchange(m_in, QByteArray()); }
    void discardInput() override { m_in.clear(); }
    QString description() const override { return QStringLiteral("la línea de prueba"); }
    void deliver(const QByteArray &bytes)
    {
        if (!m_open)
            return;  // nobody listens at this end: the bytes are lost
        m_in.append(bytes);
        emit bytesReceived();
    }

private:
    Line &m_line;
    int m_side;
    bool m_open = false;
    QByteArray m_in;
};

class DuelSide : public Transports {
public:
    DuelSide(Line &line, int side) : m_line(line), m_side(side) {}
    QStringList names() const override { return {QStringLiteral("Comm1")}; }
    std::unique_ptr<Transport> create(const QString &) override
    {
        auto end = std::make_unique<DuelEnd>(m_line, m_side);
        current = end.get();
        return end;
    }
    DuelEnd *current = nullptr;

private:
    Line &m_line;
    int m_side;
};

// A serial line at 9600 baud (about a millisecond a byte, a write after another in each
// direction) that damages some of the writes.
class Line {
public:
    // m_from is drawn from 0 to 159; writes numbered below it are never damaged.
    Line(VirtualClock &clock, std::mt19937_64 &rnd, double faultChance, int spacing)
        : m_clock(clock), m_rnd(rnd), m_faultChance(faultChance), m_spacing(spacing), m_from(below(160))
    {
    }
    DuelSide side[2]{{*this, 0}, {*this, 1}};
    int faults = 0;
    std::deque<QString> log;

    void note(const QString &what)
    {
        log.push_back(QStringLiteral("%1 ms: %2").arg(m_clock.now()).arg(what));
        if (log.size() > 400)
            log.pop_front();
    }

    void write(int from, QByteArray bytes)
    {
        note(QStringLiteral("%1 writes \"%2\"").arg(from).arg(QString::fromLatin1(bytes)));
        ++m_sinceFault;
        // A write passes sound while it comes before m_from, while fewer than m_spacing writes
        // have passed since the last fault, or when the draw misses m_faultChance, so a chance of
        // 0 never damages.
        if (++m_writes < m_from || m_sinceFault < m_spacing || std::uniform_real_distribution<>(0, 1)(m_rnd) >= m_faultChance) {
            schedule(from, bytes, 0);
            return;
        }
        m_sinceFault = 0;
        ++faults;
        // Five damages, equally likely: lost, doubled, repeated later, a byte removed, a byte
        // inserted.
        switch (below(5)) {
        case 0:
            note(QStringLiteral("  lost"));
            return;
        case 1:
            note(QStringLiteral("  doubled"));
            schedule(from, bytes, 0);
            schedule(from, bytes, 0);
            return;
        case 2: {
            // A line that delivers a message again a moment later. (Seconds later, a "Contes"
            // could land just after the other player's own press in the next question and
            // pass for a press that crossed it: nothing on the line tells them apart.)
            const int later = 20 + below(380);
            note(QStringLiteral("  again %1 ms later").arg(later));
            schedule(from, bytes, 0);
            // The repeat gets a start of its own, so it does not push back later writes in this
            // direction.
            schedule(from, bytes, later);
            return;
        }
        case 3:
            // One byte at a random place is removed; a one-byte write becomes empty and schedule
            // drops it.
            bytes.remove(below(int(bytes.size())), 1);
            note(QStringLiteral("  a byte lost: \"%1\"").arg(QString::fromLatin1(bytes)));
            schedule(from, bytes, 0);
            return;
        default: {
            static const QByteArray alphabet("0123456789$%/TConteFal!_ ");
            // A byte from the alphabet goes at any place from the front to just after the end.
            bytes.insert(below(int(bytes.size()) + 1), alphabet.at(below(int(alphabet.size()))));
            note(QStringLiteral("  a byte added: \"%1\"").arg(QString::fromLatin1(bytes)));
            schedule(from, bytes, 0);
            return;
        }
        }
    }

private:
    int below(int n) { return int(m_rnd() % std::uint64_t(n)); }

    void schedule(int from, const QByteArray &bytes, qint64 later)
    {
        if (bytes.isEmpty())
            return;
        // A write goes out once the ones before it in that direction have gone.
        const qint64 start = later > 0 ? m_clock.now() + later : std::max(m_clock.now(), m_free[from]);
        // Transfer takes 1.04 ms a byte, rounded up, plus 0 or 1 ms: 10 bytes give (1040 + 99) /
        // 100 = 11, so 11 or 12 ms.
        const qint64 done = start + (bytes.size() * 104 + 99) / 100 + below(2);
        // Only in-order writes mark the direction busy until done; a delayed repeat leaves it
        // free.
        if (later == 0)
            m_free[from] = done;
        // Inactive timers are dropped before a new one is kept.
        std::erase_if(m_pending, [](const std::unique_ptr<Timer> &t) { return !t->isActive(); });
        auto timer = m_clock.newTimer();
        const int to = 1 - from;
        QObject::connect(timer.get(), &Timer::timeout, timer.get(), [this, to, bytes] {
            // The receiver is the end its side made last, looked up when the timer fires rather
            // than when the write was made.
            if (DuelEnd *end = side[to].current)
                end->deliver(bytes);
        });
        timer->startOnce(int(done - m_clock.now()));
        m_pending.push_back(std::move(timer));
    }

    VirtualClock &m_clock;
    std::mt19937_64 &m_rnd;
    double m_faultChance;
    int m_spacing;
    // Starts far above any spacing, so the first eligible write can be damaged.
    int m_sinceFault = 1 << 20;
    int m_writes = 0;
    int m_from;
    // Per direction, the virtual time at which the last in-order write finishes arriving.
    qint64 m_free[2] = {0, 0};
    std::vector<std::unique_ptr<Timer>> m_pending;
};

bool DuelEnd::send(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    m_line.write(m_side, bytes);
    return true;
}

// One computer: its session and its player, who acts after a human's delay whenever it can,
// as its windows would let it.
class Computer {
public:
    // The player is built from 1 + seed % 24 (1 to 24) and a name by side. Random gets the seed
    // mixed with a constant, so its draws differ from m_rnd's.
    Computer(int side, Line &line, TablasDelJuego &tablas, VirtualClock &clock, std::uint64_t seed)
        : m_side(side)
        , m_line(line)
        , m_clock(clock)
        , m_rnd(seed)
        , m_random(seed ^ 0x7f4a7c15)
        , m_player({1 + int(seed % 24), side == 0 ? QStringLiteral("Ana") : QStringLiteral("Bruno")})
        , m_sesion(m_player, tablas, &line.side[side], m_random, clock)
        , m_timer(clock.newTimer())
    {
        // Records when the set-up finished; the board is revealed 36 × 150 = 5400 ms after it.
        QObject::connect(&m_sesion, &SesionRed::preparado, &m_sesion, [this] { m_preparado = m_clock.now(); });
        // The set-up is cancelled when the player has read the message.
        QObject::connect(&m_sesion, &SesionRed::fallo, &m_sesion, [this](const QString &why, bool enJuego) {
            tell(why);
            if (!enJuego)
                cancelLater();
        });
        // No answer also cancels the set-up a moment after the player is told.
        QObject::connect(&m_sesion, &SesionRed::sinRespuesta, &m_sesion, [this] {
            tell(QStringLiteral("sin respuesta"));
            cancelLater();
        });
        // Failing to connect only tells the player; nothing is cancelled.
        QObject::connect(&m_sesion, &SesionRed::noConecto, &m_sesion, [this](const QString &why) { tell(why); });
        QObject::connect(m_timer.get(), &Timer::timeout, m_timer.get(), [this] { act(); });
    }

    SesionRed &sesion() { return m_sesion; }
    bool told() const { return m_told; }
    bool finished() const
    {
        const Partida *p = m_sesion.partida();
        // A side that told its player is not finished, even if its game reached Terminada.
        return !m_told && p && p->fase() == Partida::Fase::Terminada;
    }
    void pickAt(qint64 ms) { m_pickAt = ms; }

    // Schedules the player's next move, if it has one.
    void think()
    {
        // A running timer already holds the next move; a told player schedules none, though a
        // pending cancel stays on its timer.
        if (m_timer->isActive() || m_told)
            return;
        if (!m_picked) {
            // Before the port is picked, waits until m_pickAt, or acts at once if that has passed.
            m_timer->startOnce(int(std::max<qint64>(m_pickAt - m_clock.now(), 0)));
            return;
        }
        if (m_preparado >= 0 && !m_revelado) {
            m_timer->startOnce(int(std::max<qint64>(m_preparado + 36 * 150 - m_clock.now(), 0)));
            return;
        }
        // Delays in ms: choosing 200 to 1999, pressing 100 to 1499, answering 300 to 1999, closing
        // 300 to 3499.
        switch (available()) {
        case Move::Nothing: return;
        case Move::Choose: m_timer->startOnce(200 + below(1800)); return;
        case Move::Press: m_timer->startOnce(100 + below(1400)); return;
        case Move::Answer: m_timer->startOnce(300 + below(1700)); return;
        case Move::Close: m_timer->startOnce(300 + below(3200)); return;
        }
    }

    QString describe() const
    {
        const Partida *p = m_sesion.partida();
        QString s = QStringLiteral("side %1: %2%3").arg(m_side).arg(m_told ? QStringLiteral("told ") : QString(),
                                                                    m_sesion.enJuego() ? QStringLiteral("in the game") : QStringLiteral("setting up"));
        if (p) {
            s += QStringLiteral(", phase %1, chooser %2, totals %3/%4, %5 played").arg(int(p->fase())).arg(p->quienElige())
                     .arg(p->total(0)).arg(p->total(1)).arg(p->jugadas());
            if (p->abierta())
                s += QStringLiteral(", question %1 buzzer %2").arg(p->abierta()->boton).arg(p->abierta()->timbre);
        }
        return s;
    }

private:
    enum class Move { Nothing, Choose, Press, Answer, Close };
    int below(int n) { return int(m_rnd() % std::uint64_t(n)); }

    Move available() const
    {
        const Partida *p = m_sesion.partida();
        if (!p || !m_revelado || m_told)
            return Move::Nothing;
        switch (p->fase()) {
        case Partida::Fase::Eligiendo:
            // Each side sees itself as player 0 (fuzzDuel compares a's total 0 with b's total 1),
            // so it chooses only when quienElige is 0.
            return p->quienElige() == 0 ? Move::Choose : Move::Nothing;
        case Partida::Fase::Pregunta:
            // A timbre below 0 lets this side press; at 0 it answers; at any other value it waits.
            if (p->abierta()->timbre < 0)
                return Move::Press;
            return p->abierta()->timbre == 0 ? Move::Answer : Move::Nothing;
        case Partida::Fase::Contestada:
            return p->abierta()->timbre == 0 ? Move::Close : Move::Nothing;
        default:
            return Move::Nothing;
        }
    }

    void act()
    {
        // A due cancellation comes first, even for a told player, and closes the session.
        if (m_cancelAt >= 0 && m_clock.now() >= m_cancelAt) {
            m_cancelAt = -1;
            m_sesion.cerrar();
            return;
        }
        if (m_told)
            return;
        if (!m_picked) {
            m_picked = true;
            m_line.note(QStringLiteral("%1 picks its port").arg(m_side));
            m_sesion.conectar(QStringLiteral("Comm1"));
            return;
        }
        if (m_preparado >= 0 && !m_revelado) {
            m_revelado = true;
            m_sesion.revelado();
            return;
        }
        const Partida *p = m_sesion.partida();
        switch (available()) {
        case Move::Nothing:
            return;
        case Move::Choose: {
            std::vector<int> free;
            for (int k = 0; k < Partida::kPreguntas; ++k)
                if (!p->jugada(k))
                    free.push_back(k);
            m_player.elegir(free[size_t(below(int(free.size())))]);
            return;
        }
        case Move::Press:
            m_player.pulsar();
            return;
        case Move::Answer: {
            const int right = p->abierta()->ranuraCorrecta;
            // Answers right two times in three, otherwise one of the other three slots: with right
            // slot 2 and a draw of 1, (2 + 1 + 1) % 4 = 0.
            m_player.contestar(below(3) != 0 ? right : (right + 1 + below(3)) % 4);
            return;
        }
        case Move::Close:
            m_player.terminar();
            return;
        }
    }

    void cancelLater()
    {
        m_timer->stop();
        // Cancels 1000 to 2999 ms later; restarting the timer replaces any pending move.
        m_cancelAt = m_clock.now() + 1000 + below(2000);
        m_timer->startOnce(int(m_cancelAt - m_clock.now()));
    }

    void tell(const QString &why)
    {
        if (m_told)
            return;
        m_told = true;
        m_line.note(QStringLiteral("%1 tells its player: %2").arg(m_side).arg(why));
    }

    int m_side;
    Line &m_line;
    VirtualClock &m_clock;
    std::mt19937_64 m_rnd;
    Random m_random;
    JugadorLocal m_player;
    SesionRed m_sesion;
    std::unique_ptr<Timer> m_timer;
    qint64 m_pickAt = 0;
    qint64 m_cancelAt = -1;
    qint64 m_preparado = -1;
    bool m_picked = false;
    bool m_revelado = false;
    bool m_told = false;
};

} // namespace

DuelFuzzResult fuzzDuel(const QString &database, std::uint64_t seed, int runs, double faultChance, int spacing)
{
    DuelFuzzResult r;
    GameDatabase db;
    QString error;
    if (!db.open(database, &error)) {
        r.failure = QStringLiteral("cannot open %1: %2").arg(database, error);
        return r;
    }
    TablasDelJuego tablas(db, [&](const QString &e) { error = e; });
    // One generator drives every run (the lines, the computers' seeds and b's pick time), so a
    // seed reproduces the whole series.
    std::mt19937_64 rnd(seed);
    for (int run = 0; run < runs; ++run) {
        VirtualClock clock;
        // Some runs on a sound line, the others damaged now and then.
        const double chance = run % 4 == 0 ? 0.0 : faultChance;
        Line line(clock, rnd, chance, spacing);
        Computer a(0, line, tablas, clock, rnd()), b(1, line, tablas, clock, rnd());
        a.pickAt(0);
        // Side b picks its port 300 to 2499 ms after side a, which picks at once.
        b.pickAt(300 + qint64(rnd() % 2200));
        Computer *both[2] = {&a, &b};
        int events = 0;
        for (;;) {
            for (Computer *c : both)
                c->think();
            // When advanceToNext finds nothing left to happen, the run ends.
            if (!clock.advanceToNext())
                break;
            // More than 200000 events or four virtual hours marks a run that never comes to rest.
            if (++events > 200000 || clock.now() > 4 * 3600 * 1000) {
                r.failure = QStringLiteral("run %1 never came to rest (%2 events, %3 s)").arg(run).arg(events).arg(clock.now() / 1000);
                break;
            }
        }
        ++r.runs;
        r.faults += line.faults;
        if (line.faults > 0)
            ++r.damaged;
        auto fail = [&](const QString &what) {
            QStringList lines(line.log.begin(), line.log.end());
            r.failure = QStringLiteral("run %1 (seed %2): %3\n%4\n%5\n%6")
                            .arg(run).arg(seed).arg(what, a.describe(), b.describe(), lines.join(QLatin1Char('\n')));
        };
        // A run that never rested fails with its own message, both sides' states and the log.
        if (!r.failure.isEmpty())
            return fail(r.failure), r;
        if (a.told() && b.told()) {
            ++r.told;
            // Counts as told in game when either side had a Partida, that is, after its set-up had
            // completed.
            r.toldInGame += a.sesion().partida() || b.sesion().partida();
            continue;
        }
        if (a.finished() && b.finished()) {
            const Partida &pa = *a.sesion().partida(), &pb = *b.sesion().partida();
            // Each side stores itself as player 0, so a's totals must equal b's swapped.
            if (pa.total(0) != pb.total(1) || pa.total(1) != pb.total(0))
                return fail(QStringLiteral("both finished, with different totals")), r;
            ++r.agreed;
            r.recovered += line.faults > 0;
            continue;
        }
        if (a.told() || b.told())
            return fail(QStringLiteral("one player was told, the other was not")), r;
        // Neither both told, nor both finished, nor one told alone: the run has stalled.
        return fail(QStringLiteral("stalled: nothing on the line, no timer, nobody can act")), r;
    }
    return r;
}
