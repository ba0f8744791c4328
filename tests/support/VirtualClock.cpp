/*
 * Gives tests a clock whose time moves only when advance() or advanceToNext() is called. Each
 * timer it creates is kept in a list of weak references. At each step, the active timer with the
 * earliest deadline fires, and among equal deadlines the one set first. Repeating timers
 * reschedule themselves before emitting, so a handler that stops or restarts one has the last
 * word.
 */
#include "support/VirtualClock.h"

#include <algorithm>
#include <limits>

class VirtualClock::VirtualTimer : public Timer {
public:
    explicit VirtualTimer(VirtualClock &clock) : m_clock(clock) {}
    void startOnce(int ms) override { start(ms, false); }
    void startRepeating(int ms) override { start(ms, true); }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    void fire()
    {
        if (m_repeat)
            schedule(m_clock.m_now + m_interval);
        else
            m_active = false;
        emit timeout();
    }
    qint64 at() const { return m_at; }
    quint64 order() const { return m_order; }

private:
    void start(int ms, bool repeat)
    {
        // A negative interval is clamped to 0: the timer is due at the current time.
        m_interval = std::max(ms, 0);
        m_repeat = repeat;
        m_active = true;
        schedule(m_clock.m_now + m_interval);
    }
    void schedule(qint64 at)
    {
        m_at = at;
        // The counter belongs to the clock, so the order holds across all its timers.
        m_order = ++m_clock.m_order;  // equal times: in the order they were set
    }
    VirtualClock &m_clock;
    bool m_active = false;
    bool m_repeat = false;
    int m_interval = 0;
    qint64 m_at = 0;
    quint64 m_order = 0;
};

std::unique_ptr<Timer> VirtualClock::newTimer()
{
    auto t = std::make_unique<VirtualTimer>(*this);
    // Entries for destroyed timers are dropped only here, when a new timer is made.
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const auto &p) { return p.isNull(); }),
                   m_timers.end());
    m_timers.emplace_back(t.get());
    return t;
}

VirtualClock::VirtualTimer *VirtualClock::due(qint64 until) const
{
    VirtualTimer *first = nullptr;
    for (const auto &t : m_timers) {
        if (!t || !t->isActive() || t->at() > until)
            continue;
        if (!first || t->at() < first->at() || (t->at() == first->at() && t->order() < first->order()))
            first = t.data();
    }
    return first;
}

void VirtualClock::advance(qint64 ms)
{
    const qint64 until = m_now + ms;
    while (VirtualTimer *t = due(until)) {
        // Time never moves backwards, even for a timer already overdue.
        m_now = std::max(m_now, t->at());
        t->fire();
    }
    // Time ends at `until` even when the last timer fired earlier.
    m_now = until;
}

bool VirtualClock::advanceToNext()
{
    // Fires exactly one timer, however far ahead, and reports false when none is active.
    VirtualTimer *t = due(std::numeric_limits<qint64>::max());
    if (!t)
        return false;
    m_now = std::max(m_now, t->at());
    t->fire();
    return true;
}

std::optional<qint64> VirtualClock::next() const
{
    if (VirtualTimer *t = due(std::numeric_limits<qint64>::max()))
        return t->at();
    return std::nullopt;
}

int VirtualClock::running() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const auto &t) { return t && t->isActive(); }));
}
