// The group game's buzzers in the whole program (offscreen, real time, the main window at
// 1920 x 1080 with the play area at its scale, the controllers read through SDL itself):
//  1. from a key press to "¡Contesta …!" painted on the question window (median ≤ 16 ms);
//  2. races of two presses made 2 ms apart: two buttons of two controllers (SDL's virtual
//     joysticks), and a key and a controller's button, the earlier of them handled second
//     half of the time; each kind must go to the earlier press in at least 990 of 1,000.
//   QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy build/bench/bench_grupo [samples] [races]
#include "support/TestGame.h"

#include "game/frmRespuesta.h"
#include "group/ControladorGrupo.h"
#include "group/frmJuegoGrupo.h"
#include "group/frmPreguntaGrupo.h"
#include "group/frmUnirse.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextStream>
#include <SDL.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Sees the label painted with the winner's line.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && static_cast<QLabel *>(o)->text().startsWith(QStringLiteral("¡Contesta")))
            painted = true;
        return false;
    }
};

// Waits until `ms` have passed since `from` started, to the microsecond.
void waitMs(const QElapsedTimer &from, int ms)
{
    while (from.nsecsElapsed() < qint64(ms) * 1000000) {
    }
}

// A key made now: its event carries the moment, as the window system's would.
std::unique_ptr<QKeyEvent> keyNow(int key)
{
    auto e = std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier);
    e->setTimestamp(ulong(SystemClock::steadyMs()));
    return e;
}

struct Mesa3 {
    TestGame g{2024, QString(), nullptr, nullptr, TestGame::Tiempo::Real};
    ControladorGrupo *c = nullptr;
    std::array<SDL_Joystick *, 2> joy{};
    std::array<int, 2> device{-1, -1};

    void send(const std::unique_ptr<QKeyEvent> &e)
    {
        QWidget *to = g.mdi().find<frmPreguntaGrupo>() ? static_cast<QWidget *>(g.mdi().find<frmPreguntaGrupo>())
                                                       : static_cast<QWidget *>(g.mdi().find<frmUnirse>());
        QApplication::sendEvent(to, e.get());
    }
    // Button 0 of controller i: pressed (read by SDL's own reading), then let go.
    void press(int i) { SDL_JoystickSetVirtualButton(joy[size_t(i)], 0, SDL_PRESSED); }
    void release()
    {
        for (SDL_Joystick *j : joy)
            SDL_JoystickSetVirtualButton(j, 0, SDL_RELEASED);
    }
    // The game runs on its own for `ms`: its timers hand it what the controllers read.
    void run(int ms)
    {
        const qint64 t = SystemClock::steadyMs();
        while (SystemClock::steadyMs() < t + ms)
            QCoreApplication::processEvents();
    }
    // Runs until the buzzer is held (by anybody), for 100 ms at most, and 10 ms more.
    void untilHeld()
    {
        const qint64 t = SystemClock::steadyMs();
        while (c->partida()->abierta()->timbre < 0 && SystemClock::steadyMs() < t + 100)
            QCoreApplication::processEvents();
        run(10);
    }
    // Player 0 joins with the key Q, players 1 and 2 with button 1 of two controllers.
    bool join()
    {
        // On a 1920 x 1080 screen, as a group plays in front of a television.
        g.mdi().setGeometry(0, 0, 1920, 1080);
        g.mdi().fijarEscala(0);
        g.mdi().show();
        g.platform().mandos = [] { return fuenteSdl(); };
        g.mdi().mnuJuegoGrupo->trigger();
        c = g.mdi().juegoEnGrupo();
        if (!c->mandos().abierto())
            return false;
        for (size_t i = 0; i < 2; ++i)
            device[i] = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
        // SDL says the new controllers after a moment.
        const qint64 t = SystemClock::steadyMs();
        while (c->mandos().conectados().size() < 2 && SystemClock::steadyMs() < t + 3000)
            run(10);
        const auto &mandos = c->mandos().conectados();
        if (mandos.size() != 2)
            return false;
        size_t i = 0;
        for (const auto &[id, botones] : mandos)
            joy[i++] = SDL_JoystickFromInstanceID(SDL_JoystickID(id));
        frmUnirse *u = g.mdi().find<frmUnirse>();
        send(keyNow(Qt::Key_Q));
        u->cmdAceptar_Click();
        for (int k = 0; k < 2; ++k) {
            press(k);
            run(20);
            release();
            u->cboPersonajes->setCurrentIndex(1);
            u->cmdAceptar_Click();
        }
        c->empezarJuego();
        reveal();
        return c->jugadores() == 3;
    }
    void reveal()
    {
        frmJuegoGrupo *b = g.mdi().find<frmJuegoGrupo>();
        for (int i = 0; i < BoardWindow::kPasosDelReparto; ++i)
            b->tmrmuestra_Timer();
    }
    // The chooser opens the next question; its answers appear: the buzzers are live.
    frmPreguntaGrupo *open()
    {
        Partida *p = c->partida();
        if (p->fase() == Partida::Fase::Terminada) {
            c->jugarOtraVez();
            reveal();
            p = c->partida();
        }
        int k = 0;
        while (p->jugada(k))
            ++k;
        g.mdi().find<frmJuegoGrupo>()->cmdpregunta_Click(k);
        frmPreguntaGrupo *q = g.mdi().find<frmPreguntaGrupo>();
        q->tmrRespuestas_Timer();
        QCoreApplication::processEvents();
        return q;
    }
    // The winner answers right with the mouse; the answer window is accepted.
    void finish(frmPreguntaGrupo *q)
    {
        release();
        run(10);
        q->cmdRes_Click(c->partida()->abierta()->ranuraCorrecta);
        if (frmRespuesta *r = g.mdi().find<frmRespuesta>())
            r->cmdAceptar_Click();
        QCoreApplication::processEvents();
    }
    ~Mesa3()
    {
        for (int d : device)
            if (d >= 0)
                SDL_JoystickDetachVirtual(d);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int samples = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const int races = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;
    Mesa3 m;
    QTextStream out(stdout);
    if (!m.join()) {
        out << "the controllers could not be read through SDL\n";
        return 1;
    }

    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        frmPreguntaGrupo *q = m.open();
        PaintWatch watch;
        q->lblContesta->installEventFilter(&watch);
        QElapsedTimer t;
        t.start();
        m.send(keyNow(Qt::Key_Q));
        while (!watch.painted && t.elapsed() < 2000)
            QCoreApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        q->lblContesta->removeEventFilter(&watch);
        m.finish(q);
    }
    std::sort(ms.begin(), ms.end());
    out << QStringLiteral("key press to \"¡Contesta …!\" painted: median %1 ms, best %2 ms, 90%% %3 ms, worst %4 ms (%5 presses)\n")
               .arg(ms[ms.size() / 2], 0, 'f', 2)
               .arg(ms.front(), 0, 'f', 2)
               .arg(ms[ms.size() * 9 / 10], 0, 'f', 2)
               .arg(ms.back(), 0, 'f', 2)
               .arg(samples)
               .replace(QStringLiteral("%%"), QStringLiteral("%"));
    out.flush();

