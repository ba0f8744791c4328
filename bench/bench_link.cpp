// How long the two players wait on the line: over a real pseudo-terminal pair through
// QSerialPort, and over "Red local" on the loopback network. The set-up, from the master's
// OK on "Se estableció la comunicación" to both boards in the game; the buzzer, from the
// key press on one machine to the other machine's question window closed; and on the
// network the finding, from the second player's pick to its connection made.
//   QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy build/bench/bench_link [runs]
#include "support/Loopback.h"
#include "support/PtyPair.h"
#include "support/TwoPlayers.h"

#include "platform/SerialPort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

void report(const char *what, std::vector<double> ms, const char *goal)
{
    std::sort(ms.begin(), ms.end());
    QTextStream(stdout) << QStringLiteral("%1: median %2 ms, best %3 ms, worst %4 ms (%5 runs; goal %6)\n")
                               .arg(QLatin1String(what), -28)
                               .arg(ms[ms.size() / 2], 0, 'f', 2)
                               .arg(ms.front(), 0, 'f', 2)
                               .arg(ms.back(), 0, 'f', 2)
                               .arg(ms.size())
                               .arg(QLatin1String(goal));
}

// Runs the event loop, woken by the terminals themselves, until `done` holds.
bool runUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// One way of joining the two computers: `make` gives each run its two transport lists.
struct Line {
    const char *name;
    std::function<bool(int run, std::function<void(Transports &, Transports &, int port)>)> make;
};

// The figures of `runs` games over one line.
bool measure(const Line &line, int runs)
{
    std::vector<double> finding, setUp, buzzer;
    for (int run = 0; run < runs; ++run) {
        bool ok = true;
        const bool made = line.make(run, [&](Transports &side0, Transports &side1, int port) {
            ok = false;
            TwoPlayers p(side0, side1, 11 + run, 22 + run, port);
            if (!p.openConnection(0, 2, QStringLiteral("Ana")) || !p.openConnection(1, 5, QStringLiteral("Bruno")))
                return;
            QElapsedTimer clock;
            p.game(0).dialogs.whileShown = [&] { clock.start(); };  // the master's OK
            p.pickPort(0, port);
            if (!runUntil([&] { return p.sesion(0)->transporte() && p.sesion(0)->transporte()->isOpen(); }))
                return;
            runUntil([] { return false; }, 50);
            QElapsedTimer found;
            found.start();
            p.pickPort(1, port);
            if (!runUntil([&] { return p.sesion(1)->transporte() && p.sesion(1)->transporte()->isOpen(); }))
                return;
            finding.push_back(found.nsecsElapsed() / 1e6);
            if (!runUntil([&] { return p.board(0) && p.board(1) && p.sesion(0)->enJuego() && p.sesion(1)->enJuego(); }))
                return;
            setUp.push_back(clock.nsecsElapsed() / 1e6);
            p.game(0).dialogs.whileShown = nullptr;
            p.reveal(0);
            p.reveal(1);

            // Thirty buzzer races, each won by the player who did not choose.
            for (int n = 0; n < 30; ++n) {
                const int c = p.chooser();
                if (c < 0 || !p.choose(c, p.firstUnplayed(c)))
                    return;
                const int w = 1 - c;
                QElapsedTimer t;
                t.start();
                p.question(w)->Form_KeyDown(Qt::Key_A);
                if (!runUntil([&] { return p.question(c) == nullptr; }))
                    return;
                buzzer.push_back(t.nsecsElapsed() / 1e6);
                if (!p.answer(w, true) || !p.accept(w))
                    return;
            }
            ok = true;
        });
        if (!made || !ok) {
            QTextStream(stderr) << line.name << ": run " << run << " failed\n";
            return false;
        }
    }
    QTextStream(stdout) << line.name << ":\n";
    if (QLatin1String(line.name) == QLatin1String("red local"))
        report("finding the waiting game", finding, "median <= 100 ms");
    report("set-up over the line", setUp, "<= 1700 ms");
    report("buzzer to the other side", buzzer, QLatin1String(line.name) == QLatin1String("red local") ? "median <= 2 ms" : "median <= 15 ms");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5;
    const Line serial{"serial line (socat pair)", [](int, auto play) {
                          PtyPair pty;
                          if (!pty.ok())
                              return false;
                          QtSerialPorts side0(pty.end(0), QString()), side1(pty.end(1), QString());
                          play(side0, side1, 1);
                          return true;
                      }};
    const Line red{"red local", [](int, auto play) {
                       // The loopback network only, on a port of its own.
                       const RedLocalConfig config = loopbackRed(freePort());
                       RedLocal side0(config), side1(config);
                       play(side0, side1, 1);
                       return true;
                   }};
    return measure(serial, runs) && measure(red, runs) ? 0 : 1;
}
