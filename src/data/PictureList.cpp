#include "data/PictureList.h"

#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QSysInfo>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include <sys/mman.h>

// The pictures of one list for the whole run, rendered on first fetch.
struct PictureList::Shared {
    std::vector<QPixmap> pictures;  // null until fetched
    std::map<std::tuple<int, int, int>, QPixmap> drawnAt;  // (number, width, height): other sizes
    QHash<QString, int> keys;
};

namespace {

std::map<media::List, std::shared_ptr<PictureList::Shared>> &rendered()
{
    static std::map<media::List, std::shared_ptr<PictureList::Shared>> all;
    return all;
}

QString &cacheFolder()
{
    static QString folder;
    return folder;
}

bool postRoutineAdded = false;


// Pictures go with the application object, as every QPixmap must.
void forgetAtExit()
{
    rendered().clear();
    pictures::forgetSources();
    postRoutineAdded = false;
}

// Disk cache. A file holds a header (magic, width, height, flags, key) and the rows of an
// ARGB32 premultiplied image; its name says which picture it is and ends with its key.
constexpr char kMagic[8] = {'T', 'R', 'B', 'P', 'I', 'C', '2', '\n'};
constexpr int kKeyBytes = 20;  // SHA-1
constexpr quint32 kOpaque = 1;  // flag: every pixel is opaque
struct Header {
    char magic[8];
    quint32 width;
    quint32 height;
    quint32 flags;
    char key[kKeyBytes];
};
static_assert(sizeof(Header) % 4 == 0, "the rows after the header must start on a pixel boundary");

// The resource's bytes as compiled in (compressed or not: no need to unpack them to tell
// one picture from another), the size and what the pixels depend on besides.
QByteArray cacheKey(const QString &resource, QSize size)
{
    const QResource svg(resource);
    if (!svg.isValid() || svg.size() <= 0)
        return {};
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArrayView(reinterpret_cast<const char *>(svg.data()), svg.size()));
    h.addData(QStringLiteral("|%1|%2x%3|Qt %4|%5|ARGB32P")
                  .arg(int(svg.compressionAlgorithm()))
                  .arg(size.width())
                  .arg(size.height())
                  .arg(QLatin1String(qVersion()), QSysInfo::buildAbi())
                  .toUtf8());
    return h.result();
}

QString cacheStem(const media::PictureListInfo &pictures, const media::PictureEntry &e, QSize size)
{
    return QStringLiteral("%1_%2_%3x%4_").arg(pictures.folder, e.file).arg(size.width()).arg(size.height());
}

QPixmap readCached(const QString &path, QSize size, const QByteArray &key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (f.size() != qint64(sizeof(Header)) + bytes)
        return {};
    Header h;
    if (f.read(reinterpret_cast<char *>(&h), sizeof h) != qint64(sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0
        || h.width != quint32(size.width()) || h.height != quint32(size.height())
        || std::memcmp(h.key, key.constData(), kKeyBytes) != 0)
        return {};
    // The pixels are mapped, not read: the picture shares the file's pages in the system's
    // cache, with nothing to copy (the title picture alone is over a megabyte). A private
    // mapping: a change to the picture would never reach the file. writeCached replaces a
    // file by renaming a new one over it, so a mapped file never changes under us. Pages
    // come in as they are first drawn: a picture only ever shown at another size (the title
    // picture on a large screen) costs next to nothing.
    const size_t length = size_t(f.size());
    void *mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, f.handle(), 0);
    if (mapped == MAP_FAILED)
        return {};
    struct Mapping {
        void *start;
        size_t length;
    };
    QImage img(static_cast<uchar *>(mapped) + sizeof(Header), size.width(), size.height(), size.width() * 4,
               (h.flags & kOpaque) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied,
               [](void *m) {
                   auto *mapping = static_cast<Mapping *>(m);
                   ::munmap(mapping->start, mapping->length);
                   delete mapping;
               },
               new Mapping{mapped, length});
    return QPixmap::fromImage(std::move(img), Qt::NoOpaqueDetection);
}

void writeCached(const QString &folder, const QString &stem, const QString &path, const QImage &img, const QByteArray &key)
{
    if (!QDir().mkpath(folder))
        return;
    Header h;
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = quint32(img.width());
    h.height = quint32(img.height());
    h.flags = img.hasAlphaChannel() ? 0 : kOpaque;
    std::memcpy(h.key, key.constData(), kKeyBytes);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(reinterpret_cast<const char *>(&h), sizeof h);
    for (int y = 0; y < img.height(); ++y)
        f.write(reinterpret_cast<const char *>(img.constScanLine(y)), qint64(img.width()) * 4);
    if (!f.commit())
        return;
    // Earlier renderings of the same picture (another SVG or Qt version) are of no more use.
    const QString mine = QFileInfo(path).fileName();
    for (const QString &old : QDir(folder).entryList({stem + QStringLiteral("*.pix")}, QDir::Files))
        if (old != mine)
            QFile::remove(QDir(folder).filePath(old));
}

