/*
 * Runs the database check on a thread of its own and turns its outcome into an open GameDatabase
 * or a message to the player. DatabaseCheck starts GameDatabase::prepare in its constructor, and
 * problems() waits for it once and hands back the path and notice that prepare wrote.
 * openGameDatabase then opens the file at that path. When the start is unattended it uses boxes
 * that print and answer at once instead of the caller's, and schedules the exit.
 */
#include "shell/Startup.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QTimer>
#include <cstdio>

namespace {

bool unattended()
{
    return qEnvironmentVariableIsSet(kUnattendedStartVariable);
}

// Message boxes answered at once, their text on standard error.
class UnattendedDialogs : public Dialogs {
public:
    MsgResult message(const QString &text, MsgIcon, MsgButtons buttons, QWidget *) override
    {
        std::fprintf(stderr, "Tribulon: %s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        // A yes-or-no question always gets Yes, any other box Ok; input always returns its default
        // text and never a cancel.
        return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
    }
    std::optional<QString> input(const QString &, const QString &defaultText, int) override { return defaultText; }
};

} // namespace

DatabaseCheck::DatabaseCheck(const QString &programFolder)
    : DatabaseCheck(programFolder, GameDatabase::playerDataFolder())
{
}

// The check's SQL connections are its own, made and closed on its thread.
DatabaseCheck::DatabaseCheck(const QString &programFolder, const QString &dataFolder)
    : m_problems(std::async(std::launch::async,
                            [this, programFolder, dataFolder] {
                                // prepare writes m_path and m_notice through these pointers; they
                                // are declared before m_problems, so they exist before the thread
                                // starts, and problems() reads them only after get() has waited
                                // for it.
                                return GameDatabase::prepare(programFolder, dataFolder, &m_path, &m_notice);
                            }))
{
}

DatabaseCheck::~DatabaseCheck()
{
    // After problems() the future is no longer valid; otherwise the thread, which uses this
    // object, is waited for before the object goes.
    if (m_problems.valid())
        m_problems.wait();
}

QStringList DatabaseCheck::problems(QString *path, QString *notice)
{
    QStringList found = m_problems.get();
    if (path)
        *path = m_path;
    if (notice)
        *notice = m_notice;
    return found;
}

std::unique_ptr<GameDatabase> openGameDatabase(const QString &programFolder, Dialogs &dialogs)
{
    DatabaseCheck check(programFolder);
    return openGameDatabase(check, dialogs);
}

std::unique_ptr<GameDatabase> openGameDatabase(const QString &programFolder, const QString &dataFolder, Dialogs &dialogs)
{
    DatabaseCheck check(programFolder, dataFolder);
    return openGameDatabase(check, dialogs);
}

std::unique_ptr<GameDatabase> openGameDatabase(DatabaseCheck &check, Dialogs &dialogs)
{
    UnattendedDialogs answeredAtOnce;
    Dialogs &boxes = unattended() ? static_cast<Dialogs &>(answeredAtOnce) : dialogs;
    QString path, notice;
    const QStringList problems = check.problems(&path, &notice);
    if (!problems.isEmpty()) {
        // Example: 15 problems show the first 12 and then "… y 3 problemas más."
        QStringList shown = problems.mid(0, 12);
        if (problems.size() > shown.size())
            shown << QStringLiteral("… y %1 problemas más.").arg(problems.size() - shown.size());
        boxes.message(QStringLiteral("La base de datos del juego no se puede usar:\n\n%1").arg(shown.join(QLatin1Char('\n'))),
                      MsgIcon::Critical);
        return nullptr;
    }
    auto db = std::make_unique<GameDatabase>();
    QString error;
    if (!db->open(path, &error)) {
        // The log gets SQLite's own error with the path; the player gets a box with the path only.
        qWarning().noquote() << QStringLiteral("Tribulon: SQLite, %1: %2").arg(QDir::toNativeSeparators(path), error);
        boxes.message(QStringLiteral("No se puede abrir la base de datos del juego (%1). Compruebe que el archivo se puede "
                                     "leer y escribir, o vuelva a instalar el juego.")
                          .arg(QDir::toNativeSeparators(path)),
                      MsgIcon::Critical);
        return nullptr;
    }
    // Told once: the copy made again is sound, and the next start has nothing to say.
    if (!notice.isEmpty())
        boxes.message(notice, MsgIcon::Exclamation);
    if (unattended()) {
        std::fprintf(stderr, "Tribulon: base de datos %s\n", QDir::toNativeSeparators(path).toLocal8Bit().constData());
        std::fflush(stderr);
        // Posted on the application, so the exit runs once the event loop starts; without an
        // application instance nothing is scheduled.
        if (QCoreApplication *app = QCoreApplication::instance())
            QTimer::singleShot(0, app, [] { QCoreApplication::exit(0); });
    }
    return db;
}
