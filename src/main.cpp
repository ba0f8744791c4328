// Tribulon: a quiz game for one player, or two players on two computers joined by a
// serial cable or a local network.
#include "data/ContentVersion.h"
#include "data/GameDatabase.h"
#include "data/Media.h"
#include "data/PictureList.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/QtTranslations.h"
#include "platform/Sound.h"
#include "platform/TransportesDiferidos.h"
#include "platform/Ajustes.h"
#include "shell/MDITribulon.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QScreen>
#include <QSocketNotifier>
#include <QSettings>
#include <QTimer>
#include <QStandardPaths>
#include <QTranslator>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// SIGTERM (log-out, kill) and SIGINT (Ctrl+C) end the game through its event loop: the
// handler only writes a byte to a socket pair; reading it, the program leaves every running
// loop (a message box's too) as "Salir" does, so the windows, the sound and the database
// close in order. A second signal while closing ends the program at once.
int signalPipe[2] = {-1, -1};

void onEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void endOnSignals(QObject *owner, std::function<void()> end)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, ::fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, end] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        end();
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// Runs `then` once the window's first paint pass, children and flush included, is over.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *window, std::function<void()> then) : QObject(window), m_window(window), m_then(std::move(then)) {}
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_done && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            m_done = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(this, m_then, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_then;
    bool m_done = false;
};

// The D-Bus session bus, which the accessibility bridge (and whatever else asks for it)
// connects to: the one of the desktop session when its address is set, or the one a
// systemd user session keeps at $XDG_RUNTIME_DIR/bus. With neither, libdbus would start a
// bus of its own, forking from a program that already runs several threads and waiting for
// the child, which can hang for good on a lock another thread held at the fork (seen in a
// sanitizer build); the game would then wait without end. "disabled:" names no bus, so
// the game runs without one and never waits for it.
void findSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QByteArray socket = runtime + "/bus";
        struct stat st {};
        if (::stat(socket.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid()) {
            // An address value keeps letters, digits and -_/.\* as they are; the rest as %XX.
            QByteArray value;
            for (const char c : socket) {
                if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_/.\\*", c))
                    value += c;
                else
                    value += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            }
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + value);
            return;
        }
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// TRIBULON_EXIT_AFTER_FIRST_PAINT (any value), for start-up measurements: once the main
// window has been painted the first time, the program writes the line
// "Tribulon: primera pintura" to standard output and leaves with status 0.
constexpr const char *kExitAfterFirstPaintVariable = "TRIBULON_EXIT_AFTER_FIRST_PAINT";
} // namespace

int main(int argc, char **argv)
{
    findSessionBus();  // before anything of Qt's may ask for it
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tribulon"));
    // The database is checked on a thread of its own while the fonts load, below.
    const QString folder = paths::programFolder();
    DatabaseCheck databaseCheck(folder);
    QtDialogs dialogs;
    // Ending the program makes every running loop return, a box's too; no box shows after
    // that, and nobody asks again.
    auto end = [&dialogs](int status) {
        dialogs.end();
        QCoreApplication::exit(status);
    };
    endOnSignals(&app, [end] { end(0); });
    // Qt's own texts in Spanish, before any window is made.
    QTranslator qtSpanish;
    qttranslations::installSpanish(qtSpanish);
    media::ensureResources();
    // Rendered pictures are kept between runs, so that the title screen is up at once.
    PictureList::setDiskCache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/imagenes"));
    fonts::install();
    fonts::load();

    auto db = openGameDatabase(databaseCheck, dialogs);
    if (!db)
        return 1;

    SdlSoundSystem sound(SdlSoundSystem::Start::Later);
    Random random = Random::fromClock();
    // The ways to join the other computer of a two-player game: "Comm1" and "Comm2"
    // (TRIBULON_COMM1 and TRIBULON_COMM2 may name other devices than the first two serial
    // ports), and "Red local" (TRIBULON_RED_PUERTO, TRIBULON_RED_DIFUSION, TRIBULON_RED_OTRO).
    // "Red local" tells the other game this database's content version, so that two
    // computers with different questions find out before they play. They are loaded when
    // the connection window first lists them: a start loads no network or serial library.
    TransportesDiferidos transports(TransportesDiferidos::moduloJuntoAlPrograma(), contentversion::ofFile(db->path()));
    Platform platform{dialogs, sound, random, folder, end, &transports};
    // The player's settings: how the window was left, the time to answer.
    const std::unique_ptr<QSettings> settings = ajustes::abrir();
    platform.settings = settings.get();
    MDITribulon window(platform, std::move(db));
    dialogs.setParent(&window);
    const bool exitAfterFirstPaint = qEnvironmentVariableIsSet(kExitAfterFirstPaintVariable);
    // What the title screen does not need waits until it is painted: the sound starts (or
    // after a second at the latest) and the window gets its icon.
    app.installEventFilter(new AfterFirstPaint(&window, [&sound, exitAfterFirstPaint] {
        if (exitAfterFirstPaint) {
            std::fputs("Tribulon: primera pintura\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        sound.start();
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tribulon.svg")));
    }));
    QTimer::singleShot(1000, &window, [&sound] { sound.start(); });
    window.mostrarComoSeDejo();
    return app.exec();
}
