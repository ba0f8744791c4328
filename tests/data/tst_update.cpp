// A newer installed game brings its categories, questions and characters into the player's
// copy of the database and keeps the player's honour roll, in one transaction.
#include "support/TestGame.h"

#include "../../bench/UpdateKill.h"

#include "data/ContentVersion.h"
#include "data/GameDatabase.h"
#include "data/Paquetes.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An installed database and a player's copy that an older game made, in a folder of their own.
struct Pair {
    QTemporaryDir dir;
    QString installed() const { return dir.filePath(QStringLiteral("instalada.db")); }
    QString copy() const { return dir.filePath(QStringLiteral("Juego.db")); }

    bool make(int installedVersion, int copyVersion)
    {
        copyBuiltDatabase(installed());
        copyBuiltDatabase(copy());
        QString error;
        const bool ok = updatekill::apply(installed(), {QStringLiteral("PRAGMA user_version = %1").arg(installedVersion)}, &error)
                        && updatekill::apply(copy(), updatekill::olderCopyStatements(), &error)
                        && updatekill::apply(copy(), {QStringLiteral("PRAGMA user_version = %1").arg(copyVersion)}, &error);
        if (!ok)
            qWarning("%s", qPrintable(error));
        return ok;
    }
};

} // namespace

class TestUpdate : public QObject {
    Q_OBJECT
private slots:
    void newerContentReachesTheCopy_data();
    void newerContentReachesTheCopy();
    void updateThatCannotBeMadeLeavesTheCopyWhole_data();
    void updateThatCannotBeMadeLeavesTheCopyWhole();
    void updateWaitsForNoOneAndIsMadeAtTheNextStart();
    void killedUpdateLeavesTheOlderOrTheUpdatedCopy();
    void historyTicksAndPacksSurviveTheUpdate();
};

void TestUpdate::newerContentReachesTheCopy_data()
{
    QTest::addColumn<int>("installedVersion");
    QTest::addColumn<int>("copyVersion");
    QTest::addColumn<bool>("updated");
    QTest::newRow("copy without a version (made before there were versions)") << 1 << 0 << true;
    QTest::newRow("copy one version older") << 7 << 6 << true;
    QTest::newRow("copy many versions older") << 40 << 2 << true;
    QTest::newRow("copy as new as the installed database") << 5 << 5 << false;
    QTest::newRow("copy newer (an older package installed again)") << 5 << 6 << false;
    QTest::newRow("installed database without a version") << 0 << 0 << false;
}

void TestUpdate::newerContentReachesTheCopy()
{
    // Only a higher content version updates the copy: then it holds the installed content
    // and version and its own roll; otherwise not one byte of it changes.
    QFETCH(int, installedVersion);
    QFETCH(int, copyVersion);
    QFETCH(bool, updated);
    Pair p;
    QVERIFY(p.make(installedVersion, copyVersion));
    const rollkill::Roll roll = rollkill::readRoll(p.copy());
    QCOMPARE(roll.size(), 10);
    QVERIFY(roll != rollkill::readRoll(p.installed()));
    const QByteArray before = fileBytes(p.copy());
    QVERIFY(updatekill::contentOf(p.copy()) != updatekill::contentOf(p.installed()));

    QCOMPARE(GameDatabase::takeNewerContent(p.installed(), p.copy()), QString());

    if (updated) {
        QCOMPARE(updatekill::contentOf(p.copy()), updatekill::contentOf(p.installed()));
        QCOMPARE(contentversion::ofFile(p.copy()), installedVersion);
    } else {
        QVERIFY(fileBytes(p.copy()) == before);
    }
    QCOMPARE(rollkill::readRoll(p.copy()), roll);
    QCOMPARE(GameDatabase::checkFile(p.copy()), QStringList());
    QVERIFY(!QFileInfo::exists(p.copy() + QStringLiteral("-journal")));
}

void TestUpdate::updateThatCannotBeMadeLeavesTheCopyWhole_data()
{
    QTest::addColumn<QStringList>("installedSql");  // applied to the newer installed database
    QTest::addColumn<QString>("expected");          // part of what the update reports
    QTest::newRow("installed database breaks a rule") << QStringList{"DELETE FROM Personajes WHERE IDPersonaje = 24"}
                                                      << "hay 23 personajes y hacen falta 24";
    QTest::newRow("installed questions of another layout") << QStringList{"ALTER TABLE Preguntas ADD COLUMN Fuente TEXT"}
                                                           << "columns";
    QTest::newRow("installed file damaged") << QStringList{"damage"} << "Vuelva a instalar el juego";
}

