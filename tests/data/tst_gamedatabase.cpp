// The start-up check of the game database: every broken rule is reported in a clear message
// before any window shows, and the game leaves instead of hanging or crashing.
#include "support/Fakes.h"
#include "support/NoSessionBus.h"
#include "support/TestGame.h"

#include "../../bench/RollKill.h"
#include "../../bench/UpdateKill.h"

#include "data/GameRules.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
// Applies SQL statements to a database file.
void mutate(const QString &path, const QStringList &statements)
{
    const QString conn = QStringLiteral("mutate");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Root writes wherever it likes, so a read-only folder means something only to another
// user: as root the real program runs as "nobody".
bool runningAsRoot() { return ::geteuid() == 0; }
constexpr uint kNobody = 65534;

// A temporary copy of the run-time folder: the program (hard-linked when it can be, so that
// it finds its folder here), Musica/ and Tablas/ with a copy of the built database.
struct RunFolder {
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/juego"); }
    QString database() const { return folder() + QStringLiteral("/Tablas/Juego.db"); }
    QString tablas() const { return folder() + QStringLiteral("/Tablas"); }
    // The player's data folder (XDG_DATA_HOME) and the copy the game keeps there.
    QString dataHome() const { return dir.path() + QStringLiteral("/datos"); }
    QString playerDatabase() const { return dataHome() + QStringLiteral("/Tribulon/Juego.db"); }

    bool make(bool withDatabase = true)
    {
        const QDir d(dir.path());
        if (!d.mkpath(QStringLiteral("juego/Tablas")) || !d.mkpath(QStringLiteral("juego/Musica")) || !d.mkpath(QStringLiteral("datos"))
            || !d.mkpath(QStringLiteral("casa")))
            return false;
        const QString program = QStringLiteral(TRIBULON_RUNTIME_DIR "/tribulon");
        if (!QFileInfo::exists(program))
            qFatal("the game is not built: %s", qPrintable(program));
        // The program and its reader of Access files.
        for (const QString &name : {QStringLiteral("tribulon"), QStringLiteral("tribulon-mdb")}) {
            const QString built = QStringLiteral(TRIBULON_RUNTIME_DIR "/") + name;
            const QString linked = folder() + QLatin1Char('/') + name;
            if (::link(QFile::encodeName(built).constData(), QFile::encodeName(linked).constData()) != 0
                && !QFile::copy(built, linked))
                return false;
        }
        const QDir musica(QStringLiteral(TRIBULON_RUNTIME_DIR "/Musica"));
        for (const QString &name : musica.entryList(QDir::Files))
            QFile::copy(musica.filePath(name), folder() + QStringLiteral("/Musica/") + name);
        if (withDatabase)
            copyBuiltDatabase(database());
        // Another user must be able to reach and read everything, and write its own folders.
        for (const QString &p : {dir.path(), folder(), tablas(), folder() + QStringLiteral("/Musica")})
            QFile::setPermissions(p, QFileDevice::Permissions(0x7755));
        for (const QString &p : {dataHome(), dir.path() + QStringLiteral("/casa")})
            QFile::setPermissions(p, QFileDevice::Permissions(0x7777));
        if (withDatabase)
            QFile::setPermissions(database(), QFileDevice::Permissions(0x6644));
        return true;
    }

    // The program folder as an installation leaves it: nobody but its owner may write.
    void makeInstalled()
    {
        QFile::setPermissions(tablas(), QFileDevice::Permissions(0x5555));
        QFile::setPermissions(folder(), QFileDevice::Permissions(0x5555));
        if (QFileInfo::exists(database()))
            QFile::setPermissions(database(), QFileDevice::Permissions(0x4444));
    }
    // Undoes makeInstalled so that the folder can be removed.
    void restore()
    {
        for (const QString &p : {folder(), tablas(), dataHome()})
            QFile::setPermissions(p, QFileDevice::Permissions(0x7755));
    }
    ~RunFolder() { restore(); }
};

struct GameRun {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QString err;
    qint64 ms = 0;
};

// Runs the real program from its folder, unattended (start-up messages on standard error,
// leaves as soon as its main window is up), as an ordinary user when asked to, under
// `wrapper` (a program and its arguments that runs the rest) when one is given.
GameRun runGame(const RunFolder &run, bool asOrdinaryUser, const QStringList &wrapper = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QString::fromLatin1(kUnattendedStartVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), run.dataHome());
    env.insert(QStringLiteral("HOME"), run.dir.path() + QStringLiteral("/casa"));
    withoutSessionBus(env);
    // The leak checker's suppressions may sit where another user cannot read them.
    QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    const qsizetype at = lsan.indexOf(QStringLiteral("suppressions="));
    if (asOrdinaryUser && at >= 0) {
        const qsizetype from = at + int(qstrlen("suppressions="));
        const qsizetype to = lsan.indexOf(QLatin1Char(':'), from);
        const QString file = lsan.mid(from, to < 0 ? -1 : to - from);
        const QString readable = run.dir.path() + QStringLiteral("/lsan.supp");
        QFile::remove(readable);
        QFile::copy(file, readable);
        QFile::setPermissions(readable, QFileDevice::Permissions(0x6644));
        env.insert(QStringLiteral("LSAN_OPTIONS"), lsan.replace(from, file.size(), readable));
    }
    // The leak checker cannot stop a traced program's threads: no leak check under a wrapper.
    if (!wrapper.isEmpty() && env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(run.dir.path());
    QStringList command{run.folder() + QStringLiteral("/tribulon")};
    if (asOrdinaryUser && runningAsRoot())
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kNobody),
                              QStringLiteral("--regid=%1").arg(kNobody), QStringLiteral("--clear-groups"), QStringLiteral("--")}
                  + command;
    command = wrapper + command;
    p.start(command.first(), command.mid(1));
    QElapsedTimer clock;
    clock.start();
    GameRun r;
    r.finished = p.waitForFinished(60000);
    r.ms = clock.elapsed();
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QString rollText(const rollkill::Roll &roll)
{
    QStringList rows;
    for (const auto &r : roll)
        rows << QStringLiteral("%1 %2").arg(r.first).arg(r.second);
    return rows.join(QStringLiteral(", "));
}
} // namespace

