#include "support/VirtualScreen.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

QProcessEnvironment on(const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

// Runs a program on the display; its standard output, or nothing when it failed.
std::optional<QByteArray> run(const QString &display, const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(on(display));
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    if (p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

} // namespace

VirtualScreen::VirtualScreen(QSize size)
    : m_size(size)
{
    // Xvfb picks a free display number and writes it on the descriptor given. It must not
    // reset when its last client leaves: a game connecting while xdotool's brief connection
    // has just closed would find the server resetting and fail to start.
    m_xvfb.setProgram(QStringLiteral("Xvfb"));
    m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                         QStringLiteral("-noreset")});
    m_xvfb.setStandardErrorFile(QProcess::nullDevice());
    m_xvfb.start();
    if (!m_xvfb.waitForStarted(5000))
        return;
    const QDeadlineTimer deadline(10000);
    QByteArray out;
    while (!deadline.hasExpired() && !out.contains('\n') && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(100);
        out += m_xvfb.readAllStandardOutput();
    }
    const QByteArray number = out.trimmed();
    if (!number.isEmpty())
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
}

VirtualScreen::~VirtualScreen()
{
    m_xvfb.terminate();
    if (!m_xvfb.waitForFinished(3000))
        m_xvfb.kill();
    m_xvfb.waitForFinished(3000);
}

bool VirtualScreen::xdotool(const QStringList &args) const
{
    return run(m_display, QStringLiteral("xdotool"), args).has_value();
}

bool VirtualScreen::click(int x, int y) const
{
    return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

bool VirtualScreen::key(const QString &keys) const
{
    return xdotool({QStringLiteral("key"), keys});
}

QColor VirtualScreen::pixel(int x, int y) const
{
    const QList<QColor> one = row(x, y, 1);
    return one.isEmpty() ? QColor() : one.first();
}

QList<QColor> VirtualScreen::row(int x, int y, int count) const
{
    const auto out = run(m_display, QStringLiteral("import"),
                         {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                          QStringLiteral("%1x1+%2+%3").arg(count).arg(x).arg(y), QStringLiteral("-depth"), QStringLiteral("8"),
                          QStringLiteral("txt:-")});
    if (!out)
        return {};
    // "0,0: (255,255,255)  #FFFFFF  white", a line per pixel
    static const QRegularExpression rgb(QStringLiteral("(\\d+),0: \\((\\d+),(\\d+),(\\d+)"));
    QList<QColor> colours(count);
    int found = 0;
    for (auto it = rgb.globalMatch(QString::fromLatin1(*out)); it.hasNext();) {
        const auto m = it.next();
        const int i = m.captured(1).toInt();
        if (i >= 0 && i < count) {
            colours[i] = QColor(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
            ++found;
        }
    }
    return found == count ? colours : QList<QColor>();
}

bool VirtualScreen::waitFor(int x, int y, const std::function<bool(const QColor &)> &match, int ms) const
{
    const QDeadlineTimer deadline(ms);
    do {
        const QColor c = pixel(x, y);
        if (c.isValid() && match(c))
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

bool VirtualScreen::hasWindow(const QString &title) const
{
    const auto out = run(m_display, QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("^%1$").arg(QRegularExpression::escape(title))});
    return out && !out->trimmed().isEmpty();
}

bool VirtualScreen::waitForWindow(const QString &title, bool present, int ms) const
{
    const QDeadlineTimer deadline(ms);
    do {
        if (hasWindow(title) == present)
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

QImage VirtualScreen::image() const
{
    const auto out = run(m_display, QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    return out ? QImage::fromData(*out, "PNG") : QImage();
}

bool VirtualScreen::save(const QString &png) const
{
    return run(m_display, QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), png}).has_value();
}
