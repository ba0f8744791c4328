#pragma once
// The time stamps of one source of presses (the window system's keys, SDL's controllers,
// later any other device) on the match's clock. A source stamps its events on a count of
// its own; the gap between that count and the clock is learnt from the events themselves:
// the smallest gap seen between an event's stamp and the moment it is handled is the
// gap with the least delay in it. Each stamp is turned into the clock once, with the same
// gap for every event of a batch, so the order of presses never changes on the way.
#include <QtGlobal>
#include <optional>

class Clock;

class Sellos {
public:
    // A gap that grows by more than this is a new count (the source's count wrapped round or
    // started again), not an event held back that long.
    static constexpr qint64 kSaltoMs = 1000;

    explicit Sellos(const Clock &clock) : m_clock(clock) {}
    // An event stamped `sello` is being handled now: the gap learns from it.
    void ver(qint64 sello);
    // The time on the clock of an event stamped `sello` (seen before).
    qint64 enReloj(qint64 sello) const;
    // Both at once, for an event that comes alone.
    qint64 convertir(qint64 sello)
    {
        ver(sello);
        return enReloj(sello);
    }
    void olvidar() { m_desfase.reset(); }

private:
    const Clock &m_clock;
    std::optional<qint64> m_desfase;
};
