// Tribulon: a quiz game for one player, or two players on two computers joined by a
// serial cable.
#include "data/GameDatabase.h"
#include "data/Media.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/QtTranslations.h"
#include "platform/Sound.h"
#include "shell/MDITribulon.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tribulon"));
    // Qt's own texts in Spanish, before any window is made.
    QTranslator qtSpanish;
    qttranslations::installSpanish(qtSpanish);
    media::ensureResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tribulon.svg")));
    fonts::install();

    QtDialogs dialogs;
    const QString folder = paths::programFolder();
    auto db = openGameDatabase(folder, dialogs);
    if (!db)
        return 1;

    SdlSoundSystem sound;
    Random random = Random::fromClock();
    Platform platform{dialogs, sound, random, folder, [](int status) { QCoreApplication::exit(status); }};
    MDITribulon window(platform, std::move(db));
    dialogs.setParent(&window);
    // Maximized; the geometry also holds where no window manager maximizes for us.
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
