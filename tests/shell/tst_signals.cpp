// Ending the game from outside: SIGTERM (a desktop's log-out, kill) and SIGINT (Ctrl+C in a
// terminal) end the built program at once and cleanly, and the game database stays sound;
// the window is kept as it stood.
#include "data/GameRules.h"
#include "platform/Sound.h"
#include "support/NoSessionBus.h"
#include "support/PtyPair.h"
#include "support/RealPlayer.h"
#include "support/VirtualScreen.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {
const QString kRuntime = QStringLiteral(TRIBULON_RUNTIME_DIR);

// The signals a process catches, from /proc.
quint64 caughtSignals(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

bool holdsOpen(qint64 pid, const QString &file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == canonical)
            return true;
    return false;
}

QString integrity(const QString &path)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("integrity"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                result = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("integrity"));
    return result;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSignals : public QObject {
    Q_OBJECT
private slots:
    void soundLeavesSignalsAlone();
    void signalEndsTheGame_data();
    void signalEndsTheGame();
    void signalInEveryState_data();
    void signalInEveryState();
    void noSessionBusIsStartedForTheGame();
};

void TestSignals::soundLeavesSignalsAlone()
{
    // Opening the audio device must not take SIGTERM and SIGINT away from the program.
    // SDL takes only signals that still have their default action, as in a fresh program
    // (the test library catches them for itself), so give them that for the while.
    struct sigaction testLibrary[2]{};
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGTERM, &byDefault, &testLibrary[0]);
    sigaction(SIGINT, &byDefault, &testLibrary[1]);
    struct sigaction term {}, intr {};
    {
        SdlSoundSystem sound;
        auto player = sound.createPlayer();
        player->setFileName(kRuntime + QStringLiteral("/Musica/Panel.Wav"));
        player->command(QStringLiteral("open"));
        player->command(QStringLiteral("play"));
        sound.flush();
        sigaction(SIGTERM, nullptr, &term);
        sigaction(SIGINT, nullptr, &intr);
    }
    sigaction(SIGTERM, &testLibrary[0], nullptr);
    sigaction(SIGINT, &testLibrary[1], nullptr);
    QVERIFY(term.sa_handler == SIG_DFL);
    QVERIFY(intr.sa_handler == SIG_DFL);
}

void TestSignals::signalEndsTheGame_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("brokenDatabase");  // the start-up message box is up
    QTest::addColumn<int>("exitCode");
    QTest::newRow("SIGTERM on the title screen") << int(SIGTERM) << false << 0;
    QTest::newRow("SIGINT on the title screen") << int(SIGINT) << false << 0;
    QTest::newRow("SIGTERM over the start-up error box") << int(SIGTERM) << true << 1;
}

void TestSignals::signalEndsTheGame()
{
    // Either signal ends the running game within a moment, with a normal exit, and leaves
    // the database as the game's own check wants it.
    QFETCH(int, signal);
    QFETCH(bool, brokenDatabase);
    QFETCH(int, exitCode);
    QVERIFY2(QFileInfo::exists(kRuntime + QStringLiteral("/tribulon")), "build the game program first");
    QTemporaryDir dir;
    QVERIFY(copyRuntime(dir.path()));
    const QString db = dir.filePath(QStringLiteral("Tablas/Juego.db"));
    if (brokenDatabase) {
        QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("break"));
        conn.setDatabaseName(db);
        QVERIFY(conn.open());
        QSqlQuery q(conn);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Record WHERE rowid = (SELECT max(rowid) FROM Record)")));
        q = QSqlQuery();
        conn.close();
        conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("break"));
    }
    const QByteArray before = contents(db);

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // The program's picture cache and player folder go to the test's own folder.
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    withoutSessionBus(env);
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.start(dir.filePath(QStringLiteral("tribulon")), {});
    QVERIFY(game.waitForStarted());
    const qint64 pid = game.processId();

    // Ready: the program catches both signals and, with a sound database, holds it open.
    const quint64 both = (quint64(1) << (SIGTERM - 1)) | (quint64(1) << (SIGINT - 1));
    // Seen once is enough: the check reads /proc while the sound thread starts up, and the
    // macro evaluates it a second time after its loop.
    bool ready = false;
    auto isReady = [&] { return (caughtSignals(pid) & both) == both && (brokenDatabase || holdsOpen(pid, db)); };
    QTRY_VERIFY_WITH_TIMEOUT(ready || (ready = isReady()), 20000);
    QCOMPARE(game.state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    // A sanitizer build (the CI's second run sets ASAN_OPTIONS) is several times slower.
    const qint64 limit = qEnvironmentVariableIsSet("ASAN_OPTIONS") ? 10000 : 2000;
    QVERIFY2(game.waitForFinished(int(limit) + 3000), "the game did not end");
    const qint64 took = clock.elapsed();
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(game.exitCode(), exitCode);
    QVERIFY2(took < limit, qPrintable(QStringLiteral("took %1 ms").arg(took)));

    QVERIFY(!QFileInfo::exists(db + QStringLiteral("-journal")));
    QCOMPARE(integrity(db), QStringLiteral("ok"));
    if (brokenDatabase)
        QVERIFY(contents(db) == before);
    else
        QVERIFY2(gamedb::checkDatabase(db).isEmpty(), qPrintable(gamedb::checkDatabase(db).join(QLatin1Char('\n'))));
    // The window was kept as it stood (maximised, the first time), as every way out keeps it.
    if (!brokenDatabase) {
        const QString settings = dir.filePath(QStringLiteral("config/Tribulon/Tribulon.conf"));
        QVERIFY(QFileInfo::exists(settings));
        QCOMPARE(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("ventana/estado")).toString(), QStringLiteral("maximizada"));
    }
}

