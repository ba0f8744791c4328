#pragma once
// The real program on a virtual screen, driven as a player would drive it: the mouse on the
// menu and the windows at their places, keys, and pixels of the screen that tell which
// window is up, at the scale the program shows its play area at.
#include "support/NoSessionBus.h"
#include "support/VirtualScreen.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QThread>
#include <functional>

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

// Where things are in the play area, in its logical pixels (RealPlayer::on() finds them on
// the screen at any scale): the windows at their places, with the frame of a window at the
// top left (4 pixels across, 21 down to its inside: a frame keeps its size at every scale),
// and pixels that tell which one is up.
namespace at {
const QPoint marco(4, 21);
const QPoint personajes(430, 119), aceptarPersonaje(508, 389);
// Question button k of a board, the answer buttons, the answer window's "Aceptar".
inline QPoint pregunta(int k) { return {89 + 88 * (k / 5), 146 + 64 * (k % 5)}; }
inline QPoint respuesta(int slot) { return {126, 191 + 40 * slot}; }
const QPoint aceptarRespuesta(540, 364);
// The connection window's list of ports ("Comm1", "Comm2", "Red local").
const QPoint puertos(468, 255);
// The boards' white line beside the grid; an answer text of the question window; the
// answer window's title bar.
const QPoint lineaDelTablero(620, 278), textoDeRespuesta(515, 198), tituloDeRespuesta(450, 277);
// The single-player final window's "Reiniciar juego".
const QPoint reiniciar(460, 280);
} // namespace at

// The items of the Juego menu, as the keyboard reaches them (Down from the first item shown
// and enabled): at start "Iniciar Juego", "Iniciar juego en red", "Iniciar juego en grupo",
// "Preguntas…" ("Puntajes mas altos" is not enabled yet), "Opciones…".
namespace menu {
constexpr int kPrimero = 0, kRed = 1, kGrupo = 2, kPreguntas = 3, kOpciones = 4;
} // namespace menu

// Pauses for what the program shows after a click (a menu, a list): longer in a
// sanitizer build, where the program runs several times slower.
inline void pause(int ms)
{
    QThread::msleep(ulong(ms * (qEnvironmentVariableIsSet("ASAN_OPTIONS") ? 3 : 1)));
}

