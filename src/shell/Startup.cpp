#include "shell/Startup.h"

#include "platform/Dialogs.h"

std::unique_ptr<GameDatabase> openGameDatabase(const QString &programFolder, Dialogs &dialogs)
{
    QString path;
    const QStringList problems = GameDatabase::prepare(programFolder, &path);
    if (!problems.isEmpty()) {
        QStringList shown = problems.mid(0, 12);
        if (problems.size() > shown.size())
            shown << QStringLiteral("… y %1 problemas más.").arg(problems.size() - shown.size());
        dialogs.message(QStringLiteral("La base de datos del juego no se puede usar:\n\n%1").arg(shown.join(QLatin1Char('\n'))),
                        MsgIcon::Critical);
        return nullptr;
    }
    auto db = std::make_unique<GameDatabase>();
    QString error;
    if (!db->open(path, &error)) {
        dialogs.message(QStringLiteral("No se puede abrir la base de datos del juego:\n%1").arg(error), MsgIcon::Critical);
        return nullptr;
    }
    return db;
}
