// Crash recovery of the honour roll: kills a roll writer at random moments (1,000 times
// unless told otherwise) and runs the start-up check after each kill. Prints the figures
// and leaves non-zero when a start was refused or a roll was neither the old nor the new.
//   build/bench/bench_rollkill [kills] [longest delay in ms]
#include "RollKill.h"
#include "support/TestGame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (const int status = rollkill::writerMain(argc, argv); status >= 0)
        return status;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int kills = args.size() > 1 ? args[1].toInt() : 1000;
    const int maxDelayMs = args.size() > 2 ? args[2].toInt() : 100;
    const auto seed = std::uint64_t(QDateTime::currentMSecsSinceEpoch());

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    copyBuiltDatabase(dir.path() + QStringLiteral("/Tablas/Juego.db"));
    QElapsedTimer clock;
    clock.start();
    const rollkill::Figures f = rollkill::killWriters(dir.path(), kills, maxDelayMs, seed);
    QTextStream out(stdout);
    out << QStringLiteral("roll writer killed at random moments (0 to %1 ms after it was ready), seed %2\n").arg(maxDelayMs).arg(seed)
        << QStringLiteral("  kills:                        %1\n").arg(f.kills)
        << QStringLiteral("  refused starts:               %1\n").arg(f.refusedStarts)
        << QStringLiteral("  rolls neither old nor new:    %1\n").arg(f.wrongRolls)
        << QStringLiteral("  kills that left a journal:    %1 (old roll back: %2, pages put back: %3)\n")
                  .arg(f.hotJournals).arg(f.oldRollWithJournal).arg(f.pagesRolledBack)
        << QStringLiteral("  rolls stored by the writers:  %1\n").arg(f.writes)
        << QStringLiteral("  time:                         %1 s\n").arg(clock.elapsed() / 1000.0, 0, 'f', 1);
    for (const QString &failure : f.failures)
        out << QStringLiteral("  %1\n").arg(failure);
    out.flush();
    return f.kills == kills && f.refusedStarts == 0 && f.wrongRolls == 0 && f.failures.isEmpty() ? 0 : 1;
}
