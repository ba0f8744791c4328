#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace paths {

QString resolve(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p = QDir::cleanPath(p);
    if (QFileInfo::exists(p))
        return p;

    const bool absolute = p.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString base = current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/');
        if (QFileInfo::exists(base + part)) {
            current = base + part;
            continue;
        }
        QString found;
        const QStringList names = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (name.compare(part, Qt::CaseInsensitive) == 0) {
                found = name;
                break;
            }
        }
        if (found.isEmpty())
            return p;
        current = base + found;
    }
    return absolute ? current : QDir::cleanPath(current);
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace paths
