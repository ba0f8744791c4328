// The bare-window baseline of bench/startup.sh and bench/idle.sh: a Qt main window with
// the game's menu, an MDI area and a status bar. Under TRIBULON_EXIT_AFTER_FIRST_PAINT it
// leaves after its first paint as the game does; otherwise it stays until closed. Under
// TRIBULON_PANTALLA_COMPLETA it starts full screen, as the game does when it was left so.
#include "BareWindow.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto window = makeBareWindow();
    if (qEnvironmentVariableIsSet("TRIBULON_EXIT_AFTER_FIRST_PAINT"))
        app.installEventFilter(new ExitAfterFirstPaint(window.get()));
    if (qEnvironmentVariableIsSet("TRIBULON_PANTALLA_COMPLETA"))
        window->showFullScreen();
    else
        window->showMaximized();
    return app.exec();
}