class TestGameDatabase : public QObject {
    Q_OBJECT
private slots:
    void builtDatabaseIsFine();
    void theCheckGoesOnBesideTheCaller();
    void brokenDatabases_data();
    void brokenDatabases();
    void indexesAreRealObjects();
    void accessFileThatIsNoGameDatabaseIsNotImported();
    void accessImportAtStartUp();
    void hotJournalOfAKilledRollWriteIsRolledBack();
    void rollWriterKilledAtRandomMoments();
    void installedGameKeepsItsRollInThePlayersFolder();
    void updatedGameBringsItsQuestionsIntoThePlayersCopy();
    void gameRunFromItsFolderKeepsItsRollThere();
    void damagedPlayersCopyIsMadeAgain_data();
    void damagedPlayersCopyIsMadeAgain();
    void heldPlayersCopyIsLeftAlone();
    void playersCopyTakesItsPlaceSynced();
    void contentLimitsAtStartUp_data();
    void contentLimitsAtStartUp();
};

void TestGameDatabase::builtDatabaseIsFine()
{
    // The database the build makes passes the start-up check without a message.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    copyBuiltDatabase(dir.path() + QStringLiteral("/Tablas/Juego.db"));
    FakeDialogs dialogs;
    auto db = openGameDatabase(dir.path(), dialogs);
    QVERIFY(db);
    QVERIFY(db->isOpen());
    QVERIFY(dialogs.messages.empty());
}

void TestGameDatabase::theCheckGoesOnBesideTheCaller()
{
    // The start-up check runs on a thread of its own: starting it does not wait for the
    // file, so a lock the caller lets go right after starting it does not fail it.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    const QString path = dir.path() + QStringLiteral("/Tablas/Juego.db");
    copyBuiltDatabase(path);
    const QStringList before = QSqlDatabase::connectionNames();
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));
        QElapsedTimer started;
        started.start();
        DatabaseCheck check(dir.path(), dir.path() + QStringLiteral("/datos"));
        QVERIFY2(started.elapsed() < GameDatabase::kBusyTimeoutMs / 2, "starting the check waited for the file");
        QVERIFY(lock.exec(QStringLiteral("COMMIT")));
        QString found;
        QCOMPARE(check.problems(&found), QStringList());
        QCOMPARE(found, path);
        lock = QSqlQuery();
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // Its connections were its own and are gone.
    QCOMPARE(QSqlDatabase::connectionNames(), before);
}

