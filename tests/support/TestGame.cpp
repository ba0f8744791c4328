/*
 * Builds one game in a temporary folder. It copies the given database, or the built one, to
 * Tablas/Juego.db, assembles a Platform from the test's fakes, random generator and clock, and
 * opens the 1024×768 main window on that database. steps() then drives the window's menus by name.
 */
#include "support/TestGame.h"

#include "platform/ServidorDeTelefonos.h"
#include "support/Loopback.h"

#include "platform/Fonts.h"
#include "setup/frmPersonajes.h"

#include <QDir>
#include <QFile>
#include <QtTest>

TestGame::TestGame(std::uint64_t seed, const QString &database, Transports *transports, VirtualClock *clock, Tiempo tiempo)
    : random(seed)
    , m_clock(tiempo == Tiempo::Real ? nullptr : clock ? clock : &m_ownClock)
{
    fonts::install();
    QDir(m_dir.path()).mkpath(QStringLiteral("Tablas"));
    const QString db = databasePath();
    if (database.isEmpty())
        copyBuiltDatabase(db);
    else
        QFile::copy(database, db);
    // No packs of the computer: the game sees only those the test adds.
    m_platform = std::make_unique<Platform>(
        Platform{dialogs, sound, random, m_dir.path(), [this](int s) { quitStatus = s; }, transports, m_clock, &files, QString()});
    m_platform->mandos = [this] { return mandos.fuente(); };
    // The flag is read when the factory is called, not when it is installed, so a test may set it
    // any time before the group game starts.
    m_platform->telefonos = [this]() -> std::unique_ptr<Telefonos> {
        // One system clock, shared by every TestGame, serves the real-time case.
        static SystemClock reloj;
        if (!telefonos)
            return nullptr;
        return std::make_unique<ServidorDeTelefonos>(ConfigTelefonos{freePort(), true}, m_clock ? static_cast<Clock &>(*m_clock) : reloj);
    };
    auto gdb = std::make_unique<GameDatabase>();
    QString error;
    // A database that cannot be opened aborts the whole test run.
    if (!gdb->open(db, &error))
        qFatal("cannot open %s: %s", qPrintable(db), qPrintable(error));
    m_mdi = std::make_unique<MDITribulon>(*m_platform, std::move(gdb));
    m_mdi->resize(1024, 768);
    m_mdi->fijarEscala(1.0);  // the tests speak the windows' logical pixels
}

TestGame::~TestGame()
{
    // The window goes first, while the platform, the fakes and the temporary folder it uses still
    // exist.
    m_mdi.reset();
}

bool TestGame::steps(const QStringList &steps)
{
    MDITribulon &m = mdi();
    for (const QString &s : steps) {
        if (s == QLatin1String("iniciar"))
            m.mnuJuegoIniciar->trigger();
        else if (s == QLatin1String("red"))
            m.mnuJuegoRed->trigger();
        else if (s == QLatin1String("ayuda"))
            m.mnuAyudaAyuda->trigger();
        else if (s == QLatin1String("acerca"))
            m.mnuAyudaAcercade->trigger();
        else if (s == QLatin1String("aceptar")) {
            frmPersonajes *p = m.find<frmPersonajes>();
            if (!p)
                return false;
            // Index 2 is the third character; the click handler runs before accept, as a player's
            // pick would.
            p->cboPersonajes->setCurrentIndex(2);
            p->cboPersonajes_Click();
            p->cmdAceptar_Click();
        } else {
            // An unknown step stops at once, with the earlier steps already taken.
            return false;
        }
    }
    return true;
}

QString TestGame::databasePath() const
{
    return m_dir.path() + QStringLiteral("/Tablas/Juego.db");
}