void TestUpdate::updateThatCannotBeMadeLeavesTheCopyWhole()
{
    // A newer installed database that cannot be taken leaves the copy as it was, usable,
    // with its roll, and says why.
    QFETCH(QStringList, installedSql);
    QFETCH(QString, expected);
    Pair p;
    QVERIFY(p.make(3, 1));
    QString error;
    if (installedSql == QStringList{"damage"}) {
        QFile f(p.installed());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(100));
        f.write(QByteArray(8 * 4096, 'x'));  // the file header, and so its version, stays
    } else {
        QVERIFY2(updatekill::apply(p.installed(), installedSql, &error), qPrintable(error));
    }
    QCOMPARE(contentversion::ofFile(p.installed()), 3);
    const QByteArray before = fileBytes(p.copy());

    const QString problem = GameDatabase::takeNewerContent(p.installed(), p.copy());
    QVERIFY2(problem.contains(expected), qPrintable(problem));
    QVERIFY(fileBytes(p.copy()) == before);
    QVERIFY(!QFileInfo::exists(p.copy() + QStringLiteral("-journal")));
    QCOMPARE(GameDatabase::checkFile(p.copy()), QStringList());
}

void TestUpdate::updateWaitsForNoOneAndIsMadeAtTheNextStart()
{
    // While another program holds the copy the update gives up after the busy time-out
    // instead of waiting; the copy stays whole and the next start updates it.
    Pair p;
    QVERIFY(p.make(2, 1));
    const rollkill::Roll roll = rollkill::readRoll(p.copy());
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(p.copy());
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QElapsedTimer clock;
        clock.start();
        const QString problem = GameDatabase::takeNewerContent(p.installed(), p.copy());
        QVERIFY2(problem.contains(QStringLiteral("locked")), qPrintable(problem));
        QVERIFY(clock.elapsed() < GameDatabase::kBusyTimeoutMs + 2000);
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        lock = QSqlQuery();
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QCOMPARE(contentversion::ofFile(p.copy()), 1);
    QCOMPARE(GameDatabase::takeNewerContent(p.installed(), p.copy()), QString());
    QCOMPARE(updatekill::contentOf(p.copy()), updatekill::contentOf(p.installed()));
    QCOMPARE(rollkill::readRoll(p.copy()), roll);
}

void TestUpdate::killedUpdateLeavesTheOlderOrTheUpdatedCopy()
{
    // However the update is cut short, the start-up check accepts the copy, which is the
    // older or the updated one with its roll, and the next start updates it
    // (bench_updatekill does 1,000 kills).
    Pair p;
    QVERIFY(p.make(2, 0));
    QTemporaryDir work;
    const updatekill::Figures f = updatekill::killUpdates(p.installed(), p.copy(), work.path(), 40, 20261213);
    QVERIFY2(f.failures.isEmpty(), qPrintable(f.failures.join(QLatin1Char('\n'))));
    QCOMPARE(f.kills, 40);
    QCOMPARE(f.refusedStarts + f.wrongCopies + f.lostRolls + f.notUpdatedLater, 0);
    QCOMPARE(f.oldAfterKill + f.newAfterKill, 40);
    // Kills inside the transaction are the ones that matter; were none to land there,
    // this test would prove nothing.
    QVERIFY2(f.hotJournals > 0, qPrintable(QStringLiteral("no kill left a journal behind (one update: %1 µs)").arg(f.updateUs)));
}