void TestGameDatabase::brokenDatabases_data()
{
    QTest::addColumn<QStringList>("sql");      // applied to a copy of the real database
    QTest::addColumn<QString>("special");      // a broken file or folder instead of SQL (see brokenDatabases)
    QTest::addColumn<QString>("expected");     // part of the message
    const QString none;
    QTest::newRow("missing file") << QStringList() << "missing" << "No se encuentra la base de datos";
    QTest::newRow("not a database") << QStringList() << "garbage"
                                    << "no es una base de datos del juego: no tiene el formato de una base de datos SQLite";
    QTest::newRow("zero-byte file") << QStringList() << "empty" << "está vacío (0 bytes)";
    QTest::newRow("damaged pages") << QStringList() << "damaged" << "La base de datos del juego está dañada";
    QTest::newRow("far too large") << QStringList() << "huge" << "mide 40 MB, y una base de datos del juego no pasa de 32 MB";
    QTest::newRow("locked by another program") << QStringList() << "locked" << "Otro programa está usando la base de datos del juego";
    QTest::newRow("read-only folders") << QStringList() << "readonly"
                                       << "No se puede guardar el cuadro de honor: no se permite escribir en la carpeta del juego";
    QTest::newRow("table missing") << QStringList{"DROP TABLE Record"} << none << "Falta la tabla Record";
    QTest::newRow("field missing") << QStringList{"ALTER TABLE Preguntas DROP COLUMN RespInc3"} << none
                                   << "Falta el campo RespInc3 en la tabla Preguntas";
    QTest::newRow("index missing") << QStringList{"DROP INDEX pkPreguntas"} << none << "Falta el índice pkPreguntas";
    QTest::newRow("honour roll index ascending")
        << QStringList{"DROP INDEX pkRecord", "CREATE INDEX pkRecord ON Record (Puntaje)"} << none
        << "El índice pkRecord no ordena por Puntaje de mayor a menor";
    QTest::newRow("six categories") << QStringList{"DELETE FROM Categorias WHERE IdCategoria > 6"} << none
                                    << "hay 6 categorías; deben ser entre 7 y 21";
    QTest::newRow("twenty-two categories") << QStringList{"INSERT INTO Categorias VALUES (22, 'Extra 22')"} << none
                                           << "hay 22 categorías; deben ser entre 7 y 21";
    QTest::newRow("key missing") << QStringList{"UPDATE Categorias SET IdCategoria = 50 WHERE IdCategoria = 5"} << none
                                 << "falta la categoría con clave 5";
    QTest::newRow("nine questions")
        << QStringList{"DELETE FROM Preguntas WHERE IdCategoria = 3 AND IdPregunta NOT IN "
                       "(SELECT IdPregunta FROM Preguntas WHERE IdCategoria = 3 ORDER BY rowid LIMIT 9)"}
        << none << "tiene 9 preguntas y necesita al menos 10";
    QTest::newRow("23 characters") << QStringList{"DELETE FROM Personajes WHERE IDPersonaje = 24"} << none
                                   << "hay 23 personajes y hacen falta 24";
    QTest::newRow("characters not 1 to 24") << QStringList{"UPDATE Personajes SET IDPersonaje = 30 WHERE IDPersonaje = 7"}
                                            << none << "los personajes deben numerarse del 1 al 24";
    QTest::newRow("equal names")
        << QStringList{"UPDATE Personajes SET NombrePer = (SELECT NombrePer FROM Personajes WHERE IDPersonaje = 1) "
                       "WHERE IDPersonaje = 2"}
        << none << "está repetido";
    QTest::newRow("empty answer")
        << QStringList{"UPDATE Preguntas SET RespInc2 = NULL WHERE IdPregunta = "
                       "(SELECT IdPregunta FROM Preguntas WHERE IdCategoria = 2 ORDER BY rowid LIMIT 1)"}
        << none << "tiene un texto vacío";
    QTest::newRow("empty character text") << QStringList{"UPDATE Personajes SET Descripcion = NULL WHERE IDPersonaje = 9"}
                                          << none << "el personaje 9 tiene un texto vacío";
    QTest::newRow("nine honour-roll rows")
        << QStringList{"DELETE FROM Record WHERE rowid = (SELECT max(rowid) FROM Record)"} << none
        << "el cuadro de honor tiene 9 filas y debe tener 10";
    QTest::newRow("eleven honour-roll rows") << QStringList{"INSERT INTO Record VALUES ('Otra', 50)"} << none
                                             << "tiene 11 filas";
    QTest::newRow("question key beyond 16 bits") << QStringList{"UPDATE Preguntas SET IdPregunta = 40000 WHERE IdPregunta = 1"}
                                                 << none << "IdPregunta \"40000\" no es un número entero de 16 bits";
    QTest::newRow("category key beyond 16 bits")
        << QStringList{"UPDATE Preguntas SET IdCategoria = -40000 WHERE IdPregunta = 2"} << none
        << "IdCategoria \"-40000\" no es un número entero de 16 bits";
}

void TestGameDatabase::brokenDatabases()
{
    // A database the game cannot use is reported in Spanish, at once, by the start-up code
    // and by the real program, which then leaves cleanly with a non-zero status.
    QFETCH(QStringList, sql);
    QFETCH(QString, special);
    QFETCH(QString, expected);
    RunFolder run;
    QVERIFY(run.make(special != QLatin1String("missing")));
    const QString path = run.database();
    if (special == QLatin1String("garbage") || special == QLatin1String("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (special == QLatin1String("garbage"))
            f.write(QByteArray(4096, 'x'));
    } else if (special == QLatin1String("damaged")) {
        // The header page stays; a page in the middle of the file is overwritten.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 8 * 4096);
        QVERIFY(f.seek(5 * 4096));
        f.write(QByteArray(4096, '\x5a'));
    } else if (special == QLatin1String("huge")) {
        QFile f(path);
        QVERIFY(f.resize(40LL * 1024 * 1024));  // sparse: the size alone refuses it
    } else if (special == QLatin1String("readonly")) {
        run.makeInstalled();
        QFile::setPermissions(run.dataHome(), QFileDevice::Permissions(0x5555));
    } else if (special.isEmpty()) {
        mutate(path, sql);
    }
    // Another program holds the file for writing for as long as both starts run.
    QSqlDatabase holder;
    if (special == QLatin1String("locked")) {
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    const qint64 budget = special == QLatin1String("locked") ? GameDatabase::kBusyTimeoutMs + 1000 : 1000;

    // Root may write into the read-only folders: that case is for the ordinary user below.
    if (special != QLatin1String("readonly") || !runningAsRoot()) {
        FakeDialogs dialogs;
        QElapsedTimer clock;
        clock.start();
        auto db = openGameDatabase(run.folder(), run.dataHome() + QStringLiteral("/Tribulon"), dialogs);
        QVERIFY(clock.elapsed() < budget);
        QVERIFY(!db);
        QCOMPARE(dialogs.messages.size(), size_t(1));
        QCOMPARE(dialogs.messages[0].icon, MsgIcon::Critical);
        QVERIFY2(dialogs.messages[0].text.contains(expected), qPrintable(dialogs.messages[0].text));
        // SQLite's own English stays out of the box.
        for (const char *english : {"file is not a database", "database is locked", "malformed", "Unable to"})
            QVERIFY2(!dialogs.messages[0].text.contains(QLatin1String(english)), qPrintable(dialogs.messages[0].text));
    }

    const GameRun game = runGame(run, special == QLatin1String("readonly"));
    QVERIFY2(game.finished, "the program did not leave");
    QVERIFY2(!game.crashed, qPrintable(game.err));
    QVERIFY2(game.exitCode == 1, qPrintable(game.err));  // its own status, not a sanitizer's
    QVERIFY2(!game.err.contains(QStringLiteral("Sanitizer")) && !game.err.contains(QStringLiteral("runtime error")), qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("La base de datos del juego no se puede usar")), qPrintable(game.err));
    QVERIFY2(game.err.contains(expected), qPrintable(game.err));
    QVERIFY2(!game.err.contains(QStringLiteral("Tribulon: base de datos ")), qPrintable(game.err));

    if (holder.isValid()) {
        holder.rollback();
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }
}

void TestGameDatabase::indexesAreRealObjects()
{
    // The roll is read in the order of the index the file defines: pkRecord runs from the
    // best score down.
    TestGame g;
    const std::vector<Puesto> roll = g.mdi().tablas().cuadroDeHonor();
    QCOMPARE(roll.size(), size_t(10));
    double last = 1e9;
    for (const Puesto &p : roll) {
        QVERIFY(p.puntaje <= last);
        last = p.puntaje;
    }
    QCOMPARE(last, 100.0);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("idx"));
    db.setDatabaseName(g.databasePath());
    QVERIFY(db.open());
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    QCOMPARE(names, QStringList({"NombrePer", "PreguntasIdCategoria", "pkCategorias", "pkPersonajes", "pkPreguntas", "pkRecord"}));
}

