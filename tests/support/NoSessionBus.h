#pragma once
// Every test that starts the real program gives it no D-Bus session bus: not the bus of
// the desktop the tests may run in (what happens there is no business of a test), and no
// bus started for it either. Without an address, libdbus would start a session bus of its
// own by forking from a program that already runs several threads; in a sanitizer build
// such a child can hang on a lock another thread held at the fork, and the game waits for
// it. "disabled:" names no bus, so a connection fails at once.
#include <QProcessEnvironment>

inline void withoutSessionBus(QProcessEnvironment &env)
{
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
}