void TestSignals::signalInEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("signal");
    QTest::newRow("title screen, SIGTERM") << "title" << int(SIGTERM);
    QTest::newRow("character window, SIGINT") << "characters" << int(SIGINT);
    QTest::newRow("name prompt, SIGTERM") << "prompt" << int(SIGTERM);
    QTest::newRow("name prompt, SIGINT") << "prompt" << int(SIGINT);
    QTest::newRow("board revealing, SIGINT") << "reveal" << int(SIGINT);
    QTest::newRow("question window, SIGTERM") << "question" << int(SIGTERM);
    QTest::newRow("answer window, SIGINT") << "answer" << int(SIGINT);
    QTest::newRow("message box up, SIGTERM") << "box" << int(SIGTERM);
    QTest::newRow("final window, SIGINT") << "final" << int(SIGINT);
    QTest::newRow("connection window waiting, SIGTERM") << "waiting" << int(SIGTERM);
    QTest::newRow("two-player game, SIGINT") << "two players" << int(SIGINT);
}

void TestSignals::signalInEveryState()
{
    // Whatever is on the screen (a window, a box, the name prompt, a game over the serial
    // line), either signal ends the real program within a moment, with status 0, and the
    // database as the game's own check wants it.
    QFETCH(QString, state);
    QFETCH(int, signal);
    QVERIFY2(QFileInfo::exists(kRuntime + QStringLiteral("/tribulon")), "build the game program first");
    VirtualScreen screen;
    QVERIFY2(screen.ok(), "Xvfb could not start a virtual screen");
    QTemporaryDir dir;
    QVERIFY(copyRuntime(dir.path()));
    const QString db = dir.filePath(QStringLiteral("Tablas/Juego.db"));
    const bool twoPlayers = state == QLatin1String("two players") || state == QLatin1String("waiting");
    std::unique_ptr<PtyPair> cable;
    if (twoPlayers) {
        cable = std::make_unique<PtyPair>();
        QVERIFY2(cable->ok(), "socat could not make a pair of terminals");
    }
    QMap<QString, QString> env;
    if (cable)
        env[QStringLiteral("TRIBULON_COMM1")] = cable->end(0);
    RealPlayer p(screen, dir.path(), env);
    QVERIFY2(p.up(), "the game did not show its main window");

    // The other computer of a two-player game: a second program on a second screen.
    std::unique_ptr<VirtualScreen> screen2;
    std::unique_ptr<QTemporaryDir> dir2;
    std::unique_ptr<RealPlayer> other;
    if (state == QLatin1String("characters")) {
        QVERIFY(p.menu(menu::kPrimero));
        QVERIFY(p.waitFor(at::aceptarPersonaje, [](const QColor &c) { return c.lightness() > 200; }));
    } else if (state != QLatin1String("title") && !twoPlayers) {
        QVERIFY(p.menu(menu::kPrimero));
        QVERIFY(p.pickCharacter(3));
        QVERIFY(p.namePrompt());
        if (state != QLatin1String("prompt")) {
            QVERIFY(p.acceptName());
            QVERIFY(p.boardShown());
        }
        if (state != QLatin1String("prompt") && state != QLatin1String("reveal")) {
            QVERIFY(p.boardRevealed());  // 36 steps of 150 ms
            if (state == QLatin1String("final")) {
                for (int k = 0; k < 30; ++k)
                    QVERIFY2(p.answer(k) && p.acceptAnswer(), qPrintable(QStringLiteral("question %1").arg(k)));
                // The final window's "Reiniciar juego" where the board's buttons were.
                QVERIFY(p.waitFor(at::reiniciar, [](const QColor &c) { return c.blue() > 225; }));
            } else {
                QVERIFY(p.click(at::pregunta(7)));
                QVERIFY(p.questionUp());
                if (state == QLatin1String("answer")) {
                    QVERIFY(p.click(at::respuesta(2)));
                    QVERIFY(p.answerUp());
                } else if (state == QLatin1String("box")) {
                    QVERIFY(screen.waitForWindow(QStringLiteral("Tribulon"), true, 10000));  // "Tiempo!!!!!!!!!!!"
                }
            }
        }
    } else if (state == QLatin1String("waiting")) {
        QVERIFY(p.connectionWindow(2, 0));
        pause(500);
    } else if (state == QLatin1String("two players")) {
        screen2 = std::make_unique<VirtualScreen>();
        QVERIFY(screen2->ok());
        dir2 = std::make_unique<QTemporaryDir>();
        QVERIFY(copyRuntime(dir2->path()));
        other = std::make_unique<RealPlayer>(*screen2, dir2->path(), QMap<QString, QString>{{QStringLiteral("TRIBULON_COMM1"), cable->end(1)}});
        QVERIFY(other->up());
        QVERIFY(p.connectionWindow(2, 0));
        QVERIFY(other->connectionWindow(5, 0));
        // "Se estableció la comunicación" on the first, then the set-up and both reveals.
        QVERIFY(screen.waitForWindow(QStringLiteral("Tribulon"), true));
        QVERIFY(screen.key(QStringLiteral("Return")));
        QVERIFY(screen.waitForWindow(QStringLiteral("Tribulon"), false));
        QVERIFY(p.boardRevealed());  // the set-up, then the reveal
        QVERIFY(other->boardRevealed());
    }
    QCOMPARE(p.game.state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(pid_t(p.game.processId()), signal), 0);
    const qint64 limit = qEnvironmentVariableIsSet("ASAN_OPTIONS") ? 10000 : 2000;
    QVERIFY2(p.game.waitForFinished(int(limit) + 3000), "the game did not end");
    const qint64 took = clock.elapsed();
    QCOMPARE(p.game.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.game.exitCode(), 0);
    QVERIFY2(took < limit, qPrintable(QStringLiteral("took %1 ms").arg(took)));
    QVERIFY(!QFileInfo::exists(db + QStringLiteral("-journal")));
    QCOMPARE(integrity(db), QStringLiteral("ok"));
    QVERIFY2(gamedb::checkDatabase(db).isEmpty(), qPrintable(gamedb::checkDatabase(db).join(QLatin1Char('\n'))));
}

