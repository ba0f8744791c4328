#pragma once
// A window's picture list: entries by 1-based number or by key. A fetch returns the
// same picture object every time, so a control showing it can be compared with an
// entry by identity (QPixmap::cacheKey).
//
// Pictures are rendered from their SVG on first fetch, once per run: every PictureList of
// the same list shares them (they are never changed, only shown), so a window loaded again
// finds its pictures ready. With a disk cache folder set (the program sets one), a
// rendered picture is also kept there as plain pixels, keyed by its SVG, its size and the
// Qt version, and the next run reads it instead of rendering it again. Each picture handed
// out can be drawn again at another size from its SVG (pictures::atSize).
#include "data/Media.h"

#include <QPixmap>
#include <QString>
#include <memory>

class PictureList {
public:
    explicit PictureList(media::List list);

    const QPixmap &pic(int number) const;       // 1-based
    const QPixmap &pic(const QString &key) const;
    // The entry drawn at another size, for a box that shows it stretched: rendered from its
    // SVG at that size (sharper than scaling, and nothing to scale when painting), shared and
    // kept on disk like the entry itself. Kept in memory only while a copy of it is held.
    QPixmap pic(const QString &key, QSize size) const;
    int count() const;
    // Number of the entry whose picture is `p` (same object), 0 when none.
    int numberOf(const QPixmap &p, int first, int last) const;

    const media::PictureListInfo &info() const { return *m_info; }

    static QPixmap render(const QString &resource, QSize size);

    // Folder of the disk cache of rendered pictures; empty (the default) for none.
    static void setDiskCache(const QString &folder);
    static QString diskCache();
    // Forgets every picture rendered so far in this run; lists made afterwards render (or
    // read) their pictures anew, lists that exist keep theirs. Also done when the
    // application object goes away.
    static void forgetRendered();

    struct Shared;

private:
    PictureList(const media::PictureListInfo &lista, std::shared_ptr<Shared> shared);
    static QPixmap drawnAt(const media::PictureListInfo &lista, const std::shared_ptr<Shared> &shared, int number, QSize size);
    static void recordSource(const media::PictureListInfo &lista, const std::shared_ptr<Shared> &shared, int number,
                             const QPixmap &picture);
    int numberOfKey(const QString &key) const;

    const media::PictureListInfo *m_info;
    std::shared_ptr<Shared> m_shared;
};