void TestGameDatabase::accessFileThatIsNoGameDatabaseIsNotImported()
{
    // An Access file of an older installation is imported only when the result passes the
    // start-up check; otherwise nothing is left behind and the message says what it lacks.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    QVERIFY(linkMdbReader(dir.path()));
    QVERIFY(QFile::copy(QStringLiteral(TRIBULON_FIXTURES_DIR "/jet/nwind.mdb"), dir.path() + QStringLiteral("/Tablas/JUEGO.MDB")));
    for (int start = 1; start <= 2; ++start) {  // the next start looks at the Access file again
        FakeDialogs dialogs;
        QVERIFY(!openGameDatabase(dir.path(), dir.path() + QStringLiteral("/datos"), dialogs));
        QCOMPARE(dialogs.messages.size(), size_t(1));
        const QString text = dialogs.messages[0].text;
        QVERIFY2(text.contains(QStringLiteral("El archivo de Access")) && text.contains(QStringLiteral("JUEGO.MDB"))
                     && text.contains(QStringLiteral("no es una base de datos del juego y no se importó")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Falta la tabla Personajes")), qPrintable(text));
        QCOMPARE(QDir(dir.path() + QStringLiteral("/Tablas")).entryList(QDir::Files | QDir::Hidden), QStringList{"JUEGO.MDB"});
    }

    // An Access file that cannot be read is reported as such, and leaves nothing either.
    QTemporaryDir bad;
    QDir(bad.path()).mkpath(QStringLiteral("Tablas"));
    QVERIFY(linkMdbReader(bad.path()));
    QFile junk(bad.path() + QStringLiteral("/Tablas/Juego.mdb"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("esto no es una base de datos de Access");
    junk.close();
    FakeDialogs again;
    QVERIFY(!openGameDatabase(bad.path(), bad.path() + QStringLiteral("/datos"), again));
    QVERIFY(again.messages[0].text.contains(QStringLiteral("No se pudo importar")));
    QCOMPARE(QDir(bad.path() + QStringLiteral("/Tablas")).entryList(QDir::Files | QDir::Hidden), QStringList{"Juego.mdb"});
}

void TestGameDatabase::accessImportAtStartUp()
{
    // The game reads an Access file at start-up through its reader, a program of its own
    // started afresh (never a copy of the game made from the thread that checks the
    // database while the fonts load): every start gives the file's own answer, at once;
    // without the reader beside the game the message says what is missing.
    RunFolder run;
    QVERIFY(run.make(false));
    QVERIFY(QFile::copy(QStringLiteral(TRIBULON_FIXTURES_DIR "/jet/nwind.mdb"), run.tablas() + QStringLiteral("/Juego.mdb")));
    for (int start = 0; start < 6; ++start) {
        const GameRun game = runGame(run, false);
        QVERIFY2(game.finished && !game.crashed && game.exitCode == 1, qPrintable(game.err));
        QVERIFY2(game.err.contains(QStringLiteral("no es una base de datos del juego y no se importó")), qPrintable(game.err));
        QVERIFY2(game.ms < 8000, qPrintable(QStringLiteral("start %1 took %2 ms").arg(start).arg(game.ms)));
        QVERIFY(!QFileInfo::exists(run.database()));
    }
    QVERIFY(QFile::remove(run.folder() + QStringLiteral("/tribulon-mdb")));
    const GameRun game = runGame(run, false);
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 1, qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("falta el programa que las lee")), qPrintable(game.err));
}

void TestGameDatabase::hotJournalOfAKilledRollWriteIsRolledBack()
{
    // A roll write killed after it changed the file leaves a hot journal: the game starts
    // all the same, with the roll as it was before that write.
    RunFolder run;
    QVERIFY(run.make());
    const QString path = run.database();
    const rollkill::Roll old = rollkill::readRoll(path);
    QCOMPARE(old.size(), 10);
    const QByteArray before = fileBytes(path);

    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--roll-writer-hold"), path});
    QVERIFY(writer.waitForStarted());
    while (!writer.canReadLine())
        QVERIFY2(writer.waitForReadyRead(10000), qPrintable(QString::fromLocal8Bit(writer.readAllStandardError())));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("held"));
    QVERIFY2(fileBytes(path) != before, "the write never reached the file");
    writer.kill();
    QVERIFY(writer.waitForFinished());
    QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);

    const GameRun game = runGame(run, false);
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 0, qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("Tribulon: base de datos ") + QDir::toNativeSeparators(path)), qPrintable(game.err));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    QCOMPARE(rollText(rollkill::readRoll(path)), rollText(old));
    QCOMPARE(GameDatabase::checkFile(path), QStringList());
}

