/*
 * Opens the platform's file dialogs over the parent widget, titled with the program title followed
 * by the caption, and turns a cancelled dialog into no value. WatchedFileChooser wraps another
 * chooser and holds a BoxUp guard, built from onBox, for the whole inner call.
 */
#include "platform/FileChooser.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString titled(const QString &caption)
{
    return QStringLiteral("%1 - %2").arg(QString::fromLatin1(QtDialogs::kTitle), caption);
}

// QFileDialog gives an empty string when the player cancels, so an empty name becomes nullopt.
std::optional<QString> picked(const QString &file)
{
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace

std::optional<QString> QtFileChooser::openFile(const QString &caption, const QString &filter)
{
    return picked(QFileDialog::getOpenFileName(m_parent, titled(caption), QDir::homePath(), filter));
}

std::optional<QString> QtFileChooser::saveFile(const QString &caption, const QString &suggested, const QString &filter)
{
    return picked(QFileDialog::getSaveFileName(m_parent, titled(caption), QDir(QDir::homePath()).filePath(suggested), filter));
}

std::optional<QString> WatchedFileChooser::openFile(const QString &caption, const QString &filter)
{
    const BoxUp up(onBox);
    return m_inner.openFile(caption, filter);
}

std::optional<QString> WatchedFileChooser::saveFile(const QString &caption, const QString &suggested, const QString &filter)
{
    const BoxUp up(onBox);
    return m_inner.saveFile(caption, suggested, filter);
}