// Waits (up to a few seconds) until `done` holds: a file the program writes, a row it stores.
inline bool esperar(const std::function<bool()> &done, int ms = 8000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(100);
    }
    return true;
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
        all.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        withoutSessionBus(all);
        // The group game's phones listen on the loopback network only.
        all.insert(QStringLiteral("TRIBULON_TELEFONOS_LOCAL"), QStringLiteral("1"));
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
    // The program is up and its play area found.
    bool up()
    {
        const int ms = qEnvironmentVariableIsSet("ASAN_OPTIONS") ? 90000 : 20000;
        if (!game.waitForStarted() || !m_screen.waitForWindow(QStringLiteral("Tribulon¡"), true, ms))
            return false;
        // Found twice alike, the window has settled at its size.
        QElapsedTimer t;
        t.start();
        QRect last;
        while (t.elapsed() < ms) {
            if (findPlayArea()) {
                if (m_area == last)
                    return true;
                last = m_area;
            }
            QThread::msleep(300);
        }
        return false;
    }
    // The play area on the screen, and its scale.
    QRect playArea() const { return m_area; }
    double scale() const { return m_scale; }
    // A point of the play area (logical pixels) on the screen.
    QPoint on(QPoint logical) const
    {
        const QPoint inside = logical - at::marco;
        return m_area.topLeft() + at::marco + QPoint(qRound(inside.x() * m_scale), qRound(inside.y() * m_scale));
    }
    // Entry n of the list (a drop-down) at `list`, by the keyboard: opened with the mouse
    // (which may rest on any entry), then Home, Down n times, Enter.
    bool pick(QPoint list, int n)
    {
        if (!click(list))
            return false;
        pause(300);
        if (!key(QStringLiteral("Home")))
            return false;
        for (int i = 0; i < n; ++i)
            if (!key(QStringLiteral("Down")))
                return false;
        return key(QStringLiteral("Return")) && (pause(200), true);
    }
    bool click(QPoint logical) { const QPoint p = on(logical); return m_screen.click(p.x(), p.y()); }
    QColor pixel(QPoint logical) const { const QPoint p = on(logical); return m_screen.pixel(p.x(), p.y()); }
    bool waitFor(QPoint logical, const std::function<bool(const QColor &)> &match, int ms = 8000) const
    {
        const QPoint p = on(logical);
        return m_screen.waitFor(p.x(), p.y(), match, ms);
    }
    // A thin line (a pixel wide at scale 1) at `logical`: a pixel either side too, for where
    // the scale rounds its place one way or the other.
    bool waitForLine(QPoint logical, const std::function<bool(const QColor &)> &match, int ms = 8000) const
    {
        const QPoint p = on(logical);
        QElapsedTimer t;
        t.start();
        do {
            for (const QColor &c : m_screen.row(p.x() - 1, p.y(), 3))
                if (c.isValid() && match(c))
                    return true;
            QThread::msleep(50);
        } while (t.elapsed() < ms);
        return false;
    }
    bool key(const QString &keys) { return m_screen.key(keys); }
    // A message box (or the name prompt) of the program is up, or has gone.
    bool box(bool up = true, int ms = 8000) { return m_screen.waitForWindow(QStringLiteral("Tribulon"), up, ms); }
    // Menu "Iniciar juego en red", a character, its name, and entry `port` of the list.
    bool connectionWindow(int character, int port)
    {
        return menu(menu::kRed) && pickCharacter(character) && namePrompt() && acceptName()
            && (pause(400), pick(at::puertos, port));
    }
    // Menu Juego (Alt+J), then the item `downs` below the first one shown and enabled; a
    // character in the list; its name accepted as proposed.
    bool menu(int downs)
    {
        if (!key(QStringLiteral("alt+j")))
            return false;
        pause(300);
        for (int i = 0; i < downs; ++i)
            if (!key(QStringLiteral("Down")))
                return false;
        return key(QStringLiteral("Return"));
    }
    bool pickCharacter(int n) { return pick(at::personajes, n); }
    bool namePrompt()
    {
        return click(at::aceptarPersonaje) && m_screen.waitForWindow(QStringLiteral("Tribulon"), true);
    }
    bool acceptName() { return m_screen.key(QStringLiteral("Return")) && m_screen.waitForWindow(QStringLiteral("Tribulon"), false); }
    bool boardShown()
    {
        return waitForLine(at::lineaDelTablero, [](const QColor &c) { return near(c, 255, 255, 255); });
    }
    // The board's reveal is over: its last button ($500 of the last column) is there.
    bool boardRevealed(int ms = 20000)
    {
        return waitFor(at::pregunta(29) + QPoint(-35, -20), [](const QColor &c) { return near(c, 255, 224, 192) || near(c, 125, 255, 125); }, ms);
    }
    bool questionUp(bool up = true)
    {
        return waitFor(at::textoDeRespuesta, [up](const QColor &c) { return near(c, 192, 192, 192) == up; });
    }
    bool answerUp(bool up = true)
    {
        return waitFor(at::tituloDeRespuesta,
                       [up](const QColor &c) { return (c.blue() > 200 && c.red() < 215 && c.blue() > c.red() + 20) == up; });
    }
    // Plays question k with the answer in the first slot, up to the answer window.
    bool answer(int k) { return click(at::pregunta(k)) && questionUp() && click(at::respuesta(0)) && answerUp(); }
    bool acceptAnswer() { return click(at::aceptarRespuesta) && answerUp(false) && questionUp(false); }

    QProcess game;

private:
    // The play area is the grey (64, 64, 64) of the title screen: across the middle of the
    // screen from edge to edge, down from the menu bar to the first grey.
    bool findPlayArea()
    {
        const QImage img = m_screen.image();
        if (img.isNull())
            return false;
        auto grey = [&img](int x, int y) { return near(img.pixelColor(x, y), 64, 64, 64); };
        // The title screen's lamps stand 16 logical pixels in from either side: across the
        // middle of the screen, its edges are grey.
        const int y = img.height() / 2;
        int left = 0;
        while (left < img.width() && !grey(left, y))
            ++left;
        int right = img.width() - 1;
        while (right > left && !grey(right, y))
            --right;
        if (right - left < 200)
            return false;
        int top = 0;
        while (top < img.height() && !grey(left + 2, top))
            ++top;
        if (top >= img.height() / 2)
            return false;
        m_scale = (right - left + 1) / 800.0;
        m_area = QRect(left, top, right - left + 1, qRound(554 * m_scale));
        return true;
    }

    const VirtualScreen &m_screen;
    QRect m_area;
    double m_scale = 1.0;
};

