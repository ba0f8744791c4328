#pragma once
// A window's picture list: entries by 1-based number or by key. A fetch returns the
// same picture object every time, so a control showing it can be compared with an
// entry by identity (QPixmap::cacheKey).
#include "data/Media.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <vector>

class PictureList {
public:
    explicit PictureList(media::List list);

    const QPixmap &pic(int number) const;       // 1-based
    const QPixmap &pic(const QString &key) const;
    int count() const { return int(m_pictures.size()); }
    // Number of the entry whose picture is `p` (same object), 0 when none.
    int numberOf(const QPixmap &p, int first, int last) const;

    const media::PictureListSpec &info() const { return *m_spec; }

    static QPixmap render(const QString &resource, QSize size);

private:
    const media::PictureListSpec *m_spec;
    std::vector<QPixmap> m_pictures;
    QHash<QString, int> m_keys;
};
