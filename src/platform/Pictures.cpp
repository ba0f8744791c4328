/*
 * Keeps, under each picture's cacheKey, a function that draws it afresh at a given size, so atSize
 * redraws recorded pictures and smoothly stretches any other.
 */
#include "platform/Pictures.h"

#include <QHash>

namespace pictures {

namespace {
QHash<qint64, Redraw> &sources()
{
    static QHash<qint64, Redraw> all;
    return all;
}
} // namespace

void recordSource(const QPixmap &picture, Redraw redraw)
{
    if (!picture.isNull())
        sources().insert(picture.cacheKey(), std::move(redraw));
}

QPixmap atSize(const QPixmap &picture, QSize size)
{
    // A null picture, an empty size or the picture's own size returns the picture unchanged.
    if (picture.isNull() || size.isEmpty() || picture.size() == size)
        return picture;
    const auto it = sources().constFind(picture.cacheKey());
    if (it != sources().constEnd()) {
        QPixmap drawn = (*it)(size);
        // A redraw that yields a null picture falls back to stretching.
        if (!drawn.isNull())
            return drawn;
    }
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void forgetSource(const QPixmap &picture)
{
    sources().remove(picture.cacheKey());
}

void forgetSources()
{
    sources().clear();
}

} // namespace pictures
