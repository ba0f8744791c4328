// The game's pictures: every entry of every picture list must exist as a self-contained SVG
// resource of exactly its nominal size, no list may hold the same picture twice, no SVG
// under assets/art may be left unused, and every picture must draw something. Writes
// contact-sheet.png (every picture with its list, number, key and size) in the working folder.
#include "data/Media.h"
#include "data/PictureList.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

struct SvgHead {
    bool found = false;
    QString width, height, viewBox;
};

SvgHead readHead(const QByteArray &data)
{
    SvgHead h;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("svg")) {
                const auto a = xml.attributes();
                h.found = true;
                h.width = a.value(QLatin1String("width")).toString();
                h.height = a.value(QLatin1String("height")).toString();
                h.viewBox = a.value(QLatin1String("viewBox")).toString();
            }
            break;
        }
    }
    return h;
}

// The inventory of one list.
const auto &listOf(media::List l) { return media::info(l); }

template <class List>
QString rowName(const List &list, const media::PictureEntry &e)
{
    return QStringLiteral("%1 #%2 %3").arg(list.name).arg(e.number).arg(e.file);
}

bool allResourcesExist()
{
    for (auto l : media::allLists())
        for (const auto &e : listOf(l).entries)
            if (!QFile::exists(media::resourcePath(listOf(l), e)))
                return false;
    return true;
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT
private slots:
    void pictures_data();
    void pictures();
    void noListRepeatsAPicture();
    void noStrayFiles();
    void contactSheet();
};

void TestArtwork::pictures_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");      // the size this entry is drawn at
    QTest::addColumn<QSize>("fileSize");  // the size of the file: that of the first list using it
    QHash<QString, QSize> first;
    for (auto l : media::allLists())
        for (const auto &e : listOf(l).entries)
            if (!first.contains(media::resourcePath(listOf(l), e)))
                first.insert(media::resourcePath(listOf(l), e), e.size);
    for (auto l : media::allLists()) {
        const auto &list = listOf(l);
        for (const auto &e : list.entries) {
            const QString res = media::resourcePath(list, e);
            QTest::newRow(qPrintable(rowName(list, e))) << res << e.size << first.value(res);
        }
    }
}

void TestArtwork::pictures()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    QFETCH(QSize, fileSize);
    // A file shared by two lists at two sizes (the board's category light) must keep its shape.
    const double ratio = double(size.width()) / size.height(), fileRatio = double(fileSize.width()) / fileSize.height();
    QVERIFY2(std::abs(ratio - fileRatio) < 0.02 * fileRatio, "drawn at a size of another shape than the file");

    QFile f(resource);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(resource + QStringLiteral(" is not in the program")));
    const QByteArray data = f.readAll();

    QSvgRenderer svg(data);
    QVERIFY2(svg.isValid(), "Qt cannot read it as SVG");
    QCOMPARE(svg.defaultSize(), fileSize);

    const SvgHead head = readHead(data);
    QVERIFY2(head.found, "no <svg> root element");
    QCOMPARE(head.width, QString::number(fileSize.width()));
    QCOMPARE(head.height, QString::number(fileSize.height()));
    QCOMPARE(head.viewBox.simplified(), QStringLiteral("0 0 %1 %2").arg(fileSize.width()).arg(fileSize.height()));

    // Self-contained and within what Qt's SVG Tiny renderer draws.
    const QString text = QString::fromUtf8(data);
    static const char *const forbidden[] = {"<image", "href=", "<filter", "<mask", "<clipPath", "<style", "@import", "url(http"};
    for (const char *word : forbidden)
        QVERIFY2(!text.contains(QLatin1String(word), Qt::CaseInsensitive), word);
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    for (auto it = family.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        QVERIFY2(name == QLatin1String("Liberation Sans") || name == QLatin1String("Comic Neue"), qPrintable(name));
    }
}

void TestArtwork::noListRepeatsAPicture()
{
    for (auto l : media::allLists()) {
        const auto &list = listOf(l);
        QHash<QByteArray, QString> seen;
        for (const auto &e : list.entries) {
            QFile f(media::resourcePath(list, e));
            if (!f.open(QIODevice::ReadOnly))
                continue;  // reported by pictures()
            const QByteArray sum = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
            QVERIFY2(!seen.contains(sum), qPrintable(QStringLiteral("%1: %2 and %3 are the same picture")
                                                         .arg(list.name, seen.value(sum), e.file)));
            seen.insert(sum, e.file);
        }
    }
}