void TestGameDatabase::rollWriterKilledAtRandomMoments()
{
    // However a roll write is cut short, the next start accepts the database and the roll
    // is whole: the one before the write or the one after it (bench_rollkill does 1,000).
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    copyBuiltDatabase(dir.path() + QStringLiteral("/Tablas/Juego.db"));
    const rollkill::Figures f = rollkill::killWriters(dir.path(), 30, 100, 20240611);
    QVERIFY2(f.failures.isEmpty(), qPrintable(f.failures.join(QLatin1Char('\n'))));
    QCOMPARE(f.kills, 30);
    QCOMPARE(f.refusedStarts, 0);
    QCOMPARE(f.wrongRolls, 0);
    // Most kills land inside a write; were none to, this test would prove nothing.
    QVERIFY2(f.hotJournals > 0, "no kill left a journal behind");
}

void TestGameDatabase::installedGameKeepsItsRollInThePlayersFolder()
{
    // When the program folder cannot be written, the game copies its database into the
    // player's data folder on the first start, checks it and keeps using that copy.
    RunFolder run;
    QVERIFY(run.make());
    run.makeInstalled();
    const QByteArray installed = fileBytes(run.database());

    GameRun game = runGame(run, true);
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 0, qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("Tribulon: base de datos ") + QDir::toNativeSeparators(run.playerDatabase())),
             qPrintable(game.err));
    QCOMPARE(fileBytes(run.playerDatabase()), installed);
    QCOMPARE(GameDatabase::checkFile(run.playerDatabase()), QStringList());
    QVERIFY(QFileInfo(run.playerDatabase()).isWritable());
    QCOMPARE(QDir(QFileInfo(run.playerDatabase()).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Juego.db"});

    // A roll stored in the copy is still there at the next start: the copy is not made again.
    mutate(run.playerDatabase(), {QStringLiteral("UPDATE Record SET Jugador = 'Marca' WHERE Puntaje = (SELECT min(Puntaje) FROM Record)")});
    game = runGame(run, true);
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 0, qPrintable(game.err));
    QVERIFY(game.err.contains(QDir::toNativeSeparators(run.playerDatabase())));
    QVERIFY(rollText(rollkill::readRoll(run.playerDatabase())).contains(QStringLiteral("Marca")));
    QCOMPARE(fileBytes(run.database()), installed);

    // A broken installed database is reported under its own name and not copied.
    RunFolder broken;
    QVERIFY(broken.make());
    mutate(broken.database(), {QStringLiteral("DROP TABLE Record")});
    broken.makeInstalled();
    game = runGame(broken, true);
    QVERIFY2(game.finished && !game.crashed && game.exitCode != 0, qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("Falta la tabla Record")), qPrintable(game.err));
    QVERIFY(!QFileInfo::exists(broken.playerDatabase()));
}

void TestGameDatabase::updatedGameBringsItsQuestionsIntoThePlayersCopy()
{
    // An installed game whose database has a newer content version than the player's copy
    // (one made before there were versions) gives the copy its questions at start-up, and
    // the copy keeps its roll.
    RunFolder run;
    QVERIFY(run.make());
    const QString copy = run.playerDatabase();
    QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
    QFile::setPermissions(QFileInfo(copy).absolutePath(), QFileDevice::Permissions(0x7777));
    QVERIFY(QFile::copy(run.database(), copy));
    mutate(copy, updatekill::olderCopyStatements());
    QFile::setPermissions(copy, QFileDevice::Permissions(0x6666));
    const rollkill::Roll roll = rollkill::readRoll(copy);
    QVERIFY(updatekill::contentOf(copy) != updatekill::contentOf(run.database()));
    run.makeInstalled();

    const GameRun game = runGame(run, true);
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 0, qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("Tribulon: base de datos ") + QDir::toNativeSeparators(copy)), qPrintable(game.err));
    QCOMPARE(updatekill::contentOf(copy), updatekill::contentOf(run.database()));
    QCOMPARE(rollText(rollkill::readRoll(copy)), rollText(roll));
}

void TestGameDatabase::gameRunFromItsFolderKeepsItsRollThere()
{
    // A game whose folder can be written (run where it was built) uses Tablas/Juego.db
    // beside the program and puts nothing into the player's data folder.
    RunFolder run;
    QVERIFY(run.make());
    const GameRun game = runGame(run, false);  // as the folder's owner
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 0, qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("Tribulon: base de datos ") + QDir::toNativeSeparators(run.database())),
             qPrintable(game.err));
    QVERIFY(!QFileInfo::exists(run.playerDatabase()));
}

