#pragma once
// Window-system settings the program makes before its application object exists.
#include <QtGlobal>

namespace windowsystem {
// On X11, with shared memory, Qt makes a round trip to the X server before it paints over
// a part of the window that it handed over by shared memory and that the server may still
// be reading: for an animation that is every frame, and the reply wakes Qt's X event thread
// as well as the main thread. The title screen's lights idled at three times the cost that
// way (2.6 to 3.5 % of a core against 0.9 % here). Without shared memory the pixels go
// through the connection itself; that costs once, when a large window is painted the first
// time (about 25 ms for a maximized 1280x1024 window under Xvfb), and nothing after. So
// shared memory is left out, unless QT_XCB_NO_MITSHM is already set.
inline void prepare()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
} // namespace windowsystem
