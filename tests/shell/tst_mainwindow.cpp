// The main window: start-up, menu states, title screen lights and music switch, help and
// About windows, and two complete games in one process.
#include "support/TestGame.h"

#include "shell/MDITribulon.h"
#include "shell/TitleScreen.h"
#include "shell/frmAyuda.h"
#include "shell/frmacerca.h"
#include "setup/frmPersonajes.h"
#include "single/frmJuegoSencillo.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QtTest>

namespace {
// Where the style draws the close box in a child window's title bar.
QPoint closeBoxCenter(QMdiSubWindow *sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.text = sub->windowTitle();
    const int border = 4;
    opt.rect = QRect(border, border, sub->width() - 2 * border,
                     sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub) - border);
    const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
    if (box.isEmpty() || sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, box.center(), sub)
                             != QStyle::SC_TitleBarCloseButton)
        return QPoint(-1, -1);
    return box.center();
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUp();
    void lampsRunOneLapIn104Ticks();
    void lampPathThroughTheBottomLeftCorner();
    void cornerLightsStepByIdentity();
    void lightsKeepTheirSpeedOnTheSharedClock();
    void musicSwitchClosesThenReopens();
    void menuStates_data();
    void menuStates();
    void titleScreenEndsForGood_data();
    void titleScreenEndsForGood();
    void helpWindow();
    void helpWindowCloses_data();
    void helpWindowCloses();
    void aboutWindow();
    void showingTwiceLoadsOnce();
    void salirEndsAtOnce();
    void twoGamesInOneProcess();
};

void TestMainWindow::startUp()
{
    // At start the main window shows the title screen with its lights and music, the menu as set, no game.
    TestGame g;
    MDITribulon &m = g.mdi();
    QCOMPARE(m.windowTitle(), QStringLiteral("Tribulon¡"));
    QVERIFY(!m.staJuego->isVisibleTo(&m));
    QCOMPARE(m.title().geometry(), m.workArea()->geometry());  // over the play area
    QVERIFY(m.title().tmrLuz.isActive());
    QVERIFY(m.title().tmrLuz2.isActive());
    QCOMPARE(m.title().tmrLuz.interval(), 10);
    QCOMPARE(m.title().tmrLuz2.interval(), 50);
    QVERIFY(framerate::clockRunning());
    QCOMPARE(m.title().cmdSonido->toolTip(), QStringLiteral("Apagar Música"));
    QCOMPARE(m.title().cmdSonido->accessibleName(), QStringLiteral("Apagar Música"));
    QCOMPARE(m.title().cmdSonido->geometry(), QRect(720, 456, 25, 25));
    QCOMPARE(m.title().imgPrincipal->geometry(), QRect(40, 24, 713, 473));
    QCOMPARE(m.title().imgPrincipal->picture().cacheKey(),
             m.title().imlbase.pic(QStringLiteral("presentacion"), QSize(713, 473)).cacheKey());
    QCOMPARE(m.title().litLamp(), 0);
    // The title music: file set, then open and play.
    QCOMPARE(g.sound.log, QStringList({g.folder() + QStringLiteral("\\Musica\\Presentacion.mid|open"),
                                       g.folder() + QStringLiteral("\\Musica\\Presentacion.mid|Play")}));
    QCOMPARE(m.tablas().personajes(24).size(), size_t(24));
    QVERIFY(!m.juegoSencillo() && !m.juegoEnRed());
    QVERIFY(!m.bolRed());
}

void TestMainWindow::lampsRunOneLapIn104Ticks()
{
    // The title lamps' light goes once round the 104 lamps in 104 ticks.
    TestGame g;
    TitleScreen &t = g.mdi().title();
    for (int i = 1; i <= 104; ++i) {
        t.tmrLuz_Timer();
        int lit = 0;
        for (Lamp *l : t.shpLuz)
            lit += l->isLit() ? 1 : 0;
        QCOMPARE(lit, 1);
        QCOMPARE(t.litLamp(), i % 104);
    }
    QCOMPARE(t.shpLuz[0]->fill(), QColor(255, 255, 0));
    QCOMPARE(t.shpLuz[1]->fill(), QColor(0, 0, 0));
    // And the screen shows them so.
    const QImage shown = t.grab().toImage();
    QCOMPARE(QColor(shown.pixel(t.shpLuz[0]->geometry().center())), QColor(255, 255, 0));
    QCOMPARE(QColor(shown.pixel(t.shpLuz[1]->geometry().center())), QColor(0, 0, 0));
}

