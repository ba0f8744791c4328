// The platform seams: finding files without regard to case, the table cursor over SQLite,
// picture lists, the window registry's life cycle, the random generator and the repaints of
// animations.
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Paths.h"
#include "data/PictureList.h"
#include "platform/Random.h"
#include "platform/TableCursor.h"

#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Runs Qt Test cases over the platform layer: case-insensitive path lookup in a temporary folder,
// TableCursor over a fresh SQLite table, picture lists, the WindowHost form registry, the seeded
// Random generator, and the framerate clock that holds back animation repaints. ProbeForm counts
// its load, activation and unload hooks and starts a timer on load, so registry tests can see
// whether a form is loaded or stopped. CursorFixture builds a five-row scores table per test and
// collects every error the cursor reports. PaintCounter filters paint events so animation tests
// can count repaints per widget and per lamp. The animation tests point framerate::setClock at a
// local variable and reset it with an empty function before returning, because that lambda holds a
// reference that dangles once the test ends.
class ProbeForm : public Form {
public:
    // The timer is only started in Form_Load, so isActive() tells whether the registry loaded the
    // form and has not yet stopped it.
    explicit ProbeForm(WindowHost &h) : Form(h) { timer.setInterval(10); }
    void Form_Load() override { ++loads; timer.start(); }
    void Form_Activate() override { ++activations; }
    void Form_Unload() override { ++unloads; }
    int loads = 0, activations = 0, unloads = 0;
    QTimer timer{this};
};
// A separate type, so the registry, which the tests look up by type, keeps a second window beside
// the ProbeForm.
class OtherForm : public ProbeForm {
public:
    using ProbeForm::ProbeForm;
};

// A scores table with a descending index and a text index, like the honour roll.
struct CursorFixture {
    // Declared before db, so the folder holding t.db outlives the connection; it is removed when
    // the fixture is destroyed.
    QTemporaryDir dir;
    QSqlDatabase db;
    QStringList errors;
    CursorFixture()
    {
        // A named connection, so the destructor can remove it; each test builds its own fixture,
        // so only one "cursor" connection exists at a time.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cursor"));
        db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Record (Jugador TEXT, Puntaje REAL)"));
        // pkRecord orders by score, highest first, and porNombre by player; the tests select the
        // indexes by these names.
        q.exec(QStringLiteral("CREATE INDEX pkRecord ON Record (Puntaje DESC)"));
        q.exec(QStringLiteral("CREATE INDEX porNombre ON Record (Jugador)"));
        // Rows J1 to J5 with scores 100 to 500; for example i = 3 inserts ('J3', 300).
        for (int i = 1; i <= 5; ++i)
            q.exec(QStringLiteral("INSERT INTO Record VALUES ('J%1', %2)").arg(i).arg(i * 100));
    }
    // The handle is cleared before removeDatabase, because Qt expects no QSqlDatabase still using
    // a connection when it is removed.
    ~CursorFixture()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("cursor"));
    }
    std::unique_ptr<TableCursor> cursor()
    {
        // Every cursor shares the fixture's connection, and its error callback appends to errors,
        // so a test can count the reports.
        return std::make_unique<TableCursor>(db, QStringLiteral("Record"), [this](const QString &e) { errors << e; });
    }
    // Walks recordCount rows from the first in the selected index's order and returns them as
    // "player=score". The cursor is left wherever the last moveNext put it.
    QStringList scores(TableCursor &c)
    {
        QStringList out;
        c.moveFirst();
        for (int i = 0; i < c.recordCount(); ++i, c.moveNext())
            out << c.field(QStringLiteral("Jugador")).toString() + QLatin1Char('=') + c.field(QStringLiteral("Puntaje")).toString();
        return out;
    }
};

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void pathsWithoutRegardToCase_data();
    void pathsWithoutRegardToCase();
    void cursorOrdersByTheSelectedIndex();
    void cursorSeeks();
    void cursorReportsReadsWithoutARow();
    void cursorUpdateMovesTheRow();
    void cursorFailedUpdateLeavesTheTable();
    void pictureListGivesTheSameObject();
    void registryLoadsOnceAndBringsToFront();
    void registryUnloadStopsTimersAndReleasesLater();
    void registryWaitsForModalBoxes();
    void closeBoxAsksTheWindow();
    void activationOnlyBetweenWindows();
    void randomDraws();
    void animationsRepaintAtMostOnceAFrame();
    void animationTimersShareOneClock();
    void aClockTickPaintsWhatItChanged();
};

