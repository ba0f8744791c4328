// The play area at any size: every window and control grows and shrinks with the main
// window by one factor, centred, text at the scaled size and pictures drawn from their
// source; the windows keep speaking logical pixels; the accessibility tree tells where
// each object is drawn; the main window comes back as it was left, however the program
// ended, and full screen goes back to what was before it.
#include "single/PlaySteps.h"
#include "support/Cable.h"
#include "support/TestGame.h"
#include "support/TwoPlayers.h"

#include "data/PictureList.h"
#include "game/frmRespuesta.h"
#include "group/ControladorGrupo.h"
#include "group/frmFinalGrupo.h"
#include "group/frmJuegoGrupo.h"
#include "group/frmPreguntaGrupo.h"
#include "group/frmUnirse.h"
#include "platform/Ajustes.h"
#include "platform/Escala.h"
#include "platform/Pictures.h"
#include "setup/frmPersonajes.h"
#include "shell/TitleScreen.h"
#include "shell/WorkArea.h"
#include "single/ControladorSencillo.h"
#include "single/frmJuegoSencillo.h"
#include "single/frmPregunta.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestEscala : public QObject {
    Q_OBJECT
private slots:
    void playAreaFitsAndIsCentred_data();
    void playAreaFitsAndIsCentred();
    void everyControlFollowsTheScale();
    void scalingBackAndForthLeavesNoTrace();
    void accessibilityTellsWhereThingsAreDrawn();
    void picturesAreDrawnFromTheirSource();
    void mainWindowComesBackAsLeft_data();
    void mainWindowComesBackAsLeft();
    void everyWayOutKeepsTheWindow_data();
    void everyWayOutKeepsTheWindow();
    void fullScreenGoesBackToWhatWasBefore_data();
    void fullScreenGoesBackToWhatWasBefore();
};

namespace {
frmJuegoSencillo *board(TestGame &g)
{
    if (!g.steps({QStringLiteral("iniciar"), QStringLiteral("aceptar")}))
        return nullptr;
    frmJuegoSencillo *b = g.mdi().find<frmJuegoSencillo>();
    while (b && !b->revelado())
        b->tmrmuestra_Timer();
    return b;
}
// A whole group game of two players (keys Q and P) in which nobody presses: its final window.
frmFinalGrupo *groupGameToItsEnd(TestGame &g)
{
    MDITribulon &m = g.mdi();
    m.mnuJuegoGrupo->trigger();
    ControladorGrupo *c = m.juegoEnGrupo();
    for (int key : {Qt::Key_Q, Qt::Key_P}) {
        frmUnirse *u = m.find<frmUnirse>();
        if (!u)
            return nullptr;
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(u, &e);
        u->cmdAceptar_Click();
    }
    c->empezarJuego();
    frmJuegoGrupo *b = m.find<frmJuegoGrupo>();
    if (!b)
        return nullptr;
    for (int i = 0; i < BoardWindow::kPasosDelReparto; ++i)
        b->tmrmuestra_Timer();
    for (int k = 0; k < 30; ++k) {
        b->cmdpregunta_Click(k);
        frmPreguntaGrupo *q = m.find<frmPreguntaGrupo>();
        if (!q)
            return nullptr;
        q->tmrRespuestas_Timer();
        // Nobody presses: the question closes by itself.
        for (int waited = 0; waited < 30000 && m.find<frmPreguntaGrupo>(); waited += 500)
            g.clock()->advance(500);
    }
    return m.find<frmFinalGrupo>();
}

} // namespace

void TestEscala::playAreaFitsAndIsCentred_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("area");
    // Width-limited and height-limited, larger and smaller than the layout; half is the least.
    QTest::newRow("800 x 554, the layout") << QSize(800, 554) << 1.0 << QRect(0, 0, 800, 554);
    QTest::newRow("1920 x 1050, high") << QSize(1920, 1050) << 1050.0 / 554 << QRect(202, 0, 1516, 1050);
    QTest::newRow("1600 x 2000, narrow") << QSize(1600, 2000) << 2.0 << QRect(0, 446, 1600, 1108);
    QTest::newRow("3840 x 2120, 4K") << QSize(3840, 2120) << 2120.0 / 554 << QRect(389, 0, 3061, 2120);
    QTest::newRow("200 x 100, tiny") << QSize(200, 100) << 0.5 << QRect(0, 0, 400, 277);
}

