// Rendered pictures are kept for the whole run and, with a cache folder, between runs:
// the same picture object for every fetch of an entry, animations that still find their
// frame in a window loaded again, two games in one process, and a disk cache that gives
// back exactly the rendered pixels and never trusts a damaged or foreign file.
#include "single/PlaySteps.h"

#include "data/PictureList.h"
#include "platform/Controls.h"
#include "platform/Escala.h"
#include "platform/Pictures.h"
#include "shell/TitleScreen.h"
#include "single/frmPregunta.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
const media::PictureEntry &entry(media::List l, int number) { return media::info(l).entries[size_t(number - 1)]; }

QImage renderedAt(media::List l, int number, QSize size)
{
    return PictureList::render(media::resourcePath(media::info(l), entry(l, number)), size).toImage();
}

QImage rendered(media::List l, int number) { return renderedAt(l, number, entry(l, number).size); }

QStringList cacheFiles(const QTemporaryDir &dir, const QString &pattern = QStringLiteral("*.pix"))
{
    return QDir(dir.path()).entryList({pattern}, QDir::Files);
}

// Every test starts and ends with nothing rendered and no disk cache.
struct CleanCache {
    CleanCache() { reset(); }
    ~CleanCache() { reset(); }
    static void reset()
    {
        PictureList::setDiskCache(QString());
        PictureList::forgetRendered();
    }
};
} // namespace

class TestPictureCache : public QObject {
    Q_OBJECT
private slots:
    void oneObjectPerEntryForTheWholeRun();
    void variantsOfAListStayApart();
    void figureStepsInAQuestionWindowLoadedAgain();
    void twoGamesShareThePicturesSafely();
    void diskCacheGivesBackTheRenderedPixels();
    void aPictureDrawnAtAnotherSize();
    void aSizeNoLongerShownIsLetGo_data();
    void aSizeNoLongerShownIsLetGo();
    void opaquePicturesAreKnownAsSuch();
    void damagedOrForeignCacheFilesAreRenderedAgain();
    void noCacheFolderWritesNothing();
};

void TestPictureCache::oneObjectPerEntryForTheWholeRun()
{
    // Two lists of the same pictures, made one after the other, give the very same objects.
    CleanCache clean;
    auto first = std::make_unique<PictureList>(media::List::Calaca);
    const qint64 frame5 = first->pic(5).cacheKey();
    const qint64 boton = first->pic(QStringLiteral("boton")).cacheKey();
    first.reset();  // the window that held it is unloaded
    PictureList again(media::List::Calaca);
    QCOMPARE(again.pic(5).cacheKey(), frame5);
    QCOMPARE(again.pic(QStringLiteral("boton")).cacheKey(), boton);
    QCOMPARE(again.pic(1).cacheKey(), boton);
    PictureList other(media::List::Calaca);
    QCOMPARE(other.numberOf(again.pic(9), 2, 23), 9);
    QCOMPARE(other.numberOf(again.pic(9).copy(), 2, 23), 0);
    QCOMPARE(again.pic(5).size(), QSize(47, 55));
}

void TestPictureCache::variantsOfAListStayApart()
{
    // The two boards' picture lists share a folder but not their pictures or sizes.
    CleanCache clean;
    PictureList single(media::List::Juego), twoPlayer(media::List::JuegoRed);
    QCOMPARE(single.pic(QStringLiteral("bot1")).size(), QSize(123, 113));
    QCOMPARE(twoPlayer.pic(QStringLiteral("bot1")).size(), QSize(100, 92));
    QVERIFY(single.pic(QStringLiteral("preguntas")).cacheKey() != twoPlayer.pic(QStringLiteral("preguntas")).cacheKey());
    QCOMPARE(twoPlayer.numberOf(single.pic(1), 1, 4), 0);
}