    // Two controllers' buttons 2 ms apart, read by the game's own timer.
    int buttons = 0;
    for (int i = 0; i < races; ++i) {
        frmPreguntaGrupo *q = m.open();
        const int first = i % 2;
        QElapsedTimer t;
        t.start();
        m.press(first);
        waitMs(t, 2);
        m.press(1 - first);
        m.untilHeld();
        if (m.c->partida()->abierta()->timbre == 1 + first)
            ++buttons;
        m.finish(q);
    }
    out << QStringLiteral("two controllers' buttons 2 ms apart settled in press order: %1 of %2\n").arg(buttons).arg(races);
    out.flush();

    // A key and a button 2 ms apart; the earlier of them handled second every other race.
    int mixed = 0;
    for (int i = 0; i < races; ++i) {
        frmPreguntaGrupo *q = m.open();
        QElapsedTimer t;
        t.start();
        int expected;
        if (i % 2 == 0) {
            // The button first; the key 2 ms later is handled at once, before the reading.
            m.press(0);
            waitMs(t, 2);
            m.send(keyNow(Qt::Key_Q));
            m.run(20);
            expected = 1;
        } else {
            // The key first, but its event is handled after the button 2 ms later was read.
            const std::unique_ptr<QKeyEvent> key = keyNow(Qt::Key_Q);
            waitMs(t, 2);
            m.press(0);
            m.untilHeld();
            m.send(key);
            expected = 0;
        }
        if (m.c->partida()->abierta()->timbre == expected)
            ++mixed;
        m.finish(q);
    }
    out << QStringLiteral("a key and a button 2 ms apart settled in press order: %1 of %2 (the earlier press handled "
                          "second in half of them)\n")
               .arg(mixed)
               .arg(races);
    const int needed = races - races / 100;
    return buttons >= needed && mixed >= needed && ms[ms.size() / 2] <= 16.0 ? 0 : 1;
}