void TestPlatform::pathsWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found");  // relative to the folder; empty when missing
    QTest::newRow("exact") << "\\Musica\\Aplauso.wav" << "/Musica/Aplauso.wav";
    QTest::newRow("other case of the file") << "\\Musica\\Aplauso.Wav" << "/Musica/Aplauso.wav";
    QTest::newRow("other case of folder and file") << "\\MUSICA\\aplauso.WAV" << "/Musica/Aplauso.wav";
    // Ñ in the request matches ñ on disk, so case folding must cover more than ASCII.
    QTest::newRow("non-ASCII name") << "\\Musica\\BAÑO.wav" << "/Musica/Baño.Wav";
    QTest::newRow("forward slashes") << "/musica/panel.wav" << "/Musica/Panel.Wav";
    // A missing file is checked only by showing that the returned path does not exist; its exact
    // text is not fixed.
    QTest::newRow("missing file") << "\\Musica\\Nada.wav" << "";
}

void TestPlatform::pathsWithoutRegardToCase()
{
    QFETCH(QString, asked);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Musica"));
    for (const char *name : {"Aplauso.wav", "Baño.Wav", "Panel.Wav"}) {
        QFile f(dir.path() + QStringLiteral("/Musica/") + QString::fromUtf8(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The request is appended with backslashes, so resolve must also turn them into slashes;
    // "\MUSICA\aplauso.WAV" must come back as dir + "/Musica/Aplauso.wav".
    const QString got = paths::resolve(dir.path() + asked);
    if (found.isEmpty())
        QVERIFY(!QFile::exists(got));
    else
        QCOMPARE(got, dir.path() + found);
}

void TestPlatform::cursorOrdersByTheSelectedIndex()
{
    CursorFixture f;
    auto c = f.cursor();
    QVERIFY(c->selectIndex(QStringLiteral("pkRecord")));
    QCOMPARE(f.scores(*c), QStringList({"J5=500", "J4=400", "J3=300", "J2=200", "J1=100"}));
    // pkRecord runs from high to low, so the last row is J1 with 100.
    c->moveLast();
    QCOMPARE(c->field(QStringLiteral("Puntaje")).toInt(), 100);
    QVERIFY(c->selectIndex(QStringLiteral("porNombre")));
    QCOMPARE(f.scores(*c).first(), QStringLiteral("J1=100"));
    QCOMPARE(c->recordCount(), 5);
    QVERIFY(f.errors.isEmpty());
    // An unknown index is refused and reported once through the callback.
    QVERIFY(!c->selectIndex(QStringLiteral("noExiste")));
    QCOMPARE(f.errors.size(), 1);
}

void TestPlatform::cursorSeeks()
{
    CursorFixture f;
    auto c = f.cursor();
    c->selectIndex(QStringLiteral("porNombre"));
    // Under porNombre the seek key is a name; under pkRecord it is a score.
    QVERIFY(c->seek(QStringLiteral("J3")));
    QCOMPARE(c->field(QStringLiteral("Puntaje")).toInt(), 300);
    c->selectIndex(QStringLiteral("pkRecord"));
    QVERIFY(c->seek(200));
    QCOMPARE(c->field(QStringLiteral("Jugador")).toString(), QStringLiteral("J2"));
    // No row scores 250, so the seek fails and noMatch records the miss.
    QVERIFY(!c->seek(250));
    QVERIFY(c->noMatch());
}

void TestPlatform::cursorReportsReadsWithoutARow()
{
    CursorFixture f;
    auto c = f.cursor();
    c->selectIndex(QStringLiteral("pkRecord"));
    // After a failed seek there is no current row, so a field read returns an invalid QVariant and
    // reports one error.
    c->seek(999);
    QVERIFY(!c->field(QStringLiteral("Jugador")).isValid());
    QCOMPARE(f.errors.size(), 1);
    c->moveLast();
    // Moving past the last row also leaves no current row.
    c->moveNext();
    QVERIFY(!c->field(QStringLiteral("Puntaje")).isValid());
    QCOMPARE(f.errors.size(), 2);
    c->moveFirst();
    // An unknown field name is reported even on a valid row.
    QVERIFY(!c->field(QStringLiteral("NoHay")).isValid());
    QCOMPARE(f.errors.size(), 3);
    QVERIFY(f.errors[0].contains(QStringLiteral("no hay registro actual")));
}

void TestPlatform::cursorUpdateMovesTheRow()
{
    CursorFixture f;
    auto c = f.cursor();
    c->selectIndex(QStringLiteral("pkRecord"));
    c->moveLast();
    // The last row under pkRecord is J1=100. After it is rewritten as Nuevo=350, it must appear
    // between 400 and 300, and J1 must be gone.
    c->edit();
    c->setField(QStringLiteral("Jugador"), QStringLiteral("Nuevo"));
    c->setField(QStringLiteral("Puntaje"), 350.0);
    QVERIFY(c->update());
    QCOMPARE(f.scores(*c), QStringList({"J5=500", "J4=400", "Nuevo=350", "J3=300", "J2=200"}));
    // Another cursor on the same file sees the stored row.
    auto other = f.cursor();
    other->selectIndex(QStringLiteral("pkRecord"));
    // A second cursor reads the table afresh, so matching lists show the update reached the
    // database.
    QCOMPARE(f.scores(*other), f.scores(*c));
}

void TestPlatform::cursorFailedUpdateLeavesTheTable()
{
    CursorFixture f;
    QSqlQuery q(f.db);
    // The trigger aborts every UPDATE with 'disco lleno'. This makes update() fail inside SQLite,
    // so the test can check that the message is passed on and the rows are unchanged.
    QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER lleno BEFORE UPDATE ON Record BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")));
    auto c = f.cursor();
    c->selectIndex(QStringLiteral("pkRecord"));
    const QStringList before = f.scores(*c);
    c->moveLast();
    c->edit();
    c->setField(QStringLiteral("Puntaje"), 9000.0);
    QString error;
    QVERIFY(!c->update(&error));
    QVERIFY(error.contains(QStringLiteral("disco lleno")));
    QCOMPARE(f.scores(*c), before);
}

void TestPlatform::pictureListGivesTheSameObject()
{
    PictureList list(media::List::Luz2);
    QCOMPARE(list.count(), 4);
    // Equal cache keys show pic(2) returns the same pixmap each time, not a new load.
    QCOMPARE(list.pic(2).cacheKey(), list.pic(2).cacheKey());
    QVERIFY(list.pic(1).cacheKey() != list.pic(2).cacheKey());
    // numberOf matches by identity within the given range, so 3 is found in 1 to 4, but a copy, or
    // the range 1 to 2, yields 0.
    QCOMPARE(list.numberOf(list.pic(3), 1, 4), 3);
    QCOMPARE(list.numberOf(list.pic(3).copy(), 1, 4), 0);  // a copy is another picture
    QCOMPARE(list.numberOf(list.pic(3), 1, 2), 0);
    PictureList base(media::List::Base);
    // The name "musica" maps to the same pixmap as index 2.
    QCOMPARE(base.pic(QStringLiteral("musica")).cacheKey(), base.pic(2).cacheKey());
    QCOMPARE(base.pic(QStringLiteral("presentacion")).size(), QSize(800, 600));
}

void TestPlatform::registryLoadsOnceAndBringsToFront()
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    WindowHost host(&area);
    int made = 0;
    // make counts its calls, so a second show that reuses the factory proves the form was not
    // built again.
    auto make = [&] { ++made; return new ProbeForm(host); };
    ProbeForm *a = host.show<ProbeForm>(make);
    QCOMPARE(host.find<ProbeForm>(), a);
    OtherForm *b = host.show<OtherForm>([&] { return new OtherForm(host); });
    QCOMPARE(area.activeSubWindow(), b->subWindow());
    // Showing a loaded form again returns the same object, does not run Form_Load again, and
    // brings it back to the front.
    QCOMPARE(host.show<ProbeForm>(make), a);
    QCOMPARE(made, 1);
    QCOMPARE(a->loads, 1);
    QCOMPARE(area.activeSubWindow(), a->subWindow());
    QVERIFY(a->subWindow()->isVisible());
}

void TestPlatform::registryUnloadStopsTimersAndReleasesLater()
{
    QMdiArea area;
    WindowHost host(&area);
    QPointer<ProbeForm> a = host.show<ProbeForm>([&] { return new ProbeForm(host); });
    QVERIFY(a->timer.isActive());
    // Unload stops the form's timer, marks it not loaded, runs Form_Unload once and removes it
    // from the registry. Deletion waits for the event loop, which QTRY_VERIFY spins.
    host.unload<ProbeForm>();
    QVERIFY(a);  // still there until control returns to the event loop
    QVERIFY(!a->timer.isActive());
    QVERIFY(!a->isLoaded());
    QCOMPARE(a->unloads, 1);
    QVERIFY(!host.find<ProbeForm>());
    // Unloading by pointer a second time, after the form is closed, changes nothing.
    host.unload(a.data());  // unloading a closed window does nothing
    QCOMPARE(a->unloads, 1);
    QTRY_VERIFY(!a);
}

void TestPlatform::registryWaitsForModalBoxes()
{
    QMdiArea area;
    WindowHost host(&area);
    QPointer<ProbeForm> a = host.show<ProbeForm>([&] { return new ProbeForm(host); });
    QDialog box;
    box.setModal(true);
    box.show();
    QVERIFY(QApplication::activeModalWidget());
    // While a modal box is showing, the deferred deletion is held back even through several event
    // passes; hiding the box releases it.
    host.unload(a.data());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QVERIFY(a);  // a handler of it may still be on the stack under the box
    box.hide();
    QTRY_VERIFY(!a);
}

void TestPlatform::closeBoxAsksTheWindow()
{
    QMdiArea area;
    WindowHost host(&area);
    ProbeForm *a = host.show<ProbeForm>([&] { return new ProbeForm(host); });
    // Closing the subwindow through its frame must take the same path as unload.
    a->subWindow()->close();
    QVERIFY(!host.find<ProbeForm>());
    QCOMPARE(a->unloads, 1);
}

void TestPlatform::activationOnlyBetweenWindows()
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    WindowHost host(&area);
    ProbeForm *a = host.show<ProbeForm>([&] { return new ProbeForm(host); });
    QCOMPARE(a->activations, 1);
    OtherForm *b = host.show<OtherForm>([&] { return new OtherForm(host); });
    QCOMPARE(b->activations, 1);
    // The whole program losing and regaining focus is not an activation of the window.
    emit area.subWindowActivated(nullptr);
    emit area.subWindowActivated(b->subWindow());
    QCOMPARE(b->activations, 1);
    host.show<ProbeForm>([&] { return new ProbeForm(host); });
    QCOMPARE(a->activations, 2);
}

void TestPlatform::randomDraws()
{
    // Two generators with the same seed must give identical sequences; s is drawn in step with r
    // only to stay in lockstep.
    Random r(7), s(7);
    // Sized 7 so a die value indexes directly; slot 0 must stay empty.
    std::array<int, 7> hits{};
    for (int i = 0; i < 7000; ++i) {
        const double x = r.next();
        QCOMPARE(x, s.next());
        QVERIFY(x >= 0.0 && x < 1.0);
        const int d = r.draw(6);
        s.draw(6);
        QVERIFY(d >= 1 && d <= 6);
        hits[size_t(d)]++;
    }
    QCOMPARE(hits[0], 0);
    // Uniform: chi-square with 5 degrees of freedom below 20.5 (p = 0.001).
    double chi = 0;
    for (int d = 1; d <= 6; ++d)
        chi += std::pow(hits[size_t(d)] - 7000.0 / 6, 2) / (7000.0 / 6);
    QVERIFY2(chi < 20.5, qPrintable(QString::number(chi)));
    QVERIFY(Random(1).next() != Random(2).next());
}

namespace {
// Counts the paint events each watched widget receives, and the lamps' paints among those
// of their layer (a paint of the layer that takes in a lamp's place paints that lamp).
struct PaintCounter : QObject {
    QHash<QObject *, int> paints;
    QHash<QObject *, QList<QRegion>> areas;
    // Returns false so every paint still reaches the widget.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints[o];
            areas[o].append(static_cast<QPaintEvent *>(e)->region());
        }
        return false;
    }
    // Lamps paint through a shared LampLayer belonging to the lamp's owner widget, so the filter
    // is put on that layer rather than on the lamp.
    void watch(Lamp *lamp) { LampLayer::of(lampOwner(lamp))->installEventFilter(this); }
    int lampPaints(const Lamp *lamp) const
    {
        // The lamp's geometry is shifted by the layer's position, so it is read in the layer's
        // parent coordinates. Each paint region that overlaps it counts once.
        const QWidget *layer = static_cast<const QWidget *>(lamp->parent());
        int n = 0;
        for (const QRegion &r : areas.value(const_cast<QWidget *>(layer)))
            n += r.intersects(lamp->geometry().translated(-layer->pos())) ? 1 : 0;
        return n;
    }
    void clear()
    {
        paints.clear();
        areas.clear();
    }
    static QWidget *lampOwner(Lamp *lamp) { return static_cast<QWidget *>(lamp->parent())->parentWidget(); }
};
} // namespace