void TestPictureCache::figureStepsInAQuestionWindowLoadedAgain()
{
    // A question window loaded a second time finds its figure's frames by identity as before.
    CleanCache clean;
    TestGame g;
    frmJuegoSencillo *b = play::startRevealed(g);
    QVERIFY(b);
    for (int k : {0, 1}) {
        b->cmdpregunta[size_t(k)]->click();
        frmPregunta *q = g.mdi().find<frmPregunta>();
        QVERIFY(q);
        auto frame = [q] { return q->imlcalaca.numberOf(q->imgCalaca->picture(), 1, 23); };
        QCOMPARE(frame(), 2);
        for (int t = 0; t < 23; ++t) {
            q->tmrCalaca_Timer();
            QCOMPARE(frame(), 2 + (t + 1) % 22);
        }
        q->cmdRes[size_t(play::rightSlot(g, q, play::preguntaEn(g, k)))]->click();
        frmRespuesta *a = g.mdi().find<frmRespuesta>();
        QVERIFY(a);
        a->cmdAceptar->click();
        play::releaseUnloaded();
        QVERIFY(!g.mdi().find<frmPregunta>());
    }
}

void TestPictureCache::twoGamesShareThePicturesSafely()
{
    // Two games in one process see the same pictures; one ending leaves the other's intact.
    CleanCache clean;
    auto first = std::make_unique<TestGame>(1);
    TestGame second(2);
    TitleScreen &a = first->mdi().title();
    TitleScreen &t = second.mdi().title();
    QCOMPARE(t.imgPrincipal->picture().cacheKey(), a.imgPrincipal->picture().cacheKey());
    a.tmrLuz2_Timer();
    QCOMPARE(a.imlLuz2.numberOf(a.imgLuz2[0]->picture(), 1, 4), 2);
    QCOMPARE(t.imlLuz2.numberOf(t.imgLuz2[0]->picture(), 1, 4), 1);
    first.reset();
    for (int expected : {2, 3, 4, 1}) {
        t.tmrLuz2_Timer();
        QCOMPARE(t.imlLuz2.numberOf(t.imgLuz2[0]->picture(), 1, 4), expected);
    }
    QCOMPARE(t.imgPrincipal->picture().size(), QSize(713, 473));
    QCOMPARE(t.imgPrincipal->picture().cacheKey(), t.imlbase.pic(QStringLiteral("presentacion"), QSize(713, 473)).cacheKey());
    QCOMPARE(t.imgPrincipal->picture().toImage(), renderedAt(media::List::Base, 3, QSize(713, 473)));
}

void TestPictureCache::diskCacheGivesBackTheRenderedPixels()
{
    // A picture kept on disk comes back pixel for pixel, and the next run reads it from there.
    CleanCache clean;
    QTemporaryDir dir;
    PictureList::setDiskCache(dir.path());
    {
        PictureList base(media::List::Base);
        QCOMPARE(base.pic(QStringLiteral("presentacion")).toImage(), rendered(media::List::Base, 3));
    }
    const QStringList files = cacheFiles(dir);
    QCOMPARE(files.size(), 1);  // only what was fetched
    QVERIFY(files[0].startsWith(QStringLiteral("imlbase_presentacion_800x600_")));

    PictureList::forgetRendered();  // as if the program started again
    {
        PictureList base(media::List::Base);
        const QImage back = base.pic(3).toImage();
        QCOMPARE(back.size(), QSize(800, 600));
        QCOMPARE(back, rendered(media::List::Base, 3));
    }
    // The pixels really come from the file: paint them over and the next run shows that.
    QFile f(dir.filePath(files[0]));
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 header = f.size() - 800 * 600 * 4;
    QVERIFY(f.seek(header));
    const quint32 redPixel = qRgb(255, 0, 0);  // opaque: the same premultiplied
    QByteArray red;
    for (int i = 0; i < 800 * 600; ++i)
        red.append(reinterpret_cast<const char *>(&redPixel), 4);
    QCOMPARE(f.write(red), red.size());
    f.close();
    PictureList::forgetRendered();
    PictureList base(media::List::Base);
    QCOMPARE(base.pic(3).toImage().pixel(400, 300), qRgb(255, 0, 0));
}