void TestMainWindow::lampPathThroughTheBottomLeftCorner()
{
    // The light passes the bottom-left corner and goes on up the left side.
    TestGame g;
    TitleScreen &t = g.mdi().title();
    for (int i = 0; i < 82; ++i)
        t.tmrLuz_Timer();
    QCOMPARE(t.litLamp(), 82);
    QCOMPARE(t.shpLuz[82]->pos(), QPoint(40, 504));
    const QList<QPoint> expected = {{16, 480}, {16, 504}, {16, 456}};
    for (const QPoint &p : expected) {
        t.tmrLuz_Timer();
        QCOMPARE(t.shpLuz[size_t(t.litLamp())]->pos(), p);
    }
    // The corners of the ring and the edges' ends.
    QCOMPARE(TitleScreen::lampPosition(0), QPoint(16, 0));
    QCOMPARE(TitleScreen::lampPosition(31), QPoint(760, 0));
    QCOMPARE(TitleScreen::lampPosition(32), QPoint(760, 24));
    QCOMPARE(TitleScreen::lampPosition(52), QPoint(760, 504));
    QCOMPARE(TitleScreen::lampPosition(53), QPoint(736, 504));
    QCOMPARE(TitleScreen::lampPosition(103), QPoint(16, 24));
    for (int n = 0; n < 104; ++n)
        QCOMPARE(t.shpLuz[size_t(n)]->size(), QSize(17, 17));
}

void TestMainWindow::cornerLightsStepByIdentity()
{
    // The corner lights find their next frame by the picture on show.
    TestGame g;
    TitleScreen &t = g.mdi().title();
    auto shown = [&] { return t.imlLuz2.numberOf(t.imgLuz2[0]->picture(), 1, 4); };
    QCOMPARE(shown(), 1);
    for (int expected : {2, 3, 4, 1, 2}) {
        t.tmrLuz2_Timer();
        QCOMPARE(shown(), expected);
        QCOMPARE(t.imgLuz2[1]->picture().cacheKey(), t.imgLuz2[0]->picture().cacheKey());
    }
    // A picture that is no frame (even one that looks the same) continues with frame 1.
    t.imgLuz2[0]->setPicture(t.imlLuz2.pic(3).copy());
    t.tmrLuz2_Timer();
    QCOMPARE(shown(), 1);
    t.imgLuz2[0]->setPicture(QPixmap());
    t.tmrLuz2_Timer();
    QCOMPARE(shown(), 1);
}

void TestMainWindow::lightsKeepTheirSpeedOnTheSharedClock()
{
    // Driven by the shared animation clock, the running light still moves a lamp every 10 ms and the
    // corner lights a frame every 50 ms.
    qint64 now = 0;
    framerate::setClock([&now] { return now; });
    {
        TestGame g;
        TitleScreen &t = g.mdi().title();
        auto corner = [&] { return t.imlLuz2.numberOf(t.imgLuz2[0]->picture(), 1, 4); };
        QCOMPARE(t.litLamp(), 0);
        QCOMPARE(corner(), 1);
        // A whole lap of 104 lamps in 1.04 s, and on.
        while (now < 1200) {
            now += framerate::kClockMs;
            framerate::clockTick();
            QCOMPARE(t.litLamp(), int(now / 10 % 104));
            QCOMPARE(corner(), int(now / 50 % 4) + 1);
        }
    }
    framerate::setClock({});
}

void TestMainWindow::musicSwitchClosesThenReopens()
{
    // The music switch closes the title music, and opens and plays it again.
    TestGame g;
    TitleScreen &t = g.mdi().title();
    g.sound.log.clear();
    t.cmdSonido->click();
    QCOMPARE(g.sound.commandsFor(QStringLiteral("Presentacion.mid")), QStringList({QStringLiteral("Close")}));
    QCOMPARE(t.cmdSonido->toolTip(), QStringLiteral("Prender Música"));
    QCOMPARE(t.cmdSonido->picture().cacheKey(), t.imlbase.pic(QStringLiteral("musica")).cacheKey());
    t.cmdSonido->click();
    QCOMPARE(g.sound.commandsFor(QStringLiteral("Presentacion.mid")),
             QStringList({QStringLiteral("Close"), QStringLiteral("open"), QStringLiteral("Play")}));
    QCOMPARE(t.cmdSonido->toolTip(), QStringLiteral("Apagar Música"));
    QVERIFY(t.musicOn());
}