namespace {

// A player's copy of the installed database in the run's data folder, writable by the
// ordinary user the game runs as.
QString makePlayersCopy(const RunFolder &run)
{
    const QString copy = run.playerDatabase();
    const QString folder = QFileInfo(copy).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    QFile::copy(run.database(), copy);
    QFile::setPermissions(copy, QFileDevice::Permissions(0x6666));
    return copy;
}

// The copies put aside in the player's data folder.
QStringList putAside(const RunFolder &run)
{
    return QDir(QFileInfo(run.playerDatabase()).absolutePath()).entryList({QStringLiteral("Juego-dañada-*.db")}, QDir::Files);
}

// The first page of a table's tree, where SQLite finds all of it.
qint64 rootPageOffset(const QString &path, const QString &table)
{
    qint64 offset = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("root"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT rootpage, (SELECT page_size FROM pragma_page_size()) FROM sqlite_master "
                                     "WHERE type = 'table' AND name = ?"));
            q.addBindValue(table);
            if (q.exec() && q.next())
                offset = (q.value(0).toLongLong() - 1) * q.value(1).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("root"));
    return offset;
}

} // namespace

void TestGameDatabase::damagedPlayersCopyIsMadeAgain_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("rollKept");  // the damaged copy's roll can still be read
    QTest::newRow("empty after a power cut") << "empty" << false;
    QTest::newRow("no database at all") << "garbage" << false;
    QTest::newRow("damaged pages, the roll readable") << "pages" << true;
    QTest::newRow("a rule broken, the roll readable") << "rule" << true;
}

void TestGameDatabase::damagedPlayersCopyIsMadeAgain()
{
    // A player's copy that fails the start-up check is kept aside, with the date in its
    // name, and made again from the installed database with its roll when the roll can
    // still be read; the player is told once, and the game starts.
    QFETCH(QString, damage);
    QFETCH(bool, rollKept);
    RunFolder run;
    QVERIFY(run.make());
    const QString copy = makePlayersCopy(run);
    mutate(copy, {QStringLiteral("UPDATE Record SET Jugador = 'Marca' WHERE rowid = (SELECT min(rowid) FROM Record)")});
    const rollkill::Roll installedRoll = rollkill::readRoll(run.database());
    const rollkill::Roll playersRoll = rollkill::readRoll(copy);
    QVERIFY(rollText(playersRoll).contains(QStringLiteral("Marca")));
    if (damage == QLatin1String("rule")) {
        mutate(copy, {QStringLiteral("DELETE FROM Categorias WHERE IdCategoria > 6")});
    } else {
        QFile f(copy);
        const qint64 preguntas = rootPageOffset(copy, QStringLiteral("Preguntas"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("empty")) {
            QVERIFY(f.resize(0));
        } else if (damage == QLatin1String("garbage")) {
            QVERIFY(f.resize(0));
            f.write(QByteArray(8192, 'x'));
        } else {
            // The questions' tree loses its root; the roll's pages stay as they were.
            QVERIFY(preguntas > 0);
            QVERIFY(f.seek(preguntas));
            f.write(QByteArray(1024, '\x5a'));
        }
    }
    const QByteArray damaged = fileBytes(copy);
    QVERIFY(!GameDatabase::checkFile(copy).isEmpty());
    run.makeInstalled();

    GameRun game = runGame(run, true);
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 0, qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("Tribulon: base de datos ") + QDir::toNativeSeparators(copy)), qPrintable(game.err));
    const QStringList aside = putAside(run);
    QCOMPARE(aside.size(), 1);
    const QString asidePath = QFileInfo(copy).absolutePath() + QLatin1Char('/') + aside.first();
    QVERIFY2(QRegularExpression(QStringLiteral("^Juego-dañada-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.db$")).match(aside.first()).hasMatch(),
             qPrintable(aside.first()));
    QCOMPARE(fileBytes(asidePath), damaged);
    const QString told = QStringLiteral("Tribulon: Su copia de la base de datos del juego estaba dañada y no se podía usar. Se "
                                        "guardó aparte, como %1, y se hizo una copia nueva de la base de datos instalada. %2")
                             .arg(QDir::toNativeSeparators(asidePath),
                                  rollKept ? QStringLiteral("El cuadro de honor se conservó.")
                                           : QStringLiteral("El cuadro de honor no se pudo leer: empieza de nuevo con el de la "
                                                            "instalación."));
    QVERIFY2(game.err.contains(told), qPrintable(game.err));
    QCOMPARE(GameDatabase::checkFile(copy), QStringList());
    QCOMPARE(updatekill::contentOf(copy), updatekill::contentOf(run.database()));
    QCOMPARE(rollText(rollkill::readRoll(copy)), rollText(rollKept ? playersRoll : installedRoll));

    // Told once: the next start finds a sound copy and says nothing.
    game = runGame(run, true);
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 0, qPrintable(game.err));
    QVERIFY2(!game.err.contains(QStringLiteral("dañada")), qPrintable(game.err));
    QCOMPARE(putAside(run).size(), 1);
}

