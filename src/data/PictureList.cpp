#include "data/PictureList.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtGlobal>

PictureList::PictureList(media::List list)
    : m_spec(&media::info(list))
{
    m_pictures.reserve(m_spec->entries.size());
    for (const auto &e : m_spec->entries) {
        m_pictures.push_back(render(media::resourcePath(*m_spec, e), e.size));
        if (!e.key.isEmpty())
            m_keys.insert(e.key, e.number);
    }
}

QPixmap PictureList::render(const QString &resource, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QSvgRenderer svg(resource);
    if (!svg.isValid())
        qFatal("Picture resource missing or unreadable: %s", qPrintable(resource));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

const QPixmap &PictureList::pic(int number) const
{
    if (number < 1 || number > count())
        qFatal("Picture list %s has no entry %d", qPrintable(m_spec->name), number);
    return m_pictures[size_t(number - 1)];
}

const QPixmap &PictureList::pic(const QString &key) const
{
    auto it = m_keys.find(key);
    if (it == m_keys.end())
        qFatal("Picture list %s has no key \"%s\"", qPrintable(m_spec->name), qPrintable(key));
    return pic(*it);
}

int PictureList::numberOf(const QPixmap &p, int first, int last) const
{
    if (p.isNull())
        return 0;
    for (int n = first; n <= last && n <= count(); ++n)
        if (m_pictures[size_t(n - 1)].cacheKey() == p.cacheKey())
            return n;
    return 0;
}