// Menu states through a run: which of the four game items are shown and enabled.
void TestMainWindow::menuStates_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");  // Iniciar, Reiniciar, Red, Puntajes: shown/enabled flags
    QTest::newRow("program start") << QStringList() << QStringLiteral("S+ H S+ S-");
    QTest::newRow("after Iniciar Juego") << QStringList{"iniciar"} << QStringLiteral("H S- S+ S+");
    QTest::newRow("single-player board loaded") << QStringList{"iniciar", "aceptar"} << QStringLiteral("H S+ S+ S+");
    QTest::newRow("after Iniciar juego en red") << QStringList{"red"} << QStringLiteral("S+ H S+ S+");
    QTest::newRow("red during a game") << QStringList{"iniciar", "aceptar", "red"} << QStringLiteral("S+ H S+ S+");
    QTest::newRow("help first") << QStringList{"ayuda"} << QStringLiteral("S+ H S+ S-");
    QTest::newRow("red, then Iniciar Juego") << QStringList{"red", "iniciar"} << QStringLiteral("H S- S+ S+");
}

void TestMainWindow::menuStates()
{
    // Each menu command leaves the menu items shown and enabled as set.
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    TestGame g;
    MDITribulon &m = g.mdi();
    QVERIFY(g.steps(steps));
    // A hidden item cannot be chosen, whatever its enabled state.
    auto state = [](QAction *a) {
        return a->isVisible() ? QStringLiteral("S") + (a->isEnabled() ? QLatin1Char('+') : QLatin1Char('-')) : QStringLiteral("H");
    };
    const QString actual = QStringList{state(m.mnuJuegoIniciar), state(m.mnuJuegoReiniciarJuego), state(m.mnuJuegoRed),
                                       state(m.mnuJuegoPuntajes)}.join(QLatin1Char(' '));
    QCOMPARE(actual, expected);
    QVERIFY(m.mnuJuegoSalir->isEnabled() && m.mnuAyudaAyuda->isEnabled() && m.mnuAyudaAcercade->isEnabled());
}

void TestMainWindow::titleScreenEndsForGood_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Iniciar Juego") << "iniciar";
    QTest::newRow("Iniciar juego en red") << "red";
    QTest::newRow("Ayuda") << "ayuda";
    QTest::newRow("Acerca de..") << "acerca";
}

void TestMainWindow::titleScreenEndsForGood()
{
    // Once a menu command has ended the title screen, it does not come back.
    QFETCH(QString, command);
    TestGame g;
    MDITribulon &m = g.mdi();
    m.title().cmdSonido->click();  // music already off: closing again is harmless
    g.sound.log.clear();
    QVERIFY(g.steps({command}));
    QCOMPARE(g.sound.commandsFor(QStringLiteral("Presentacion.mid")), QStringList({QStringLiteral("close")}));
    QVERIFY(!m.title().tmrLuz.isActive());
    QVERIFY(!m.title().tmrLuz2.isActive());
    QVERIFY(!m.title().isVisibleTo(&m));
    QVERIFY(!m.title().cmdSonido->isEnabled());
    // Another command never brings it back.
    m.mnuAyudaAcercade->trigger();
    QVERIFY(!m.title().isVisibleTo(&m));
    QVERIFY(!m.title().tmrLuz.isActive());
}

