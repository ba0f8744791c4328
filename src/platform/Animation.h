#pragma once
// Animations and the display's frames: timers for animations that share one wake-up, and
// repaints paced to the frame rate.
#include <QObject>
#include <QRect>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace framerate {
constexpr int kFrameMs = 16;  // a frame of a 60 Hz screen, rounded down
constexpr int kLateMs = 20;   // a change that no other follows waits this long at most
constexpr int kClockMs = 25;  // the animation timers' shared clock ticks this often
} // namespace framerate

// A timer for an animation, used like a QTimer (interval, start, stop, timeout). Every
// running animation timer is driven by one shared clock that wakes the program every 25 ms
// (40 times a second) while any of them runs. At each of its ticks a timer times out once
// for every interval that has passed since its last time-out: a 10 ms light chaser moves
// two or three lamps at each tick, at the speed it was designed for, a 50 ms light changes
// at every other tick, and all the animations on the screen change together and are
// painted together, with one wake-up instead of one for each timer and each interval. (On
// a virtual machine every wake-up of an idle program costs as much as painting a frame;
// the title screen pays for 40 of them a second instead of 120.) After a stall (a busy
// machine) a timer times out at most once more than a tick holds and then starts counting
// again from the present, as a plain timer would.
class AnimationTimer : public QObject {
    Q_OBJECT
public:
    explicit AnimationTimer(QObject *parent = nullptr);
    ~AnimationTimer() override;
    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    void start();
    void stop();
    bool isActive() const { return m_active; }

signals:
    void timeout();

private:
    friend class AnimationClock;
    int m_interval = 0;
    bool m_active = false;
    qint64 m_due = 0;  // when the next time-out is due, on the animation clock
};

// An animation timer of the given interval in milliseconds, calling `tick` on the receiver.
template <class Receiver>
void setUpTimer(AnimationTimer &timer, int ms, Receiver *receiver, void (Receiver::*tick)())
{
    timer.setInterval(ms);
    QObject::connect(&timer, &AnimationTimer::timeout, receiver, tick);
}

// update() for animations: changes less than a display frame apart are repainted together,
// at most once a frame, and no change waits more than 20 ms. Pictures and lamps ask for
// their repaints this way.
void updateAtFrameRate(QWidget *w);
// The same for a part of the widget (in its own coordinates).
void updateAtFrameRate(QWidget *w, const QRect &area);

namespace framerate {
// For tests: the clock (in milliseconds) of the animation timers and of the repaints' pacing
// (empty: the steady clock); the shared clock's tick handler and whether it runs; the late
// repaint's tick handler, and whether changes are waiting for it.
void setClock(std::function<qint64()> now);
void clockTick();
bool clockRunning();
void lateTick();
bool waiting();
} // namespace framerate