void TestPlatform::animationsRepaintAtMostOnceAFrame()
{
    // An animation repaints at most once a frame: a change within a frame waits for the next change or the late tick.
    qint64 now = 0;
    framerate::setClock([&now] { return now; });
    QWidget panel;
    panel.resize(200, 60);
    auto *a = new Lamp(&panel, 0, 0);
    auto *b = new Lamp(&panel, 30, 0);
    auto *c = new Lamp(&panel, 60, 0);
    auto *picture = new ImageBox(&panel, QRect(100, 0, 32, 32), ImageBox::Mode::Natural);
    PaintCounter counter;
    counter.watch(a);
    picture->installEventFilter(&counter);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Flushes the paints from the first show, so counting starts from zero.
    framerate::lateTick();
    QCoreApplication::processEvents();
    counter.clear();
    // Processes pending events first, then counts lamp paints through the layer's regions, or raw
    // paint events for other widgets.
    auto painted = [&](QObject *o) {
        QCoreApplication::processEvents();
        if (auto *lamp = qobject_cast<Lamp *>(o))
            return counter.lampPaints(lamp);
        return counter.paints.value(o);
    };

    now = 100;
    a->setFill(Lamp::kOn);
    QCOMPARE(painted(a), 1);
    QVERIFY(!framerate::waiting());

    now = 105;
    b->setFill(Lamp::kOn);
    // The lamp's state changes at once, even though its repaint waits for the next frame.
    QVERIFY(b->isLit());
    QCOMPARE(painted(b), 0);
    QVERIFY(framerate::waiting());
    now = 110;
    a->setFill(Lamp::kOff);
    QCOMPARE(painted(a), 1);
    now = 100 + framerate::kFrameMs;
    c->setFill(Lamp::kOn);
    // The first change a frame after the one at 100 flushes everything pending: a's second state,
    // b and c, all in one pass.
    QCOMPARE(painted(a), 2);
    QCOMPARE(painted(b), 1);
    QCOMPARE(painted(c), 1);
    QVERIFY(!framerate::waiting());

    // No change follows: the late tick paints what waits.
    now = 120;
    picture->setPicture(QPixmap(32, 32));
    QCOMPARE(painted(picture), 0);
    framerate::lateTick();
    QCOMPARE(painted(picture), 1);

    now = 125;
    c->setFill(Lamp::kOff);
    // Deleting a lamp whose repaint is pending must not leave the late tick anything to paint, yet
    // waiting is still cleared.
    delete c;
    QVERIFY(framerate::waiting());
    framerate::lateTick();
    QVERIFY(!framerate::waiting());

    // A frame after the last repaint a change shows at once again.
    now = 125 + framerate::kFrameMs;
    b->setFill(Lamp::kOff);
    QCOMPARE(painted(b), 2);
    // The empty function restores the real clock, so the captured local does not outlive the test.
    framerate::setClock({});
}