void TestSignals::noSessionBusIsStartedForTheGame()
{
    // With no session bus named (no address, none at $XDG_RUNTIME_DIR/bus) the game starts
    // no process to find one, from the title screen to the character window and its sound
    // (libdbus would fork from the game's threads, and in a sanitizer build such a child
    // could hang for good, the game waiting for it); a signal there ends the game.
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!strace.isEmpty(), "strace is missing (scripts/deps.sh installs it)");
    VirtualScreen screen;
    QVERIFY2(screen.ok(), "Xvfb could not start a virtual screen");
    QTemporaryDir dir, runtime;
    QVERIFY(copyRuntime(dir.path()));
    const QString log = dir.filePath(QStringLiteral("procesos.log"));
    QMap<QString, QString> env{{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString()},
                               {QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()}};
    // The leak checker cannot stop a traced program's threads: no leak check here.
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        env[QStringLiteral("ASAN_OPTIONS")] = qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0");
    RealPlayer p(screen, dir.path(), env,
                 {strace, QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log, QStringLiteral("-etrace=process")});
    QVERIFY2(p.up(), "the game did not show its main window");
    QVERIFY(p.menu(menu::kPrimero));
    QVERIFY(p.waitFor(at::aceptarPersonaje, [](const QColor &c) { return c.lightness() > 200; }));
    pause(2500);  // the sound has started (a second after the first paint at the latest) and played

    // The game is the process strace started: its first line.
    const QRegularExpression execve(QStringLiteral("^(\\d+)\\s+execve\\("));
    const QRegularExpressionMatch first = execve.match(QString::fromUtf8(contents(log)));
    QVERIFY2(first.hasMatch(), qPrintable(QString::fromUtf8(contents(log)).left(300)));
    QCOMPARE(::kill(pid_t(first.captured(1).toInt()), SIGINT), 0);
    const qint64 limit = qEnvironmentVariableIsSet("ASAN_OPTIONS") ? 10000 : 2000;
    QVERIFY2(p.game.waitForFinished(int(limit) + 3000), "the game did not end");
    QCOMPARE(p.game.exitCode(), 0);

    // Nothing but threads: no new process, no other program.
    const QStringList calls = QString::fromUtf8(contents(log)).split(QLatin1Char('\n'));
    QStringList started;
    const QRegularExpression newProcess(QStringLiteral("\\s(clone|clone3|fork|vfork)\\("));
    for (qsizetype i = 0; i < calls.size(); ++i)
        if ((calls[i].contains(newProcess) && !calls[i].contains(QLatin1String("CLONE_THREAD")))
            || (i > 0 && calls[i].contains(QLatin1String(" execve("))))
            started << calls[i];
    QVERIFY2(started.isEmpty(), qPrintable(started.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSignals)
#include "tst_signals.moc"
