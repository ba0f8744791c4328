#pragma once
// The timers of the game's rules and of the line: the question's clock, the set-up's
// sending and waiting, the quiet moments of the line. Through this seam a test drives
// them on a clock of its own instead of waiting; the program runs them on Qt's precise
// timers.
#include <QObject>
#include <memory>

class Timer : public QObject {
    Q_OBJECT
public:
    // Times out once, `ms` from now (a running timer starts over).
    virtual void startOnce(int ms) = 0;
    // Times out every `ms` from now on, until stopped.
    virtual void startRepeating(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::unique_ptr<Timer> newTimer() = 0;
};

// The program's clock: QTimer, precise.
class SystemClock : public Clock {
public:
    std::unique_ptr<Timer> newTimer() override;
};