void TestEscala::playAreaFitsAndIsCentred()
{
    // The largest scale that fits keeps the proportions and centres the area; a tiny window starts it at the corner.
    QFETCH(QSize, available);
    QFETCH(double, scale);
    QFETCH(QRect, area);
    QCOMPARE(escala::ajustar(available), scale);
    QCOMPARE(escala::escalar(QRect(0, 0, escala::kAncho, escala::kAlto), scale).size(), area.size());
    WorkArea stage(nullptr);
    QWidget cover;
    stage.setCover(&cover);
    stage.resize(available);
    stage.show();
    QCOMPARE(stage.escala(), scale);
    QCOMPARE(stage.playRect(), area);
    QCOMPARE(stage.area()->geometry(), area);
    QCOMPARE(cover.geometry(), area);  // the title screen covers the play area
    // Room kept for the status bar: the play area keeps its size when the bar comes.
    stage.setReserva(25);
    QCOMPARE(stage.escala(), std::max(0.5, std::min(available.width() / 800.0, available.height() / 579.0)));
    stage.fijarEscala(1.0);
    QCOMPARE(stage.playRect().size(), QSize(800, 554));
}

void TestEscala::everyControlFollowsTheScale()
{
    // At scale 2 a control's rectangle and font are twice their logical ones, and a window's place is still told in logical pixels.
    TestGame g;
    frmJuegoSencillo *b = board(g);
    QVERIFY(b);
    const QRect button = b->cmdpregunta[7]->geometry();
    const double points = b->cmdpregunta[7]->font().pointSizeF();
    const QSize client = b->size();
    g.mdi().fijarEscala(2.0);
    QCOMPARE(b->cmdpregunta[7]->geometry(), QRect(button.topLeft() * 2, button.size() * 2));
    QCOMPARE(b->cmdpregunta[7]->font().pointSizeF(), points * 2);
    QCOMPARE(b->size(), client * 2);
    QCOMPARE(b->position(), QPoint(0, 0));
    // A window opened at the new scale is laid out at it from the start.
    ControladorSencillo *j = g.mdi().juegoSencillo();
    QVERIFY(j->partida().elegir(0, 4));
    frmPregunta *q = g.mdi().find<frmPregunta>();
    QVERIFY(q);
    QCOMPARE(q->lblPregunta->geometry(), QRect(80, 96, 818, 66));
    QCOMPARE(q->lblPregunta->font().pointSizeF(), 8.25 * 2);
    QCOMPARE(q->position(), QPoint(66, 66));
    QCOMPARE(q->subWindow()->pos(), QPoint(132, 132));
    // The title screen's lamps are drawn where the scale puts them.
    const TitleScreen &t = g.mdi().title();
    QCOMPARE(t.cmdSonido->geometry(), QRect(1440, 912, 50, 50));
}

void TestEscala::scalingBackAndForthLeavesNoTrace()
{
    // Scaled again and again, every control comes back to its logical rectangle and font exactly, and a moved window keeps its place.
    TestGame g;
    frmJuegoSencillo *b = board(g);
    QVERIFY(b);
    QList<QRect> before;
    QList<double> fonts;
    const auto widgets = b->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        before << w->geometry();
        fonts << w->font().pointSizeF();
    }
    for (double s : {1.37, 2.61, 0.73, 1.0 / 3, 1.9, 1.0})
        g.mdi().fijarEscala(s);
    for (int i = 0; i < widgets.size(); ++i) {
        QCOMPARE(widgets[i]->geometry(), before[i]);
        QCOMPARE(widgets[i]->font().pointSizeF(), fonts[i]);
    }
    b->moveTo(40, 20);
    g.mdi().fijarEscala(1.5);
    QCOMPARE(b->subWindow()->pos(), QPoint(60, 30));
    QCOMPARE(b->position(), QPoint(40, 20));
}

void TestEscala::accessibilityTellsWhereThingsAreDrawn()
{
    // At any scale each object's accessible rectangle is where it is drawn, and a click at its centre lands on it.
    TestGame g;
    g.mdi().show();
    frmJuegoSencillo *b = board(g);
    QVERIFY(b);
    g.mdi().fijarEscala(1.75);
    QVERIFY(g.mdi().juegoSencillo()->partida().elegir(0, 2));
    frmPregunta *q = g.mdi().find<frmPregunta>();
    QVERIFY(q);
    QApplication::processEvents();
    int checked = 0;
    for (QWidget *w : q->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->rect(), QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
        if (auto *l = qobject_cast<QLabel *>(w)) {
            QCOMPARE(a->text(QAccessible::Name), l->text());
            ++checked;
        }
    }
    QVERIFY(checked >= 6);  // the title, the question, four answers, the keys
    // A click at the accessible centre of the third answer button answers with it.
    QAccessibleInterface *third = QAccessible::queryAccessibleInterface(q->cmdRes[2]);
    QCOMPARE(third->text(QAccessible::Name), QStringLiteral("Respuesta 3"));
    const int correcta = g.mdi().juegoSencillo()->partida().abierta()->ranuraCorrecta;
    const QPoint centre = q->mapFromGlobal(third->rect().center());
    QCOMPARE(q->childAt(centre), q->cmdRes[2]);
    QTest::mouseClick(q->cmdRes[2], Qt::LeftButton, {}, q->cmdRes[2]->mapFrom(q, centre));
    QCOMPARE(g.mdi().juegoSencillo()->partida().total(0), correcta == 2 ? 300 : -300);
}

