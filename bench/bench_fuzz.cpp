// The line fuzzers at length against the real session: 10 million random, cut and joined
// streams from the other computer by default, then 10,000 games of two sessions over a
// line that damages what it carries; the counts and the seed on the command line.
//   build/bench/bench_fuzz [inputs] [seed] [games]
#include "support/BuiltGame.h"
#include "support/DuelFuzz.h"
#include "support/LinkFuzz.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto inputs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toULongLong() : 10'000'000ULL;
    const auto seed = argc > 2 ? QString::fromLocal8Bit(argv[2]).toULongLong() : 1ULL;
    const int games = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 10'000;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Juego.db"));
    copyBuiltDatabase(db);
    QTextStream out(stdout);
    QElapsedTimer t;
    t.start();
    const LinkFuzzResult r = fuzzLink(db, seed, inputs);
    out << QStringLiteral("%1 inputs (%2 well-formed, %3 game messages checked) in %4 s: %5\n")
               .arg(r.inputs)
               .arg(r.wellFormed)
               .arg(r.messages)
               .arg(t.elapsed() / 1000.0, 0, 'f', 1)
               .arg(r.failure.isEmpty() ? QStringLiteral("0 crashes, 0 hangs, every well-formed stream read back")
                                        : QStringLiteral("FAILED: ") + r.failure);
    out.flush();
    t.restart();
    const DuelFuzzResult d = fuzzDuel(db, seed, games);
    out << QStringLiteral("%1 games over a damaging line in %2 s: %3 finished alike (%4 despite damage), %5 with both "
                          "players told (%6 during the game); %7 damaged, %8 damages: %9\n")
               .arg(d.runs)
               .arg(t.elapsed() / 1000.0, 0, 'f', 1)
               .arg(d.agreed)
               .arg(d.recovered)
               .arg(d.told)
               .arg(d.toldInGame)
               .arg(d.damaged)
               .arg(d.faults)
               .arg(d.failure.isEmpty() ? QStringLiteral("none stalled or disagreed") : QStringLiteral("FAILED: ") + d.failure);
    return r.failure.isEmpty() && d.failure.isEmpty() ? 0 : 1;
}
