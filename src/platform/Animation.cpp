#include "platform/Animation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {
std::function<qint64()> &testClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 now()
{
    if (testClock())
        return testClock()();
    static QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
}

// A precise timer owned by a helper object of the application.
void setUpPreciseTimer(QTimer &timer, int ms, QObject *receiver, void (*tick)())
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(ms);
    QObject::connect(&timer, &QTimer::timeout, receiver, tick);
}

// Animations change pictures and lamps every 10 to 50 ms, every repaint is a round trip to
// the window system, and a screen shows a new picture only every 16 or 17 ms. So these
// changes are repainted together, at most once a frame: a change less than a frame after
// the last repaint waits for the next change (an animation's next tick) and is painted with
// it; when no change follows, it is painted 20 ms after the first change that waits. Only
// pictures that no screen could have shown are left out. What the animation timers change
// at one tick of their clock is painted together when the tick is over.
class FrameRepaints : public QObject {
public:
    static FrameRepaints &instance()
    {
        static QPointer<FrameRepaints> one;
        if (!one)
            one = new FrameRepaints(QCoreApplication::instance());
        return *one;
    }

    // An empty area: the whole widget.
    void changed(QWidget *w, const QRect &area)
    {
        auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [w](const Waiting &x) { return x.widget == w; });
        if (it == m_waiting.end())
            m_waiting.push_back(Waiting{w, area, area.isEmpty()});
        else if (area.isEmpty())
            it->whole = true;
        else
            it->area += area;
        if (m_holding == 0)
            paintWhenDue();
    }

    // While the animation clock ticks, changes only gather.
    void hold() { ++m_holding; }
    void release()
    {
        if (--m_holding == 0 && !m_waiting.empty())
            paintWhenDue();
    }

    void paintWhenDue()
    {
        if (m_painted && now() - *m_painted < framerate::kFrameMs) {
            if (!m_late.isActive())
                m_late.start();
            return;
        }
        repaint();
    }

    void repaint()
    {
        m_late.stop();
        m_painted = now();
        for (const Waiting &w : m_waiting) {
            if (!w.widget)
                continue;
            if (w.whole)
                w.widget->update();
            else
                w.widget->update(w.area);
        }
        m_waiting.clear();
    }

    bool waiting() const { return !m_waiting.empty(); }

private:
    explicit FrameRepaints(QObject *parent) : QObject(parent)
    {
        m_late.setSingleShot(true);
        setUpPreciseTimer(m_late, framerate::kLateMs, this, [] { instance().repaint(); });
    }

    struct Waiting {
        QPointer<QWidget> widget;
        QRegion area;
        bool whole;
    };
    std::vector<Waiting> m_waiting;
    int m_holding = 0;
    std::optional<qint64> m_painted;  // when the last repaint was asked for
    QTimer m_late;
};
} // namespace

// The shared clock of the animation timers: it runs while one of them runs.
class AnimationClock : public QObject {
public:
    static AnimationClock *existing() { return one(); }
    static AnimationClock &instance()
    {
        if (!one())
            one() = new AnimationClock(QCoreApplication::instance());
        return *one();
    }

    void started(AnimationTimer *t)
    {
        if (std::find(m_timers.begin(), m_timers.end(), t) == m_timers.end())
            m_timers.emplace_back(t);
        if (!m_tick.isActive())
            m_tick.start();
    }

    void gone(AnimationTimer *t) { m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), t), m_timers.end()); }

    void tick()
    {
        const qint64 at = now();
        FrameRepaints::instance().hold();
        // A time-out may stop, start or delete any timer, this one included.
        const std::vector<QPointer<AnimationTimer>> timers(m_timers.begin(), m_timers.end());
        for (const QPointer<AnimationTimer> &t : timers) {
            if (!t)
                continue;
            const int most = framerate::kClockMs / std::max(t->m_interval, 1) + 1;
            for (int n = 0; n < most && t && t->m_active && t->m_due <= at; ++n) {
                t->m_due += std::max(t->m_interval, 1);
                emit t->timeout();
            }
            if (t && t->m_active && t->m_due <= at)
                t->m_due = at + t->m_interval;
        }
        FrameRepaints::instance().release();
        m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](AnimationTimer *t) { return !t->m_active; }),
                       m_timers.end());
        if (m_timers.empty())
            m_tick.stop();
    }

    bool running() const { return m_tick.isActive(); }

private:
    explicit AnimationClock(QObject *parent) : QObject(parent)
    {
        setUpPreciseTimer(m_tick, framerate::kClockMs, this, [] { instance().tick(); });
    }
    static QPointer<AnimationClock> &one()
    {
        static QPointer<AnimationClock> clock;
        return clock;
    }

    std::vector<AnimationTimer *> m_timers;  // the running ones, in the order they started
    QTimer m_tick;
};

AnimationTimer::AnimationTimer(QObject *parent) : QObject(parent) {}

AnimationTimer::~AnimationTimer()
{
    if (AnimationClock *clock = AnimationClock::existing())
        clock->gone(this);
}

void AnimationTimer::start()
{
    m_active = true;
    m_due = now() + m_interval;
    AnimationClock::instance().started(this);
}

void AnimationTimer::stop()
{
    m_active = false;  // the clock lets go of it at its next tick
}


void updateAtFrameRate(QWidget *w) { FrameRepaints::instance().changed(w, QRect()); }
void updateAtFrameRate(QWidget *w, const QRect &area)
{
    if (!area.isEmpty())
        FrameRepaints::instance().changed(w, area);
}

namespace framerate {
void setClock(std::function<qint64()> clock) { testClock() = std::move(clock); }
void clockTick() { AnimationClock::instance().tick(); }
bool clockRunning() { return AnimationClock::existing() && AnimationClock::existing()->running(); }
void lateTick() { FrameRepaints::instance().repaint(); }
bool waiting() { return FrameRepaints::instance().waiting(); }
} // namespace framerate
