/*
 * Maps the windows' font names to installed families, loads the font database ahead of the first
 * window, and builds fonts by family and fractional point size.
 */
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace fonts {

void install()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}

void load()
{
    // Measuring the font is what makes the font list load; the height itself is discarded.
    QFontMetrics(QGuiApplication::font()).height();
}

QFont font(const QString &family, double points, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace fonts