void TestPlatform::animationTimersShareOneClock()
{
    // Animation timers time out once per interval passed at each tick of one shared clock, catch up at most a tick after a stall, and the clock stops when none runs.
    qint64 now = 0;
    framerate::setClock([&now] { return now; });
    AnimationTimer fast, slow, third;
    fast.setInterval(10);
    slow.setInterval(50);
    third.setInterval(20);
    int fastTicks = 0, slowTicks = 0, thirdTicks = 0;
    QObject::connect(&fast, &AnimationTimer::timeout, [&] { ++fastTicks; });
    QObject::connect(&slow, &AnimationTimer::timeout, [&] { ++slowTicks; });
    QObject::connect(&third, &AnimationTimer::timeout, [&] { ++thirdTicks; });
    QVERIFY(!framerate::clockRunning());
    fast.start();
    slow.start();
    QVERIFY(framerate::clockRunning());

    struct Step {
        qint64 at;
        int fast, slow;
    };
    // 10 ms: two time-outs a tick; 50 ms: at the first tick on or after each 50 ms.
    for (const Step &s : {Step{20, 2, 0}, Step{40, 4, 0}, Step{60, 6, 1}, Step{80, 8, 1}, Step{100, 10, 2},
                          Step{105, 10, 2}, Step{120, 12, 2}}) {
        now = s.at;
        framerate::clockTick();
        QCOMPARE(fastTicks, s.fast);
        QCOMPARE(slowTicks, s.slow);
    }
    // A stall of a second: three time-outs (one more than a tick holds), then counting
    // starts again from the present.
    now = 1120;
    framerate::clockTick();
    QCOMPARE(fastTicks, 15);
    QCOMPARE(slowTicks, 3);
    now = 1140;
    framerate::clockTick();
    QCOMPARE(fastTicks, 17);
    QCOMPARE(slowTicks, 3);
    now = 1170;
    framerate::clockTick();
    QCOMPARE(fastTicks, 20);
    QCOMPARE(slowTicks, 4);

    // A time-out may stop another timer and start a third; stopped timers stay still.
    QObject::connect(&fast, &AnimationTimer::timeout, [&] {
        slow.stop();
        if (!third.isActive())
            third.start();
    });
    now = 1190;
    framerate::clockTick();
    QCOMPARE(fastTicks, 22);
    QVERIFY(!slow.isActive());
    QVERIFY(third.isActive());
    now = 1300;
    // 110 ms passed, but the catch-up limit gives fast 3 time-outs (25) and third, with a 20 ms
    // interval, 2. Slow stays at 4 while stopped.
    framerate::clockTick();
    QCOMPARE(slowTicks, 4);
    QCOMPARE(thirdTicks, 2);
    QCOMPARE(fastTicks, 25);

    // A timer deleted by another's time-out, then all stopped: the clock stops.
    auto *doomed = new AnimationTimer;
    doomed->setInterval(10);
    doomed->start();
    QObject::connect(&third, &AnimationTimer::timeout, [&] { delete doomed; doomed = nullptr; });
    now = 1320;
    // Third's time-out deletes doomed during the same tick, and the tick must not touch it
    // afterwards.
    framerate::clockTick();
    QVERIFY(!doomed);
    QCOMPARE(thirdTicks, 3);
    fast.stop();
    third.stop();
    // Stopping the timers does not stop the clock at once; the next tick finds no timer running
    // and stops it then.
    QVERIFY(framerate::clockRunning());
    now = 1340;
    framerate::clockTick();
    // Fast reached 27 at the 1320 tick, before it was stopped, so 27 here shows it got no time-out
    // at 1340.
    QCOMPARE(fastTicks, 27);
    QVERIFY(!framerate::clockRunning());
    framerate::setClock({});
}

