#pragma once
// The keyboard's buzzers: while a group game is on, a letter or a digit pressed anywhere in
// the program is a press of that key's buzzer, with its time stamp, and goes no further. A
// key held down is one press (auto-repeat never presses again); keys typed into a text
// field (a player's name) stay there; keys pressed while a message box is up are the box's
// and press nothing. Enter, Esc, the arrows and F11 always go on to the windows. A press is
// timed by the key event's own time stamp (when the window system saw the key), not by
// when the program came to handle it.
#include "platform/Sellos.h"

#include <QObject>

class Clock;

class TeclasDeTimbre : public QObject {
    Q_OBJECT
public:
    explicit TeclasDeTimbre(const Clock &clock, QObject *parent = nullptr);
    ~TeclasDeTimbre() override;

signals:
    // `key` (Qt::Key) pressed at `sello` (the time on `clock`).
    void pulsada(int key, qint64 sello);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Clock &m_clock;
    Sellos m_sellos;
};