void TestPictureCache::opaquePicturesAreKnownAsSuch()
{
    // A picture without see-through pixels is marked opaque, rendered or read back from the disk
    // cache, and its box paints nothing beneath it; a picture with some keeps its alpha.
    CleanCache clean;
    QTemporaryDir dir;
    PictureList::setDiskCache(dir.path());
    for (int run = 0; run < 2; ++run) {  // rendered, then mapped from the cache files
        PictureList::forgetRendered();
        PictureList base(media::List::Base);
        PictureList luz(media::List::Luz2);
        const QPixmap title = base.pic(QStringLiteral("presentacion"), QSize(713, 473));
        QVERIFY2(!title.hasAlphaChannel(), run == 0 ? "rendered" : "from the cache");
        QCOMPARE(title.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 renderedAt(media::List::Base, 3, QSize(713, 473)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const QPixmap light = luz.pic(1);
        QVERIFY(light.hasAlphaChannel());
        QCOMPARE(light.toImage().pixel(0, 0), renderedAt(media::List::Luz2, 1, light.size()).pixel(0, 0));
        QVERIFY(qAlpha(light.toImage().pixel(0, 0)) < 255);

        QWidget panel;
        ImageBox box(&panel, QRect(0, 0, 713, 473));
        box.setPicture(title);
        QVERIFY(box.testAttribute(Qt::WA_OpaquePaintEvent));
        box.setPicture(light);
        QVERIFY(!box.testAttribute(Qt::WA_OpaquePaintEvent));
    }
    QCOMPARE(cacheFiles(dir).size(), 2);
}

namespace {
// A control showing the title picture, and how to paint it at a scale.
struct ShownPicture {
    std::unique_ptr<QWidget> control;
    std::function<void(double)> paintAt;
};

enum class Control { StretchedBox, BoxAtPictureSize, Button };

ShownPicture showTitle(Control kind, const QPixmap &title)
{
    const QRect logical(0, 0, title.width(), title.height());
    ShownPicture shown;
    if (kind == Control::Button) {
        auto *button = new GraphicButton(nullptr, logical);
        button->setPicture(title);
        shown.control.reset(button);
        shown.paintAt = [button, logical](double s) {
            button->setEscala(s);
            button->setGeometry(escala::escalar(logical, s));
            button->grab();
        };
    } else {
        auto *box = new ImageBox(nullptr, logical,
                                 kind == Control::StretchedBox ? ImageBox::Mode::Stretch : ImageBox::Mode::Natural);
        box->setPicture(title);
        shown.control.reset(box);
        shown.paintAt = [box, logical](double s) {
            box->setEscala(s);
            box->setGeometry(escala::escalar(logical, s));
            box->grab();
        };
    }
    return shown;
}
} // namespace

void TestPictureCache::aSizeNoLongerShownIsLetGo_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("stretched box") << int(Control::StretchedBox);
    QTest::newRow("box at its picture's size") << int(Control::BoxAtPictureSize);
    QTest::newRow("button") << int(Control::Button);
}

void TestPictureCache::aSizeNoLongerShownIsLetGo()
{
    // A picture drawn at a size that no control shows any more is not kept in memory; one still shown is.
    QFETCH(int, kind);
    CleanCache clean;
    PictureList base(media::List::Base);
    const QSize box(713, 473);
    const QPixmap title = base.pic(QStringLiteral("presentacion"), box);
    const QSize first = escala::escalar(box, 1.5), second = escala::escalar(box, 1.25);
    ShownPicture a = showTitle(Control(kind), title), b = showTitle(Control(kind), title);
    a.paintAt(1.5);
    b.paintAt(1.5);
    const qint64 firstDrawn = pictures::atSize(title, first).cacheKey();
    b.paintAt(1.25);
    const qint64 secondDrawn = pictures::atSize(title, second).cacheKey();
    QCOMPARE(pictures::atSize(title, first).cacheKey(), firstDrawn);  // a still shows it
    a.paintAt(1.25);
    QCOMPARE(pictures::atSize(title, second).cacheKey(), secondDrawn);  // both show this one
    QVERIFY(pictures::atSize(title, first).cacheKey() != firstDrawn);  // drawn anew: it was let go
    QCOMPARE(pictures::atSize(title, first).toImage(), renderedAt(media::List::Base, 3, first));
}

void TestPictureCache::aPictureDrawnAtAnotherSize()
{
    // An entry fetched at another size is rendered at that size, shared per size, and kept on disk apart.
    CleanCache clean;
    QTemporaryDir dir;
    PictureList::setDiskCache(dir.path());
    const QString key = QStringLiteral("presentacion");
    const QSize box(713, 473);
    qint64 atBox = 0;
    {
        PictureList base(media::List::Base);
        const QPixmap &drawn = base.pic(key, box);
        QCOMPARE(drawn.size(), box);
        QCOMPARE(drawn.toImage(), renderedAt(media::List::Base, 3, box));
        atBox = drawn.cacheKey();
        QCOMPARE(PictureList(media::List::Base).pic(key, box).cacheKey(), atBox);
        QVERIFY(base.pic(key, QSize(400, 300)).cacheKey() != atBox);
        QCOMPARE(base.pic(key, QSize(800, 600)).cacheKey(), base.pic(key).cacheKey());
        QVERIFY(base.pic(key).cacheKey() != atBox);
        QCOMPARE(base.numberOf(drawn, 1, base.count()), 0);  // not the entry itself
    }
    QStringList files = cacheFiles(dir, QStringLiteral("imlbase_presentacion_713x473_*.pix"));
    QCOMPARE(files.size(), 1);
    QCOMPARE(cacheFiles(dir).size(), 3);  // 713x473, 400x300 and the entry's 800x600

    // The next run maps the file: what is on disk is what shows.
    QFile f(dir.filePath(files[0]));
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(f.size() - qint64(box.width()) * box.height() * 4));
    const quint32 bluePixel = qRgb(0, 0, 255);
    QByteArray blue;
    for (int i = 0; i < box.width() * box.height(); ++i)
        blue.append(reinterpret_cast<const char *>(&bluePixel), 4);
    QCOMPARE(f.write(blue), blue.size());
    f.close();
    PictureList::forgetRendered();
    {
        PictureList base(media::List::Base);
        const QImage back = base.pic(key, box).toImage();
        QCOMPARE(back.size(), box);
        QCOMPARE(back.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(back.pixel(712, 472), qRgb(0, 0, 255));
    }
    // A picture read from disk outlives the file it came from.
    PictureList::forgetRendered();
    QPixmap kept = PictureList(media::List::Base).pic(key, box);
    PictureList::forgetRendered();
    QVERIFY(QFile::remove(dir.filePath(files[0])));
    QCOMPARE(kept.toImage().pixel(356, 236), qRgb(0, 0, 255));
}

void TestPictureCache::damagedOrForeignCacheFilesAreRenderedAgain()
{
    // A cut-short file, a file of another picture and a file of another SVG are not used:
    // the picture is rendered again and the file made right.
    CleanCache clean;
    QTemporaryDir dir;
    PictureList::setDiskCache(dir.path());
    { PictureList(media::List::Luz2).pic(2); }
    QStringList files = cacheFiles(dir);
    QCOMPARE(files.size(), 1);
    const QString path = dir.filePath(files[0]);
    QFile good(path);
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll();
    good.close();
    const QImage expected = rendered(media::List::Luz2, 2);

    const QList<QByteArray> damaged = {
        goodBytes.left(goodBytes.size() - 5),                       // cut short
        QByteArray(goodBytes.size(), 'x'),                          // not ours
        QByteArray(goodBytes).replace(20, 4, QByteArray(4, '\xff')),  // another key
    };
    for (const QByteArray &bytes : damaged) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        PictureList::forgetRendered();
        QCOMPARE(PictureList(media::List::Luz2).pic(2).toImage(), expected);
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), goodBytes);
    }

    // A file left by an older rendering of the same picture goes when the new one is kept.
    const QString stale = dir.filePath(QStringLiteral("imlLuz2_02_16x16_0000000000000000.pix"));
    QVERIFY(QFile::rename(path, stale));
    PictureList::forgetRendered();
    QCOMPARE(PictureList(media::List::Luz2).pic(2).toImage(), expected);
    QCOMPARE(cacheFiles(dir), QStringList({files[0]}));
}

void TestPictureCache::noCacheFolderWritesNothing()
{
    // Without a cache folder (tests, tools) nothing is written anywhere.
    CleanCache clean;
    QTemporaryDir dir;
    PictureList::setDiskCache(dir.path());
    PictureList::setDiskCache(QString());
    PictureList list(media::List::Fuego);
    for (int n = 1; n <= list.count(); ++n)
        QCOMPARE(list.pic(n).size(), QSize(100, 100));
    QVERIFY(cacheFiles(dir, QStringLiteral("*")).isEmpty());
    QVERIFY(PictureList::diskCache().isEmpty());
}

QTEST_MAIN(TestPictureCache)
#include "tst_picturecache.moc"