void TestPlatform::aClockTickPaintsWhatItChanged()
{
    // What the animation timers change at a tick of their clock is painted once, on the screen's picture of the window, at that tick.
    qint64 now = 1000;
    framerate::setClock([&now] { return now; });
    QWidget window;
    window.resize(300, 60);
    auto *panel = new QWidget(&window);
    panel->setGeometry(10, 10, 280, 40);
    setBackground(panel, QColor(64, 64, 64));
    std::vector<Lamp *> lamps;
    PaintCounter counter;
    for (int i = 0; i < 8; ++i) {
        lamps.push_back(new Lamp(panel, 4 + 24 * i, 4));
        lamps.back()->setBackdrop(QColor(64, 64, 64));
    }
    counter.watch(lamps[0]);
    lamps[0]->setFill(Lamp::kOn);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    AnimationTimer chaser;
    chaser.setInterval(10);
    // Each time-out moves the lit lamp one step along the ring; the chaser is started after the
    // first lamp is lit.
    QObject::connect(&chaser, &AnimationTimer::timeout, [&] { stepLampRing(lamps.data(), int(lamps.size())); });
    chaser.start();
    counter.clear();

    now += framerate::kClockMs;
    // One clock tick of kClockMs gives the 10 ms chaser two steps, so lamp 1 lights and goes out
    // again and lamp 2 ends up lit.
    framerate::clockTick();
    QCoreApplication::processEvents();
    // Lamps 0, 1 and 2 changed (1 twice); they are painted once, together, and the window shows it.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(counter.lampPaints(lamps[size_t(i)]), i <= 2 ? 1 : 0);
    // All the changed lamps are covered by a single paint of their layer.
    QCOMPARE(counter.paints.value(LampLayer::of(panel)), 1);
    const QImage shown = window.grab().toImage();
    // Lamp geometry is relative to the panel, so the panel's offset gives the pixel in the grabbed
    // window image.
    const QPoint centre2 = lamps[2]->geometry().center() + panel->pos();
    const QPoint centre0 = lamps[0]->geometry().center() + panel->pos();
    QCOMPARE(QColor(shown.pixel(centre2)), Lamp::kOn);
    QCOMPARE(QColor(shown.pixel(centre0)), Lamp::kOff);
    QVERIFY(!framerate::waiting());
    chaser.stop();
    framerate::setClock({});
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
