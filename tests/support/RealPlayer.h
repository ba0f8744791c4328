#pragma once
// The real program on a virtual screen, driven as a player would drive it: the mouse on the
// menu and the windows at their places, keys, and pixels of the screen that tell which
// window is up. For a 1280 x 800 screen with the main window maximized (no window manager).
#include "support/NoSessionBus.h"
#include "support/VirtualScreen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QThread>

// Copies the built run-time folder (the program, its reader, Tablas/, Musica/) to `to`, so
// that the program runs on files of its own.
inline bool copyRuntime(const QString &to)
{
    const QString from = QStringLiteral(TRIBULON_RUNTIME_DIR);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
        QFile::setPermissions(target, QFile::permissions(file));
    }
    return true;
}

// Where things are on a 1280 x 800 screen with the main window maximized (no window
// manager): the menu, the windows at their places, and pixels that tell which one is up.
namespace at {
const QPoint juego(27, 9), iniciarJuego(70, 29), iniciarRed(90, 51);
const QPoint personajes(430, 141), aceptarPersonaje(508, 411);
inline QPoint personaje(int n) { return {430, 143 + 23 * n}; }
// Question button k of a board, the answer buttons, the answer window's "Aceptar".
inline QPoint pregunta(int k) { return {89 + 88 * (k / 5), 168 + 64 * (k % 5)}; }
inline QPoint respuesta(int slot) { return {126, 213 + 40 * slot}; }
const QPoint aceptarRespuesta(540, 386);
// The connection window's list of ports, and entry n of it ("Comm1", "Comm2", "Red local").
const QPoint puertos(468, 277);
inline QPoint puerto(int n) { return {455, 278 + 23 * n}; }
// The boards' white line beside the grid; an answer text of the question window; the
// answer window's title bar.
const QPoint lineaDelTablero(620, 300), textoDeRespuesta(515, 220), tituloDeRespuesta(450, 297);
// The single-player final window's "Reiniciar juego".
const QPoint reiniciar(460, 302);
} // namespace at

// Pauses for what the program shows after a click (a menu, a list): longer in a
// sanitizer build, where the program runs several times slower.
inline void pause(int ms)
{
    QThread::msleep(ulong(ms * (qEnvironmentVariableIsSet("ASAN_OPTIONS") ? 3 : 1)));
}

inline bool near(const QColor &c, int r, int g, int b)
{
    return qAbs(c.red() - r) < 8 && qAbs(c.green() - g) < 8 && qAbs(c.blue() - b) < 8;
}

// The real program on a virtual screen, in a run folder of its own.
class RealPlayer {
public:
    // `folder` holds a copy of the run-time folder (copyRuntime); `env` adds to the
    // environment (TRIBULON_COMM1, TRIBULON_RED_…) and takes a variable away with an empty
    // value; `wrapper`, when given, is a program and its arguments that runs the game
    // (strace).
    RealPlayer(const VirtualScreen &screen, const QString &folder, const QMap<QString, QString> &env = {},
               const QStringList &wrapper = {})
        : m_screen(screen)
    {
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        all.insert(QStringLiteral("DISPLAY"), screen.display());
        all.remove(QStringLiteral("QT_QPA_PLATFORM"));
        all.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        all.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
        all.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
        withoutSessionBus(all);
        for (auto it = env.begin(); it != env.end(); ++it) {
            if (it.value().isEmpty())
                all.remove(it.key());
            else
                all.insert(it.key(), it.value());
        }
        // In a sanitizer build: the X keyboard library hands strndup() strings that are not
        // ended by a NUL, which strndup allows and the strict string check does not.
        QString asan = all.value(QStringLiteral("ASAN_OPTIONS"));
        if (!asan.isEmpty())
            all.insert(QStringLiteral("ASAN_OPTIONS"), asan.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0")));
        game.setProcessEnvironment(all);
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList command = wrapper + QStringList{folder + QStringLiteral("/tribulon")};
        game.start(command.first(), command.mid(1));
    }
    ~RealPlayer()
    {
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished();
        }
    }
    bool up()
    {
        const int ms = qEnvironmentVariableIsSet("ASAN_OPTIONS") ? 90000 : 20000;
        return game.waitForStarted() && m_screen.waitForWindow(QStringLiteral("Tribulon¡"), true, ms);
    }
    bool click(QPoint p) { return m_screen.click(p.x(), p.y()); }
    bool key(const QString &keys) { return m_screen.key(keys); }
    // A message box (or the name prompt) of the program is up, or has gone.
    bool box(bool up = true, int ms = 8000) { return m_screen.waitForWindow(QStringLiteral("Tribulon"), up, ms); }
    // Menu "Iniciar juego en red", a character, its name, and entry `port` of the list.
    bool connectionWindow(int character, int port)
    {
        return menu(at::iniciarRed) && pickCharacter(character) && namePrompt() && acceptName()
            && (pause(400), click(at::puertos)) && (pause(400), click(at::puerto(port)));
    }
    // Menu Juego, then the item; a character in the list; its name accepted as proposed.
    bool menu(QPoint item) { return click(at::juego) && (pause(300), click(item)); }
    bool pickCharacter(int n)
    {
        return click(at::personajes) && (pause(300), click(at::personaje(n))) && (pause(200), true);
    }
    bool namePrompt()
    {
        return click(at::aceptarPersonaje) && m_screen.waitForWindow(QStringLiteral("Tribulon"), true);
    }
    bool acceptName() { return m_screen.key(QStringLiteral("Return")) && m_screen.waitForWindow(QStringLiteral("Tribulon"), false); }
    bool boardShown()
    {
        return m_screen.waitFor(at::lineaDelTablero.x(), at::lineaDelTablero.y(), [](const QColor &c) { return near(c, 255, 255, 255); });
    }
    // The board's reveal is over: its last button ($500 of the last column) is there.
    bool boardRevealed(int ms = 20000)
    {
        const QPoint p = at::pregunta(29) + QPoint(-35, -20);
        return m_screen.waitFor(p.x(), p.y(), [](const QColor &c) { return near(c, 255, 224, 192) || near(c, 125, 255, 125); }, ms);
    }
    bool questionUp(bool up = true)
    {
        return m_screen.waitFor(at::textoDeRespuesta.x(), at::textoDeRespuesta.y(),
                                [up](const QColor &c) { return near(c, 192, 192, 192) == up; });
    }
    bool answerUp(bool up = true)
    {
        return m_screen.waitFor(at::tituloDeRespuesta.x(), at::tituloDeRespuesta.y(),
                                [up](const QColor &c) { return (c.blue() > 200 && c.red() < 215 && c.blue() > c.red() + 20) == up; });
    }
    // Plays question k with the answer in the first slot, up to the answer window.
    bool answer(int k) { return click(at::pregunta(k)) && questionUp() && click(at::respuesta(0)) && answerUp(); }
    bool acceptAnswer() { return click(at::aceptarRespuesta) && answerUp(false) && questionUp(false); }

    QProcess game;

private:
    const VirtualScreen &m_screen;
};