void TestArtwork::noStrayFiles()
{
    QSet<QString> used;
    for (auto l : media::allLists())
        for (const auto &e : listOf(l).entries)
            used.insert(listOf(l).folder + QLatin1Char('/') + e.file + QStringLiteral(".svg"));

    const QDir art(QStringLiteral(TRIBULON_SOURCE_DIR "/assets/art"));
    QVERIFY(art.exists());
    QStringList stray;
    int files = 0;
    QDirIterator it(art.path(), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = art.relativeFilePath(it.next());
        ++files;
        if (!used.contains(rel))
            stray << rel;
    }
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("not used by any picture list: ") + stray.join(QStringLiteral(", "))));
    QCOMPARE(files, int(used.size()));
}

void TestArtwork::contactSheet()
{
    if (!allResourcesExist())
        QSKIP("some pictures are missing (see pictures())");

    constexpr int cell = 170, thumb = 150, caption = 34, margin = 12, perRow = 8, heading = 26;
    const auto lists = media::allLists();
    int height = margin + 40;
    for (auto l : lists) {
        const int n = int(listOf(l).entries.size());
        height += heading + ((n + perRow - 1) / perRow) * (thumb + caption + margin);
    }
    QImage sheet(margin * 2 + perRow * cell, height, QImage::Format_ARGB32);
    sheet.fill(QColor(64, 64, 64));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont title(QStringLiteral("Liberation Sans"), 16, QFont::Bold);
    QFont small(QStringLiteral("Liberation Sans"), 8);
    QFont bold(QStringLiteral("Liberation Sans"), 11, QFont::Bold);
    p.setPen(Qt::white);
    p.setFont(title);
    p.drawText(margin, margin + 22, QStringLiteral("Tribulon: todas las imágenes"));

    QStringList blank;
    int y = margin + 40;
    for (auto l : lists) {
        const PictureList pics(l);
        const auto &list = listOf(l);
        p.setFont(bold);
        p.setPen(QColor(255, 198, 26));
        p.drawText(margin, y + 17, QStringLiteral("%1   (:/art/%2)").arg(list.name, list.folder));
        y += heading;
        int col = 0;
        for (const auto &e : list.entries) {
            const QPixmap &pm = pics.pic(e.number);
            QCOMPARE(pm.size(), e.size);

            const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
            bool drawn = false;
            for (int yy = 0; yy < img.height() && !drawn; ++yy)
                for (int xx = 0; xx < img.width() && !drawn; ++xx)
                    drawn = qAlpha(img.pixel(xx, yy)) > 16;
            if (!drawn)
                blank << rowName(list, e);

            const int x = margin + col * cell;
            // large pictures shrink to fit the cell, small ones are enlarged (whole steps) to be seen
            const int zoom = std::clamp(thumb / std::max(e.size.width(), e.size.height()), 1, 3);
            const int longest = std::max(e.size.width(), e.size.height());
            const QSize shown = longest > thumb ? QSize(e.size.width() * thumb / longest, e.size.height() * thumb / longest)
                                                : e.size * zoom;
            const QRect box(x + (thumb - shown.width()) / 2, y + (thumb - shown.height()) / 2, shown.width(), shown.height());
            p.fillRect(box.adjusted(-1, -1, 1, 1), QColor(24, 24, 24));
            p.drawPixmap(box, pm);
            p.setFont(small);
            p.setPen(Qt::white);
            p.drawText(QRect(x, y + thumb + 2, cell - 6, caption), Qt::AlignLeft | Qt::TextWordWrap,
                       QStringLiteral("%1 #%2 %3\n%4×%5%6").arg(list.name).arg(e.number)
                           .arg(e.key.isEmpty() ? e.file : QStringLiteral("\"%1\"").arg(e.key))
                           .arg(e.size.width()).arg(e.size.height())
                           .arg(zoom > 1 && shown == e.size * zoom ? QStringLiteral("  (×%1)").arg(zoom) : QString()));
            if (++col == perRow) {
                col = 0;
                y += thumb + caption + margin;
            }
        }
        if (col)
            y += thumb + caption + margin;
    }
    p.end();
    QVERIFY2(blank.isEmpty(), qPrintable(QStringLiteral("pictures that draw nothing: ") + blank.join(QStringLiteral(", "))));

    const QString path = QDir::current().absoluteFilePath(QStringLiteral("contact-sheet.png"));
    QVERIFY2(sheet.save(path), qPrintable(path));
    qInfo("contact sheet: %s", qPrintable(path));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
