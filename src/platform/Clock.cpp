/*
 * Gives the program's clock: each timer it makes is a QTimer on precise timing, whose timeout is
 * passed on as the Timer's own signal.
 */
#include "platform/Clock.h"

#include <QTimer>

namespace {

class QtTimer : public Timer {
public:
    QtTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }
    void startOnce(int ms) override { start(ms, true); }
    void startRepeating(int ms) override { start(ms, false); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    void start(int ms, bool once)
    {
        // Single-shot is set before every start, so one QTimer serves both kinds of start.
        m_timer.setSingleShot(once);
        m_timer.start(ms);
    }
    QTimer m_timer;
};

} // namespace

std::unique_ptr<Timer> SystemClock::newTimer()
{
    return std::make_unique<QtTimer>();
}