void TestGameDatabase::heldPlayersCopyIsLeftAlone()
{
    // A copy that another program holds is not damaged: the player is told to close that
    // program, and the copy stays where it is, untouched.
    RunFolder run;
    QVERIFY(run.make());
    const QString copy = makePlayersCopy(run);
    const QByteArray before = fileBytes(copy);
    run.makeInstalled();
    QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    holder.setDatabaseName(copy);
    QVERIFY(holder.open());
    QSqlQuery lock(holder);
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const GameRun game = runGame(run, true);
    lock = QSqlQuery();
    holder.rollback();
    holder.close();
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 1, qPrintable(game.err));
    QVERIFY2(game.err.contains(QStringLiteral("Otro programa está usando la base de datos del juego")), qPrintable(game.err));
    QCOMPARE(putAside(run), QStringList());
    QCOMPARE(fileBytes(copy), before);
}

void TestGameDatabase::playersCopyTakesItsPlaceSynced()
{
    // The first copy into the player's folder reaches the disk before it takes its name,
    // and the name before the game goes on: its data are synced before the rename, its
    // folder after it. A power cut cannot leave an empty file under the copy's name.
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!strace.isEmpty(), "strace is missing (scripts/deps.sh installs it)");
    RunFolder run;
    QVERIFY(run.make());
    run.makeInstalled();
    const QString log = run.dir.path() + QStringLiteral("/strace.log");
    // Every thread's file syncs and renames, with the files' paths and the names whole.
    const QStringList traced{strace,
                             QStringLiteral("-f"),
                             QStringLiteral("-y"),
                             QStringLiteral("-qq"),
                             QStringLiteral("-s4096"),
                             QStringLiteral("-o"),
                             log,
                             QStringLiteral("-etrace=fsync,fdatasync,rename,renameat,renameat2")};
    const GameRun game = runGame(run, true, traced);
    QVERIFY2(game.finished && !game.crashed && game.exitCode == 0, qPrintable(game.err));
    QCOMPARE(GameDatabase::checkFile(run.playerDatabase()), QStringList());
    const QStringList calls = QString::fromUtf8(fileBytes(log)).split(QLatin1Char('\n'));
    const QString folder = QFileInfo(run.playerDatabase()).absolutePath();
    // The rename of the complete copy onto its name.
    const QRegularExpression renamed(QStringLiteral("rename.*\"(%1\\.part-[^\"]+)\", .*\"%2\"")
                                         .arg(QRegularExpression::escape(run.playerDatabase()),
                                              QRegularExpression::escape(run.playerDatabase())));
    qsizetype renameAt = -1;
    QString part;
    for (qsizetype i = 0; i < calls.size() && renameAt < 0; ++i)
        if (const auto m = renamed.match(calls[i]); m.hasMatch()) {
            renameAt = i;
            part = m.captured(1);
        }
    QVERIFY2(renameAt >= 0, qPrintable(calls.join(QLatin1Char('\n'))));
    auto synced = [&](const QString &path, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (calls[i].contains(QRegularExpression(QStringLiteral("\\b(fsync|fdatasync)\\(\\d+<%1>\\)").arg(QRegularExpression::escape(path)))))
                return true;
        return false;
    };
    QVERIFY2(synced(part, 0, renameAt), qPrintable(calls.join(QLatin1Char('\n'))));
    QVERIFY2(synced(folder, renameAt + 1, calls.size()), qPrintable(calls.join(QLatin1Char('\n'))));
}