void TestEscala::picturesAreDrawnFromTheirSource()
{
    // A picture shown larger is rendered from its SVG at that size (the same object each time), not a stretched bitmap.
    TestGame g;
    PictureList fotos(media::List::Personajes);
    const QPixmap &own = fotos.pic(3);
    const QSize twice = own.size() * 2;
    const QPixmap drawn = pictures::atSize(own, twice);
    QCOMPARE(drawn.size(), twice);
    QCOMPARE(pictures::atSize(own, twice).cacheKey(), drawn.cacheKey());
    const QImage stretched = own.scaled(twice, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
    QVERIFY(drawn.toImage().convertToFormat(stretched.format()) != stretched);
    // A picture of no list is scaled, the best that can be done.
    QPixmap plain(10, 10);
    plain.fill(Qt::red);
    QCOMPARE(pictures::atSize(plain, QSize(20, 20)).size(), QSize(20, 20));
}

void TestEscala::mainWindowComesBackAsLeft_data()
{
    QTest::addColumn<QString>("saved");  // the settings file as found
    QTest::addColumn<int>("expected");   // Qt::WindowState
    QTest::addColumn<QRect>("geometry"); // for a normal window
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect good(screen.x() + 50, screen.y() + 40, 640, 480);
    auto normal = [](const QRect &r) {
        return QStringLiteral("[ventana]\nestado=normal\ngeometria=@Rect(%1 %2 %3 %4)\n").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QTest::newRow("first time") << QString() << int(Qt::WindowMaximized) << QRect();
    QTest::newRow("full screen") << QStringLiteral("[ventana]\nestado=completa\n") << int(Qt::WindowFullScreen) << QRect();
    QTest::newRow("maximised") << QStringLiteral("[ventana]\nestado=maximizada\n") << int(Qt::WindowMaximized) << QRect();
    QTest::newRow("its size and place") << normal(good) << int(Qt::WindowNoState) << good;
    QTest::newRow("off every screen") << normal(QRect(-20000, -20000, 800, 600)) << int(Qt::WindowMaximized) << QRect();
    QTest::newRow("10 x 10") << normal(QRect(screen.topLeft(), QSize(10, 10))) << int(Qt::WindowMaximized) << QRect();
    QTest::newRow("100000 x 100000") << normal(QRect(0, 0, 100000, 100000)) << int(Qt::WindowMaximized) << QRect();
    QTest::newRow("a screen that is gone") << normal(QRect(screen.right() + 200, 0, 800, 600)) << int(Qt::WindowMaximized) << QRect();
    QTest::newRow("nonsense") << QStringLiteral("[ventana]\nestado=gigante\ngeometria=@Rect(a b)\n") << int(Qt::WindowMaximized) << QRect();
    QTest::newRow("damaged file") << QString::fromLatin1("\xff\xfe\x00[ventana\n\x01\x02estado=\x80\x81\n[[[", 20) << int(Qt::WindowMaximized) << QRect();
}

void TestEscala::mainWindowComesBackAsLeft()
{
    // Full screen, maximised or its size and place come back; anything absurd or damaged starts maximised and is written anew.
    QFETCH(QString, saved);
    QFETCH(int, expected);
    QFETCH(QRect, geometry);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tribulon.conf"));
    if (!saved.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(saved.toLatin1());
    }
    auto settings = ajustes::abrir(file);
    QCOMPARE(settings->status(), QSettings::NoError);
    TestGame g;
    g.platform().settings = settings.get();
    g.mdi().mostrarComoSeDejo();
    QCOMPARE(int(g.mdi().windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)), expected);
    if (geometry.isValid())
        QCOMPARE(g.mdi().geometry(), geometry);
    QCOMPARE(g.mdi().mnuJuegoPantallaCompleta->isChecked(), expected == int(Qt::WindowFullScreen));
    // F11 switches, and what is written reads back as it is now.
    g.mdi().mnuJuegoPantallaCompleta->trigger();
    const bool full = g.mdi().isFullScreen();
    QCOMPARE(full, expected != int(Qt::WindowFullScreen));
    settings.reset();
    auto again = ajustes::abrir(file);
    QCOMPARE(again->status(), QSettings::NoError);
    QCOMPARE(ajustes::leerVentana(*again).ventana, full ? ajustes::Ventana::PantallaCompleta : ajustes::Ventana::Maximizada);
    g.platform().settings = nullptr;
}

void TestEscala::everyWayOutKeepsTheWindow_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("menu Salir") << "menu";
    QTest::newRow("the close box") << "close";
    QTest::newRow("single-player final window's Salir") << "single";
    QTest::newRow("two-computer final window's Salir") << "duo";
    QTest::newRow("group final window's Salir") << "group";
}