void TestUpdate::historyTicksAndPacksSurviveTheUpdate()
{
    // The update keeps the player's history of questions asked, the sets in play and the packs
    // beside the copy. A question of the game's own keeps its place in the history under its
    // key in the new content while its question is there; one whose question is gone goes.
    Pair p;
    QVERIFY(p.make(2, 1));
    QString error;
    // In the older copy the question now keyed 3 had the key 903.
    QVERIFY2(updatekill::apply(p.copy(), {QStringLiteral("UPDATE Preguntas SET IdPregunta = 903 WHERE IdPregunta = 3")}, &error),
             qPrintable(error));
    const QString pack = p.dir.filePath(QStringLiteral("Paquetes/Clase.csv"));
    QVERIFY(QDir().mkpath(p.dir.filePath(QStringLiteral("Paquetes"))));
    {
        QFile f(pack);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Categoría;Pregunta;Correcta;Incorrecta 1;Incorrecta 2;Incorrecta 3\r\n");
    }
    const QByteArray packBytes = fileBytes(pack);
    auto question = [&](const QString &db, const QString &where) {
        QString text;
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read"));
        c.setDatabaseName(db);
        if (c.open()) {
            QSqlQuery q(c);
            if (q.exec(QStringLiteral("SELECT IdPregunta, Pregunta FROM Preguntas WHERE %1 ORDER BY rowid LIMIT 1").arg(where)) && q.next())
                text = q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        }
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("read"));
        return text;
    };
    const QString moved = question(p.copy(), QStringLiteral("IdPregunta = 903")).section(QLatin1Char('|'), 1);
    QCOMPARE(question(p.installed(), QStringLiteral("IdPregunta = 3")), QStringLiteral("3|") + moved);
    const QString renamed = question(p.copy(), QStringLiteral("Pregunta LIKE '¿Pregunta vieja%'"));
    QVERIFY(!renamed.isEmpty());
    const QString kept = question(p.copy(), QStringLiteral("IdPregunta = 1")).section(QLatin1Char('|'), 1);
    QCOMPARE(question(p.installed(), QStringLiteral("IdPregunta = 1")), QStringLiteral("1|") + kept);
    const QString packQuestion = QStringLiteral("paquete:Clase.csv\n¿Una pregunta?");
    {
        GameDatabase db;
        QVERIFY2(db.open(p.copy(), &error), qPrintable(error));
        Paquetes store(db, QString());
        QVERIFY(store.anotarHecha({QStringLiteral("juego:903"), 0, {moved, {}}}, 100));
        QVERIFY(store.anotarHecha({QStringLiteral("juego:") + renamed.section(QLatin1Char('|'), 0, 0), 0, {renamed.section(QLatin1Char('|'), 1), {}}}, 200));
        QVERIFY(store.anotarHecha({QStringLiteral("juego:1"), 1, {kept, {}}}, 300));
        QVERIFY(store.anotarHecha({packQuestion, 0, {QStringLiteral("¿Una pregunta?"), {}}}, 400));
        QVERIFY(store.ponerEnJuego(QStringLiteral("juego"), false));
        QVERIFY(store.ponerEnJuego(QStringLiteral("paquete:Clase.csv"), false));
    }
    const rollkill::Roll roll = rollkill::readRoll(p.copy());

    QCOMPARE(GameDatabase::takeNewerContent(p.installed(), p.copy()), QString());

    QCOMPARE(updatekill::contentOf(p.copy()), updatekill::contentOf(p.installed()));
    QCOMPARE(rollkill::readRoll(p.copy()), roll);
    QVERIFY(fileBytes(pack) == packBytes);
    GameDatabase db;
    QVERIFY2(db.open(p.copy(), &error), qPrintable(error));
    Paquetes store(db, QString());
    const QHash<QString, qint64> expected{{QStringLiteral("juego:3"), 100}, {QStringLiteral("juego:1"), 300}, {packQuestion, 400}};
    QCOMPARE(store.hechas(), expected);
    const std::vector<ConjuntoDePreguntas> sets = store.conjuntos();
    QCOMPARE(sets.size(), size_t(2));
    QVERIFY(!sets[0].enJuego);
    QCOMPARE(sets[1].clave, QStringLiteral("paquete:Clase.csv"));
    QVERIFY(!sets[1].enJuego);
    QCOMPARE(GameDatabase::checkFile(p.copy()), QStringList());
}

// Run with "--update-copy …" this program is the updater that the kill test kills.
int main(int argc, char **argv)
{
    if (const int status = updatekill::updaterMain(argc, argv); status >= 0)
        return status;
    QCoreApplication app(argc, argv);
    TestUpdate tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_update.moc"