void TestMainWindow::helpWindow()
{
    // The help window: caption, place and size, and the help text line by line: what happens
    // after a damaged message on the line, the versions of the questions, phones, and the packs.
    TestGame g;
    g.mdi().mnuAyudaAyuda->trigger();
    frmAyuda *h = g.mdi().find<frmAyuda>();
    QVERIFY(h);
    QCOMPARE(h->windowTitle(), QStringLiteral("Ayuda"));
    QCOMPARE(h->subWindow()->size(), QSize(379, 325));
    QCOMPARE(h->position(), QPoint(0, 0));
    const QString text = frmAyuda::helpText();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines[0], QStringLiteral("TRIBULON!"));
    QVERIFY(lines[1].isEmpty() && lines[7].isEmpty());
    QCOMPARE(lines[3], QStringLiteral("Windows 98, ME, XP (recomendado)"));
    QVERIFY(lines[12].endsWith(QStringLiteral("contestar la pregunta. Cuando un jugador obtiene el turno, de la pantalla del otro "
                                              "jugador desaparece la pregunta y no se le permite seleccionar nada hasta que el "
                                              "jugador en turno conteste. Si el jugador en turno contesta bien la pregunta puede "
                                              "seleccionar otra pregunta sino, el turno pasa a ser del segundo jugador y este es "
                                              "el que seleccionara.")));
    // What happens after a damaged message on the line.
    QVERIFY(lines[13].contains(QStringLiteral("avisa a los dos jugadores que la comunicación falló")));
    // What the two computers check of each other's questions, over each way of joining them.
    QCOMPARE(lines[14], QStringLiteral("Las dos computadoras deben tener la misma versión de las preguntas del juego, porque "
                                       "entre ellas sólo viajan números de categoría y de pregunta. Por la red local, antes de "
                                       "empezar, el juego compara las dos versiones y, si son distintas, lo dice en las dos "
                                       "computadoras. Por el cable serie no se pueden comparar: el juego sólo comprueba que "
                                       "cada número que recibe exista en su propia base de datos."));
    // The group game, and which buttons of a controller answer.
    QVERIFY(lines[15].contains(QStringLiteral("los botones 1, 2, 3 y 4 del mando son las respuestas A, B, C y D")));
    // Phones as buzzers: how they join, and the port to open in a firewall.
    QVERIFY(lines[16].startsWith(QStringLiteral("TELÉFONOS:")) && lines[16].contains(QStringLiteral("código QR"))
            && lines[16].contains(QStringLiteral("cortafuegos")) && lines[16].contains(QStringLiteral("47811")));
    // The keys, full screen and the time to answer.
    QVERIFY(lines[17].startsWith(QStringLiteral("TECLAS:")) && lines[17].contains(QStringLiteral("F11")));
    QVERIFY(lines[18].startsWith(QStringLiteral("OPCIONES:")) && lines[18].contains(QStringLiteral("no entra en la tabla de posiciones")));
    // The player's packs stay on this computer.
    QCOMPARE(lines[19], QStringLiteral("Los paquetes de preguntas propias (Juego, Preguntas…) son para una sola computadora: el "
                                       "juego en red usa sólo las preguntas del juego, porque la otra computadora no tiene esos "
                                       "paquetes."));
    QVERIFY(!text.endsWith(QStringLiteral("\r\n")));
    QCOMPARE(h->txtAyuda->toPlainText(), lines.join(QLatin1Char('\n')));
    QCOMPARE(h->txtAyuda->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(h->txtAyuda->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestMainWindow::helpWindowCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "box";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Ctrl+F4") << "ctrlf4";
}

void TestMainWindow::helpWindowCloses()
{
    // The help window offers a close box, and Esc and Ctrl+F4 close it as the box does.
    QFETCH(QString, how);
    TestGame g;
    MDITribulon &m = g.mdi();
    m.QWidget::show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    m.mnuAyudaAyuda->trigger();
    frmAyuda *h = m.find<frmAyuda>();
    QVERIFY(h);
    QMdiSubWindow *sub = h->subWindow();
    QVERIFY(sub->windowFlags() & Qt::WindowCloseButtonHint);
    h->txtAyuda->setFocus();
    if (how == QLatin1String("box")) {
        const QPoint box = closeBoxCenter(sub);
        QVERIFY2(box != QPoint(-1, -1), "the title bar draws no close box");
        // The title bar picks the button under the pointer when it moves there.
        QMouseEvent move(QEvent::MouseMove, box, sub->mapToGlobal(box), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(sub, &move);
        QTest::mouseClick(sub, Qt::LeftButton, {}, box);
    } else if (how == QLatin1String("esc")) {
        QTest::keyClick(h->txtAyuda, Qt::Key_Escape);
    } else {
        QTest::keyClick(h->txtAyuda, Qt::Key_F4, Qt::ControlModifier);
    }
    QVERIFY(!m.find<frmAyuda>());
    QVERIFY(!sub->isVisible());
    // Opened again, it loads afresh.
    m.mnuAyudaAyuda->trigger();
    QVERIFY(m.find<frmAyuda>());
    QVERIFY(m.find<frmAyuda>()->subWindow()->isVisible());
}

void TestMainWindow::aboutWindow()
{
    // The About window: its caption, place, size, logo, texts and button.
    TestGame g;
    MDITribulon &m = g.mdi();
    m.mnuAyudaAcercade->trigger();
    frmacerca *a = m.find<frmacerca>();
    QVERIFY(a);
    QCOMPARE(a->windowTitle(), QStringLiteral("acerca de..."));
    QCOMPARE(a->subWindow()->size(), QSize(727, 526));
    QVERIFY(!(a->subWindow()->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(a->lbl1->text().split(QLatin1Char('\n')).first(), QStringLiteral("Tribulon"));
    QCOMPARE(a->lbl1->text().split(QLatin1Char('\n')).size(), 3);
    QVERIFY(a->lbl2->text().contains(QStringLiteral("El equipo de Tribulon")));
    QCOMPARE(a->cmdAceptar->geometry(), QRect(560, 136, 121, 342));
    QCOMPARE(a->cmdAceptar->picture().cacheKey(), a->imlAcerca.pic(QStringLiteral("morra")).cacheKey());
    a->cmdAceptar->click();
    QVERIFY(!m.find<frmacerca>());
    QVERIFY(m.workArea()->subWindowList().isEmpty() || !m.workArea()->subWindowList().first()->isVisible());
}

void TestMainWindow::showingTwiceLoadsOnce()
{
    // Showing an open window brings it to the front as it stands; a closed one loads afresh.
    TestGame g;
    MDITribulon &m = g.mdi();
    m.mnuJuegoIniciar->trigger();
    frmPersonajes *p = m.find<frmPersonajes>();
    p->cboPersonajes->setCurrentIndex(4);
    p->cboPersonajes_Click();
    m.mnuJuegoRed->trigger();  // shows the same window again: no reload
    QCOMPARE(m.find<frmPersonajes>(), p);
    QCOMPARE(p->cboPersonajes->currentIndex(), 4);
    QCOMPARE(p->cboPersonajes->count(), 24);
    QVERIFY(m.bolRed());
    // Unloading a closed window does nothing; a new show loads afresh.
    m.unload<frmJuegoSencillo>();
    m.unload<frmPersonajes>();
    m.unload<frmPersonajes>();
    QVERIFY(!m.find<frmPersonajes>());
    m.mnuJuegoIniciar->trigger();
    QVERIFY(m.find<frmPersonajes>());
    QCOMPARE(m.find<frmPersonajes>()->cboPersonajes->currentIndex(), -1);
}

void TestMainWindow::salirEndsAtOnce()
{
    // "Salir" ends the program at once, without a question.
    TestGame g;
    g.mdi().mnuJuegoSalir->trigger();
    QCOMPARE(g.quitStatus, std::optional<int>(0));
    QVERIFY(g.dialogs.messages.empty());
}

void TestMainWindow::twoGamesInOneProcess()
{
    // Two complete games in one process keep apart.
    TestGame a(1), b(2);
    a.mdi().mnuJuegoIniciar->trigger();
    QVERIFY(a.mdi().find<frmPersonajes>());
    QVERIFY(!b.mdi().find<frmPersonajes>());
    QVERIFY(a.mdi().staJuego->isVisibleTo(&a.mdi()));
    QVERIFY(!b.mdi().staJuego->isVisibleTo(&b.mdi()));
    QVERIFY(b.mdi().title().tmrLuz.isActive());
    QVERIFY(!a.mdi().title().tmrLuz.isActive());
    b.mdi().mnuAyudaAyuda->trigger();
    QVERIFY(b.mdi().find<frmAyuda>());
    QVERIFY(!a.mdi().find<frmAyuda>());
    QVERIFY(a.mdi().baseDeDatos().path() != b.mdi().baseDeDatos().path());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