void TestGameDatabase::contentLimitsAtStartUp_data()
{
    QTest::addColumn<QStringList>("sql");     // applied to a copy of the built database
    QTest::addColumn<QString>("expected");    // a line of the message, naming table and key; empty: the game starts
    QTest::newRow("question not UTF-8")
        << QStringList{"UPDATE Preguntas SET Pregunta = CAST(X'C2BF4361C3' AS TEXT) WHERE IdPregunta = 40"}
        << "Tabla Preguntas, IdPregunta 40: el texto de Pregunta no es UTF-8 válido.";
    QTest::newRow("stray byte SQLite would turn into ©")
        << QStringList{"UPDATE Categorias SET Categoria = CAST(X'41A942' AS TEXT) WHERE IdCategoria = 3"}
        << "Tabla Categorias, IdCategoria 3: el texto de Categoria no es UTF-8 válido.";
    QTest::newRow("NUL in a description")
        << QStringList{"UPDATE Personajes SET Descripcion = CAST(X'410042' AS TEXT) WHERE IDPersonaje = 9"}
        << "Tabla Personajes, IDPersonaje 9: el texto de Descripcion tiene un carácter de control (U+0000).";
    QTest::newRow("bell in a name") << QStringList{"UPDATE Personajes SET NombrePer = 'Ana' || char(7) WHERE IDPersonaje = 3"}
                                    << "Tabla Personajes, IDPersonaje 3: el texto de NombrePer tiene un carácter de control (U+0007).";
    QTest::newRow("tab in an answer") << QStringList{"UPDATE Preguntas SET RespInc1 = 'a' || char(9) || 'b' WHERE IdPregunta = 41"}
                                      << "Tabla Preguntas, IdPregunta 41: el texto de RespInc1 tiene un carácter de control (U+0009).";
    QTest::newRow("tab in a description") << QStringList{"UPDATE Personajes SET Descripcion = 'Alta' || char(9) || 'y seria.' WHERE IDPersonaje = 2"}
                                          << QString();
    QTest::newRow("description of a million letters")
        << QStringList{"UPDATE Personajes SET Descripcion = replace(hex(zeroblob(500000)), '0', 'x') WHERE IDPersonaje = 5"}
        << "Tabla Personajes, IDPersonaje 5: el texto de Descripcion tiene 1000000 caracteres y caben 160.";
    QTest::newRow("16-letter character name") << QStringList{"UPDATE Personajes SET NombrePer = 'Maximiliano Luna' WHERE IDPersonaje = 4"}
                                              << "Tabla Personajes, IDPersonaje 4: el texto de NombrePer tiene 16 caracteres y caben 15.";
    QTest::newRow("15-letter character name") << QStringList{"UPDATE Personajes SET NombrePer = 'Maximiliana Sol' WHERE IDPersonaje = 4"}
                                              << QString();
    QTest::newRow("long origin") << QStringList{"UPDATE Personajes SET Nacionalidad = 'San Cristóbal de las Casas, Chi' WHERE IDPersonaje = 6"}
                                 << "Tabla Personajes, IDPersonaje 6: el texto de Nacionalidad tiene 31 caracteres y caben 30.";
    QTest::newRow("long question") << QStringList{"UPDATE Preguntas SET Pregunta = '¿' || replace(hex(zeroblob(47)), '0', 'a') || '?' WHERE IdPregunta = 60"}
                                   << "Tabla Preguntas, IdPregunta 60: el texto de Pregunta tiene 96 caracteres y caben 95.";
    QTest::newRow("long honour-roll name") << QStringList{"UPDATE Record SET Jugador = 'Bartolomé Esteban' WHERE Puntaje = 1000"}
                                           << "Tabla Record, fila 1: el texto de Jugador tiene 17 caracteres y caben 15.";
    QTest::newRow("categories cut to 11 rows") << QStringList{"DELETE FROM Categorias WHERE IdCategoria > 11"}
                                               << "Tabla Preguntas, IdPregunta 130: la pregunta 130 (y otras 10 preguntas) es de la "
                                                  "categoría 12, que no existe en Categorias.";
    QTest::newRow("question of the reserved category") << QStringList{"UPDATE Preguntas SET IdCategoria = 21 WHERE IdPregunta = 1"}
                                                       << "Tabla Preguntas, IdPregunta 1: la pregunta 1 es de la categoría 21 "
                                                          "(\"Reservada\"), que el tablero nunca sortea";
    // An empty or blank text is as missing as a NULL one wherever the player would read it.
    QTest::newRow("empty question in play") << QStringList{"UPDATE Preguntas SET Pregunta = '' WHERE IdPregunta = 1"}
                                            << "Tabla Preguntas, IdPregunta 1: la pregunta 1 tiene un texto vacío.";
    QTest::newRow("blank right answer in play") << QStringList{"UPDATE Preguntas SET RespCorrecta = '   ' WHERE IdPregunta = 2"}
                                                << "Tabla Preguntas, IdPregunta 2: la pregunta 2 tiene un texto vacío.";
    QTest::newRow("empty question in reserve, never shown")
        << QStringList{"UPDATE Preguntas SET Pregunta = '' WHERE IdPregunta = "
                       "(SELECT IdPregunta FROM Preguntas WHERE IdCategoria = 1 ORDER BY rowid LIMIT 1 OFFSET 10)"}
        << QString();
    QTest::newRow("empty category name") << QStringList{"UPDATE Categorias SET Categoria = '' WHERE IdCategoria = 3"}
                                         << "Tabla Categorias, IdCategoria 3: la categoría 3 no tiene nombre.";
    QTest::newRow("blank character origin") << QStringList{"UPDATE Personajes SET Nacionalidad = ' ' WHERE IDPersonaje = 5"}
                                            << "Tabla Personajes, IDPersonaje 5: el personaje 5 tiene un texto vacío.";
    QTest::newRow("empty name on the honour roll") << QStringList{"UPDATE Record SET Jugador = '' WHERE Puntaje = 1000"}
                                                   << "Tabla Record, fila 1: falta el nombre del jugador.";
}

void TestGameDatabase::contentLimitsAtStartUp()
{
    // At start-up every text is valid UTF-8, free of control characters (a tab only in a
    // description) and within the content tool's length limit, a text the player reads is
    // neither empty nor blank, and every question's category exists and can be drawn; a
    // problem names its table and key.
    QFETCH(QStringList, sql);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Tablas"));
    const QString path = dir.path() + QStringLiteral("/Tablas/Juego.db");
    copyBuiltDatabase(path);
    mutate(path, sql);
    const QStringList problems = gamedb::checkDatabase(path);
    FakeDialogs dialogs;
    auto db = openGameDatabase(dir.path(), dialogs);
    if (expected.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY(db);
        QVERIFY(dialogs.messages.empty());
        return;
    }
    bool found = false;
    for (const QString &p : problems)
        found = found || p.startsWith(expected);
    QVERIFY2(found, qPrintable(QStringLiteral("expected \"%1\" in:\n%2").arg(expected, problems.join(QLatin1Char('\n')))));
    QVERIFY(!db);
    QCOMPARE(dialogs.messages.size(), size_t(1));
    QVERIFY2(dialogs.messages[0].text.contains(expected), qPrintable(dialogs.messages[0].text));
}

// Run with "--roll-writer …" this program is the roll writer that the kill tests kill.
int main(int argc, char **argv)
{
    if (const int status = rollkill::writerMain(argc, argv); status >= 0)
        return status;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestGameDatabase tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_gamedatabase.moc"
