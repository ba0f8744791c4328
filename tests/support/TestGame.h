#pragma once
// One complete game for a test: a temporary copy of the real game database and Musica
// folder, fake dialogs and sound, a fixed random seed, a clock the test moves on by hand,
// and the main window.
#include "support/BuiltGame.h"
#include "support/Fakes.h"
#include "support/VirtualClock.h"

#include "platform/Platform.h"
#include "shell/MDITribulon.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

class TestGame {
public:
    // `database` replaces the built game database when given; `transports` gives the game its
    // ways to join another game (none when null); `clock` is the clock of its rules (its own
    // virtual clock when null; Qt's timers for a game that plays in real time).
    enum class Tiempo { Virtual, Real };
    explicit TestGame(std::uint64_t seed = 12345, const QString &database = QString(), Transports *transports = nullptr,
                      VirtualClock *clock = nullptr, Tiempo tiempo = Tiempo::Virtual);
    ~TestGame();

    MDITribulon &mdi() { return *m_mdi; }
    Platform &platform() { return *m_platform; }
    FakeDialogs dialogs;
    FakeSound sound;
    FakeMandos mandos;  // the group game's controllers
    // The group game opens the phones' server (on 127.0.0.1 only, a free port, the game's
    // clock) when set before it starts; no phones otherwise.
    bool telefonos = false;
    // The questions window's file dialogs.
    FakeFileChooser files;
    Random random;
    // The clock of the game's rules (null when it plays in real time).
    VirtualClock *clock() const { return m_clock; }
    std::optional<int> quitStatus;

    QString folder() const { return m_dir.path(); }
    // Menu steps as a player takes them: "iniciar", "red", "ayuda", "acerca", and
    // "aceptar" (pick the third character in the open character window and accept its
    // name). False when a step cannot be taken.
    bool steps(const QStringList &steps);
    QString databasePath() const;

private:
    QTemporaryDir m_dir;
    VirtualClock m_ownClock;
    VirtualClock *m_clock = nullptr;
    std::unique_ptr<Platform> m_platform;
    std::unique_ptr<MDITribulon> m_mdi;
};
