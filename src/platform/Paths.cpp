/*
 * Finds files whose names on disk differ in case from the names the code writes, and flushes files
 * and folders to disk with fsync.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace paths {

QString resolve(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p = QDir::cleanPath(p);
    if (QFileInfo::exists(p))
        return p;

    // Otherwise walks the path one part at a time from the root or the working folder, taking the
    // exact name when it exists and else the first entry equal to it ignoring case: with
    // Musica/Aplauso.Wav on disk, musica/aplauso.wav becomes Musica/Aplauso.Wav.
    const bool absolute = p.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Avoids a doubled slash after the root.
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
        // The caller gets the whole cleaned path, not the part found so far.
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

namespace {

bool sync(const QString &path, int flags, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it.
    const int why = errno;
    if (fd >= 0)
        ::close(fd);
    if (!ok && error)
        *error = QString::fromLocal8Bit(std::strerror(why));
    return ok;
}

} // namespace

bool syncFile(const QString &path, QString *error)
{
    return sync(path, O_RDONLY, error);
}

bool syncFolder(const QString &folder, QString *error)
{
    return sync(folder, O_RDONLY | O_DIRECTORY, error);
}

} // namespace paths
