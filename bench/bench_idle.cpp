// What the title screen costs while nobody touches it, in percent of one core (user and
// system time of every thread of the process, the sound thread included, over wall time):
// the game's main window with the title screen, music on, then music off, and the work of
// one frame of the title lights; then the bare-window baseline, alone, with a timer at the
// animation clock's rate (25 ms) that does nothing and with one small widget repainted by
// that timer (what any animation at the animation clock's rate costs in Qt on this
// machine). bench/idle.sh sets up the display and calls this.
//   bench_idle [SECONDS]      (each phase measures SECONDS after 2 s of settling; default 15)
// The title tune lasts about a minute: with the default the "music on" phase ends inside it.
#include "BareWindow.h"

#include "data/GameDatabase.h"
#include "platform/Animation.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Sound.h"
#include "shell/MDITribulon.h"
#include "shell/Startup.h"
#include "shell/TitleScreen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {
double cpuSeconds(int who)
{
    rusage ru{};
    ::getrusage(who, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

void runFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Settles for two seconds, then measures.
void measure(const char *what, double seconds)
{
    runFor(2.0);
    const double p0 = cpuSeconds(RUSAGE_SELF), m0 = cpuSeconds(RUSAGE_THREAD);
    QElapsedTimer wall;
    wall.start();
    runFor(seconds);
    const double s = wall.nsecsElapsed() / 1e9;
    const double p = 100 * (cpuSeconds(RUSAGE_SELF) - p0) / s, m = 100 * (cpuSeconds(RUSAGE_THREAD) - m0) / s;
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    std::printf("%-26s %5.2f %% of a core (main thread %5.2f %%, other threads %5.2f %%) over %.0f s; peak memory so far %.1f MB\n",
                what, p, m, p - m, s, ru.ru_maxrss / 1024.0);
    std::fflush(stdout);
}

// The work of one frame of the title lights alone (the timers' time-outs, painting, handing
// the picture to the window system), without the waiting between frames: the clock is
// driven by hand, 3000 frames.
void frameCost(TitleScreen &title)
{
    qint64 now = 1'000'000;
    framerate::setClock([&now] { return now; });
    title.tmrLuz.start();
    title.tmrLuz2.start();
    const double m0 = cpuSeconds(RUSAGE_THREAD);
    const int frames = 3000;
    for (int i = 0; i < frames; ++i) {
        now += framerate::kClockMs;
        framerate::clockTick();
        QCoreApplication::sendPostedEvents();
    }
    const double us = 1e6 * (cpuSeconds(RUSAGE_THREAD) - m0) / frames;
    std::printf("%-26s %5.1f us of the main thread (%.2f %% at %d frames a second)\n", "one frame of the lights", us,
                us * (1000.0 / framerate::kClockMs) / 1e4, 1000 / framerate::kClockMs);
    std::fflush(stdout);
    framerate::setClock({});
    title.tmrLuz.start();
    title.tmrLuz2.start();
}

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &f : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f))
            return false;
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 15.0;

    // The game as main() makes it, on a copy of the built run-time folder.
    QTemporaryDir dir;
    const QString runtime = QStringLiteral(TRIBULON_RUNTIME_DIR);
    if (!copyFolder(runtime + QStringLiteral("/Tablas"), dir.filePath(QStringLiteral("Tablas")))
        || !copyFolder(runtime + QStringLiteral("/Musica"), dir.filePath(QStringLiteral("Musica")))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(runtime));
        return 1;
    }
    {
        QtDialogs dialogs;
        auto db = openGameDatabase(dir.path(), dir.filePath(QStringLiteral("data")), dialogs);
        if (!db)
            return 1;
        SdlSoundSystem sound;
        Random random = Random::fromClock();
        Platform platform{dialogs, sound, random, dir.path(), [](int) {}, nullptr};
        MDITribulon window(platform, std::move(db));
        // As the game starts when it was left full screen (TRIBULON_PANTALLA_COMPLETA), or maximized.
        if (qEnvironmentVariableIsSet("TRIBULON_PANTALLA_COMPLETA"))
            window.showFullScreen();
        else
            window.showMaximized();
        measure("title screen, music on", seconds);
        window.title().cmdSonido_Click();
        if (window.title().musicOn())
            return 1;
        measure("title screen, music off", seconds);
        frameCost(window.title());
        window.hide();
    }
    {
        auto bare = makeBareWindow();
        if (qEnvironmentVariableIsSet("TRIBULON_PANTALLA_COMPLETA"))
            bare->showFullScreen();
        else
            bare->showMaximized();
        measure("bare window", seconds);
        // The floor of any animation at the animation clock's rate: a timer that does nothing,
        // then the same window with one lamp-sized widget that the timer recolours (and so
        // repaints) at every tick.
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(framerate::kClockMs);
        tick.start();
        measure(qPrintable(QStringLiteral("bare window, %1 ms timer").arg(framerate::kClockMs)), seconds);
        auto *lamp = new QWidget(bare->centralWidget());
        lamp->setGeometry(16, 16, 17, 17);
        lamp->setAutoFillBackground(true);
        lamp->show();
        bool lit = false;
        QObject::connect(&tick, &QTimer::timeout, lamp, [&] {
            QPalette pal = lamp->palette();
            pal.setColor(QPalette::Window, (lit = !lit) ? Qt::yellow : Qt::black);
            lamp->setPalette(pal);
        });
        measure(qPrintable(QStringLiteral("bare window, %1 ms repaint").arg(framerate::kClockMs)), seconds);
    }
    return 0;
}
