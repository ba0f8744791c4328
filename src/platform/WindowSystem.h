#pragma once
// Window-system settings the program makes before its application object exists.
#include <QtGlobal>

namespace windowsystem {
// On X11 every repaint through shared memory costs a completion event that wakes two
// threads; for the title screen's lights (a few small lamps, many times a second) that was
// most of the program's idle cost. Small repaints go cheaper through the connection
// itself, and the game's windows are small, so shared memory is left out unless
// QT_XCB_NO_MITSHM is already set.
inline void prepare()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
} // namespace windowsystem