void TestEscala::everyWayOutKeepsTheWindow()
{
    // However the program ends, the window's size and place as they stand then are what the next start shows.
    QFETCH(QString, way);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tribulon.conf"));
    auto settings = ajustes::abrir(file);
    Cable cable;
    std::unique_ptr<TwoPlayers> duo;
    std::unique_ptr<TestGame> own;
    if (way == QLatin1String("duo"))
        duo = std::make_unique<TwoPlayers>(cable);
    else
        own = std::make_unique<TestGame>();
    TestGame &g = duo ? duo->game(0) : *own;
    g.platform().settings = settings.get();
    MDITribulon &m = g.mdi();
    m.mostrarComoSeDejo();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    m.showNormal();
    m.setGeometry(QRect(screen.x() + 30, screen.y() + 20, 700, 500));

    FinalWindow *f = nullptr;
    if (way == QLatin1String("single")) {
        f = play::gameEndingWith(g, 400);
    } else if (way == QLatin1String("duo")) {
        int totals[2];
        QVERIFY(duo->connect(0));
        QCOMPARE(duo->playWholeGame(totals), QString());
        f = duo->finalWindow(0);
    } else if (way == QLatin1String("group")) {
        f = groupGameToItsEnd(g);
    }
    // The player moves and sizes the window during the game.
    const QRect moved(screen.x() + 60, screen.y() + 50, 720, 520);
    m.setGeometry(moved);
    QCOMPARE(m.geometry(), moved);
    QVERIFY(!g.quitStatus);
    if (way == QLatin1String("menu")) {
        m.mnuJuegoSalir->trigger();
    } else if (way == QLatin1String("close")) {
        m.close();
    } else {
        QVERIFY(f);
        f->cmdSalir->click();
    }
    QCOMPARE(g.quitStatus, std::optional<int>(0));
    g.platform().settings = nullptr;
    settings.reset();
    auto again = ajustes::abrir(file);
    const ajustes::Estado e = ajustes::leerVentana(*again);
    QCOMPARE(int(e.ventana), int(ajustes::Ventana::Normal));
    QCOMPARE(e.geometria, moved);
}

void TestEscala::fullScreenGoesBackToWhatWasBefore_data()
{
    QTest::addColumn<bool>("maximised");  // before full screen; otherwise normal at its size and place
    QTest::addColumn<bool>("restart");    // the program ends in full screen and starts again
    QTest::newRow("maximised") << true << false;
    QTest::newRow("its size and place") << false << false;
    QTest::newRow("its size and place, across a restart") << false << true;
    QTest::newRow("maximised, across a restart") << true << true;
}

void TestEscala::fullScreenGoesBackToWhatWasBefore()
{
    // Leaving full screen (F11 or Esc) returns to the window as it was before it: maximised, or at its size and place.
    QFETCH(bool, maximised);
    QFETCH(bool, restart);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tribulon.conf"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect normal(screen.x() + 40, screen.y() + 30, 660, 490);
    auto settings = ajustes::abrir(file);
    auto game = std::make_unique<TestGame>();
    game->platform().settings = settings.get();
    game->mdi().mostrarComoSeDejo();
    if (!maximised) {
        game->mdi().showNormal();
        game->mdi().setGeometry(normal);
    }
    game->mdi().mnuJuegoPantallaCompleta->trigger();
    QVERIFY(game->mdi().isFullScreen());
    if (restart) {
        game->mdi().mnuJuegoSalir->trigger();
        game->platform().settings = nullptr;
        game.reset();
        settings.reset();
        settings = ajustes::abrir(file);
        game = std::make_unique<TestGame>();
        game->platform().settings = settings.get();
        game->mdi().mostrarComoSeDejo();
        QVERIFY(game->mdi().isFullScreen());
    }
    MDITribulon &m = game->mdi();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&m, &esc);
    QVERIFY(!m.isFullScreen());
    QVERIFY(!m.mnuJuegoPantallaCompleta->isChecked());
    QCOMPARE(m.isMaximized(), maximised);
    if (!maximised)
        QCOMPARE(m.geometry(), normal);
    // What is written is the window as it is now.
    game->platform().settings = nullptr;
    settings.reset();
    auto again = ajustes::abrir(file);
    const ajustes::Estado e = ajustes::leerVentana(*again);
    QCOMPARE(int(e.ventana), int(maximised ? ajustes::Ventana::Maximizada : ajustes::Ventana::Normal));
    if (!maximised)
        QCOMPARE(e.geometria, normal);
}

QTEST_MAIN(TestEscala)
#include "tst_escala.moc"