bool isOpaque(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

QImage renderImage(const QString &resource, QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer svg(resource);
    if (!svg.isValid())
        qFatal("Picture resource missing or unreadable: %s", qPrintable(resource));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    // A picture without a see-through pixel is kept as such: it is then copied onto the
    // screen instead of blended, and the box that shows it needs nothing painted beneath.
    if (isOpaque(img))
        img.reinterpretAsFormat(QImage::Format_RGB32);
    return img;
}

// One entry's picture at `size`: from the disk cache when it holds it, else rendered (and
// kept there).
QPixmap load(const media::PictureListInfo &pictures, const media::PictureEntry &e, QSize size)
{
    const QString resource = media::resourcePath(pictures, e);
    const QString folder = cacheFolder();
    if (folder.isEmpty())
        return QPixmap::fromImage(renderImage(resource, size), Qt::NoOpaqueDetection);
    const QByteArray key = cacheKey(resource, size);
    if (key.size() != kKeyBytes)
        qFatal("Picture resource missing or unreadable: %s", qPrintable(resource));
    const QString stem = cacheStem(pictures, e, size);
    const QString path = QDir(folder).filePath(stem + QString::fromLatin1(key.toHex().left(16)) + QStringLiteral(".pix"));
    QPixmap cached = readCached(path, size, key);
    if (!cached.isNull())
        return cached;
    QImage img = renderImage(resource, size);
    writeCached(folder, stem, path, img, key);
    return QPixmap::fromImage(std::move(img), Qt::NoOpaqueDetection);
}

} // namespace

PictureList::PictureList(media::List list)
    : m_info(&media::info(list))
{
    auto &slot = rendered()[list];
    if (!slot) {
        slot = std::make_shared<Shared>();
        slot->pictures.resize(m_info->entries.size());
        for (const auto &e : m_info->entries) {
            // A missing picture shows at once, not when it is first fetched.
            if (!QFile::exists(media::resourcePath(*m_info, e)))
                qFatal("Picture resource missing or unreadable: %s", qPrintable(media::resourcePath(*m_info, e)));
            if (!e.key.isEmpty())
                slot->keys.insert(e.key, e.number);
        }
        if (!postRoutineAdded && QCoreApplication::instance()) {
            qAddPostRoutine(forgetAtExit);
            postRoutineAdded = true;
        }
    }
    m_shared = slot;
}

QPixmap PictureList::render(const QString &resource, QSize size)
{
    return QPixmap::fromImage(renderImage(resource, size), Qt::NoOpaqueDetection);
}

int PictureList::count() const { return int(m_shared->pictures.size()); }

const QPixmap &PictureList::pic(int number) const
{
    if (number < 1 || number > count())
        qFatal("Picture list %s has no entry %d", qPrintable(m_info->name), number);
    QPixmap &pm = m_shared->pictures[size_t(number - 1)];
    if (pm.isNull()) {
        const media::PictureEntry &e = m_info->entries[size_t(number - 1)];
        pm = load(*m_info, e, e.size);
        recordSource(*m_info, m_shared, number, pm);
    }
    return pm;
}

const QPixmap &PictureList::pic(const QString &key) const
{
    return pic(numberOfKey(key));
}

QPixmap PictureList::pic(const QString &key, QSize size) const
{
    return drawnAt(*m_info, m_shared, numberOfKey(key), size);
}

QPixmap PictureList::drawnAt(const media::PictureListInfo &lista, const std::shared_ptr<Shared> &shared, int number, QSize size)
{
    const media::PictureEntry &e = lista.entries[size_t(number - 1)];
    if (size == e.size)
        return PictureList(lista, shared).pic(number);
    auto &drawn = shared->drawnAt;
    const std::tuple<int, int, int> at{number, size.width(), size.height()};
    // Another size is kept only while something shows it: a window that changed its scale
    // (the title picture right after the first paint, when the menus take the new scale)
    // leaves no picture behind at the size it had. Shown again, it comes back from the disk
    // cache.
    for (auto it = drawn.begin(); it != drawn.end();) {
        if (it->first != at && it->second.isDetached()) {
            pictures::forgetSource(it->second);
            it = drawn.erase(it);
        } else {
            ++it;
        }
    }
    if (auto it = drawn.find(at); it != drawn.end())
        return it->second;
    QPixmap &pm = drawn[at];
    pm = load(lista, e, size);
    recordSource(lista, shared, number, pm);
    return pm;
}

// A list's picture can be drawn again at any size from its SVG, while the list's pictures
// are kept.
void PictureList::recordSource(const media::PictureListInfo &lista, const std::shared_ptr<Shared> &shared, int number,
                               const QPixmap &picture)
{
    pictures::recordSource(picture, [&lista, weak = std::weak_ptr<Shared>(shared), number](QSize size) {
        const auto kept = weak.lock();
        return kept ? drawnAt(lista, kept, number, size) : QPixmap();
    });
}

PictureList::PictureList(const media::PictureListInfo &lista, std::shared_ptr<Shared> shared)
    : m_info(&lista)
    , m_shared(std::move(shared))
{
}

int PictureList::numberOfKey(const QString &key) const
{
    auto it = m_shared->keys.find(key);
    if (it == m_shared->keys.end())
        qFatal("Picture list %s has no key \"%s\"", qPrintable(m_info->name), qPrintable(key));
    return *it;
}

int PictureList::numberOf(const QPixmap &p, int first, int last) const
{
    if (p.isNull())
        return 0;
    // A picture never fetched cannot be the one shown.
    for (int n = std::max(first, 1); n <= last && n <= count(); ++n) {
        const QPixmap &mine = m_shared->pictures[size_t(n - 1)];
        if (!mine.isNull() && mine.cacheKey() == p.cacheKey())
            return n;
    }
    return 0;
}

void PictureList::setDiskCache(const QString &folder) { cacheFolder() = folder; }

QString PictureList::diskCache() { return cacheFolder(); }

void PictureList::forgetRendered() { rendered().clear(); }
