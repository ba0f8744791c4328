#pragma once
// A virtual X display (Xvfb) of its own for a test that drives the real program as a player
// would: mouse clicks and keys through xdotool, and the colour of a pixel on the screen to
// tell which window is up. Closed with the object.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class VirtualScreen {
public:
    explicit VirtualScreen(QSize size = QSize(1280, 800));
    ~VirtualScreen();
    // False when Xvfb is missing or did not start.
    bool ok() const { return !m_display.isEmpty(); }
    // ":N", for the DISPLAY of a program shown on this screen.
    QString display() const { return m_display; }

    // xdotool with these arguments, on this screen; false when it failed.
    bool xdotool(const QStringList &args) const;
    bool click(int x, int y) const;
    bool key(const QString &keys) const;
    // The colour of one pixel of the screen (invalid when it cannot be read).
    QColor pixel(int x, int y) const;
    // The colours of `count` pixels side by side from (x, y) (empty when they cannot be read).
    QList<QColor> row(int x, int y, int count) const;
    // Waits (up to `ms`) until the pixel matches.
    bool waitFor(int x, int y, const std::function<bool(const QColor &)> &match, int ms = 8000) const;
    // Whether a window whose title is exactly `title` is on the screen.
    bool hasWindow(const QString &title) const;
    bool waitForWindow(const QString &title, bool present, int ms = 8000) const;
    // The whole screen into a PNG file.
    bool save(const QString &png) const;
    // The whole screen (null when it cannot be read).
    QImage image() const;
    QSize size() const { return m_size; }

private:
    QProcess m_xvfb;
    QString m_display;
    QSize m_size;
};
