#pragma once
// Fonts by the names the windows use. "Arial" and "Comic Sans MS" reach Liberation Sans and
// Comic Neue through fontconfig; "MS Sans Serif" has no such alias and is substituted here.
#include <QFont>
#include <QString>

namespace fonts {
void install();  // once per process, before the first window
// Has fontconfig read its configuration and Qt its list of fonts now rather than when the
// first window is made (the largest part of making it), so that other start-up work can
// run on another thread meanwhile.
void load();
QFont font(const QString &family, double points, bool bold = false, bool italic = false);
inline QFont sansSerif(double points) { return font(QStringLiteral("MS Sans Serif"), points); }
inline QFont arial(double points) { return font(QStringLiteral("Arial"), points); }
} // namespace fonts
