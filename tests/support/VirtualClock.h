#pragma once
// A clock that a test advances by hand: the timers of the match and of the session time
// out, in the order of their times, only while the test moves the clock on.
#include "platform/Clock.h"

#include <QPointer>
#include <optional>
#include <vector>

class VirtualClock : public Clock {
public:
    std::unique_ptr<Timer> newTimer() override;

    // Milliseconds since the clock was made.
    qint64 now() const { return m_now; }
    // Moves the clock on by `ms`, timing out every timer due on the way, in order (a
    // timer started by another's time-out counts from that moment).
    void advance(qint64 ms);
    // Moves the clock to the next time-out and runs it; false when no timer is running.
    bool advanceToNext();
    // When the next timer times out, if one is running.
    std::optional<qint64> next() const;
    // Timers running now.
    int running() const;

    class VirtualTimer;

private:
    friend class VirtualTimer;
    VirtualTimer *due(qint64 until) const;
    qint64 m_now = 0;
    quint64 m_order = 0;
    std::vector<QPointer<VirtualTimer>> m_timers;
};
