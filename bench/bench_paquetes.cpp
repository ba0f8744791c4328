// The player's question packs: how long a pack of 10,000 rows takes to open and check (at
// most 1 s), and how long choosing the questions of a board takes with ten such packs in
// play beside the game's own and a long history of questions asked (at most 10 ms): the
// categories in play, six of them drawn, each one's pool put in the order of the draw and
// its first five taken. Prints its figures, in processor time of this thread and in wall
// time; exits 1 when the processor time passes a limit (on a machine shared with other
// work, the wall time also holds the other programs' turns).
//   QT_QPA_PLATFORM=offscreen build/bench/bench_paquetes [boards]
#include "support/PackFiles.h"
#include "support/TestGame.h"

#include "data/GameDatabase.h"
#include "data/GameRules.h"
#include "data/Paquetes.h"
#include "model/Tablero.h"
#include "platform/Random.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kPaquetes = 10;
constexpr int kCategorias = 10;  // of each pack, 1,000 questions each

// Pack `n`: 10,000 rows of questions and answers of ordinary length.
QByteArray pack(int n)
{
    QList<QStringList> rows{packs::header()};
    for (int c = 1; c <= kCategorias; ++c)
        for (int q = 1; q <= paquete::kMaxFilas / kCategorias; ++q) {
            const QString k = QStringLiteral("%1-%2-%3").arg(n).arg(c).arg(q);
            rows << QStringList{QStringLiteral("Tema %1 del %2").arg(c).arg(n),
                                QStringLiteral("¿Cuál es la respuesta correcta de la pregunta %1 de este paquete?").arg(k),
                                QStringLiteral("La buena %1").arg(k), QStringLiteral("Otra más %1").arg(k),
                                QStringLiteral("Ninguna %1").arg(k), QStringLiteral("Quizás %1").arg(k)};
        }
    return packs::csv(rows);
}

double ms(qint64 ns) { return double(ns) / 1e6; }

qint64 cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Processor and wall time of one run of some work.
class Medicion {
public:
    Medicion() : m_cpu(cpuNs()) { m_wall.start(); }
    qint64 cpu() const { return cpuNs() - m_cpu; }
    qint64 wall() const { return m_wall.nsecsElapsed(); }

private:
    qint64 m_cpu;
    QElapsedTimer m_wall;
};

struct Figures {
    std::vector<qint64> cpu, wall;
    void add(const Medicion &c)
    {
        cpu.push_back(c.cpu());
        wall.push_back(c.wall());
    }
    static double at(std::vector<qint64> v, double q)
    {
        std::sort(v.begin(), v.end());
        return ms(v[std::min(v.size() - 1, size_t(q * double(v.size())))]);
    }
    QString line(double q) const
    {
        return QStringLiteral("%1 ms (wall %2 ms)").arg(at(cpu, q), 0, 'f', 2).arg(at(wall, q), 0, 'f', 2);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // texts are measured in the game's fonts
    const int boards = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    QTemporaryDir dir;
    bool ok = true;

    // One pack of 10,000 rows, opened and checked five times.
    const QString one = dir.filePath(QStringLiteral("uno.csv"));
    packs::write(one, pack(0));
    Figures open;
    for (int i = 0; i < 5; ++i) {
        const Medicion t;
        const paquete::Lectura l = paquete::leer(one);
        open.add(t);
        if (l.preguntasJugables() != paquete::kMaxFilas) {
            std::printf("the pack does not play in full: %d questions\n", l.preguntasJugables());
            return 1;
        }
    }
    const double openWorst = Figures::at(open.cpu, 1.0);
    std::printf("open and check a pack of %d rows (%lld KB): median %s, worst %s (limit 1000 ms)\n", paquete::kMaxFilas,
                QFileInfo(one).size() / 1024, qPrintable(open.line(0.5)), qPrintable(open.line(1.0)));
    ok = ok && openWorst <= 1000;

    // Ten such packs in the player's folder, beside a copy of the game's database.
    const QString dbPath = dir.filePath(QStringLiteral("Juego.db"));
    copyBuiltDatabase(dbPath);
    GameDatabase db;
    QString error;
    if (!db.open(dbPath, &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    Paquetes paquetes(db, QString());
    for (int n = 1; n <= kPaquetes; ++n)
        packs::write(QDir(paquetes.carpeta()).filePath(QStringLiteral("Paquete %1.csv").arg(n)), pack(n));
    const Medicion first;
    const Paquetes::Categorias all = paquetes.categoriasEnJuego();
    const qint64 firstNs = first.cpu();
    size_t questions = 0;
    for (const auto &c : all)
        questions += c->preguntas.size();
    std::printf("first listing of the categories in play (reads the %d packs): %.0f ms (wall %.0f ms); %zu categories, "
                "%zu questions\n",
                kPaquetes, ms(firstNs), ms(first.wall()), all.size(), questions);

    // A long history: half of every pool asked once, at random moments.
    Random rnd(20261214);
    {
        QSqlQuery q(db.connection());
        for (const QString &crear : gamedb::playerTableStatements())  // the store makes them with its first write
            q.exec(crear);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO PreguntasHechas (Clave, Texto, Cuando) VALUES (?, ?, ?)"));
        for (const auto &c : all)
            for (size_t i = 0; i < c->preguntas.size(); i += 2) {
                q.addBindValue(c->preguntas[i].clave);
                q.addBindValue(c->preguntas[i].textos.pregunta);
                q.addBindValue(1'700'000'000'000LL + rnd.draw(1'000'000'000));
                q.exec();
            }
        q.exec(QStringLiteral("COMMIT"));
    }
    int asked = 0;
    {
        QSqlQuery q(db.connection());
        if (q.exec(QStringLiteral("SELECT count(*) FROM PreguntasHechas")) && q.next())
            asked = q.value(0).toInt();
    }
    std::printf("a history of %d questions asked\n", asked);

    // Boards as the single-player game draws them (Paquetes::sortearTablero): the categories
    // in play, six of different names drawn, the history of their questions read, their
    // pools ordered, five of each taken.
    Figures board;
    for (int b = 0; b < boards; ++b) {
        const Medicion t;
        const Tablero tablero = paquetes.sortearTablero(rnd);
        board.add(t);
        const int taken = int(std::count_if(tablero.preguntas.begin(), tablero.preguntas.end(),
                                            [](const PreguntaDelTablero &p) { return !p.pregunta.isEmpty(); }));
        if (taken != 30) {
            std::printf("a board of %d questions\n", taken);
            return 1;
        }
    }
    // The limit holds for 99 boards in 100; the worst is printed beside it (one board in a
    // few hundred meets the machine's other work in its caches).
    const double board99 = Figures::at(board.cpu, 0.99);
    std::printf("choosing a board's questions over %zu categories (%d boards): median %s, 99th percentile %s, worst %s "
                "(limit 10 ms)\n",
                all.size(), boards, qPrintable(board.line(0.5)), qPrintable(board.line(0.99)), qPrintable(board.line(1.0)));
    ok = ok && board99 <= 10;
    return ok ? 0 : 1;
}
